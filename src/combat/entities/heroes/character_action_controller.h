#pragma once

#include "combat/abilities/entity_action_controller.h"
#include "combat/entities/ability_slots.h"

namespace tovake {

class UltimateChargeBinder;

// A hero's four ability slots: decides which of them the buttons start, and which running one gives way.
class CharacterActionController : public EntityActionController {
 public:
  using Slot = CharacterAbilityActionType;

  static void Describe(Type<CharacterActionController>& type);

  void Initialize(GameEntity& entity, const std::vector<Ref<AbilityDefinition>>& abilityDefinitions) override;

  // Sets the pending slot to the first one that is asked for and may run.
  void FindExecutableAbilityFromInput(const NetworkInputButtonFullState& fullState);
  void CheckAndCancelExecutingAbility();
  void ExecutePendingAbility();
  // Cancels the running ability.
  void OnDeath();
  AbilityActionExecutionResultType GetExecuteAbilityResult(AbilityAction& ability) const;
  // An aimed ability fires when its button is let go, any other when it is pressed.
  static bool HasInputToExecute(const AbilityAction& ability, InputButtonType button,
                                const NetworkInputButtonFullState& fullState);
  void OnUltimateChargeUpdated(float value);
  AbilityAction* FindAbility(Slot slot) const;

  Dictionary<Slot, Ref<AbilityAction>> characterAbilityLookup;
  EventList<AbilityActionExecutionResultType> AbilityActionExecutionResultVisualEvent;
  EventList<> AbilityExecutionStartedNetworkEvent;

  Networked<Slot> pendingExecuteAbilityType;
  Networked<Slot> currentExecutingAbilityType;

 private:
  void InitializeSlot(Slot slot, AbilityAction& ability, const std::vector<Ref<AbilityDefinition>>& definitions);
  void OnAbilityExecutionStarted() { AbilityExecutionStartedNetworkEvent.Raise(); }
  void OnAbilityExecutionEnded() { currentExecutingAbilityType = Slot::None; }

  Ref<UltimateChargeBinder> ultimateChargeBinder;
};

}  // namespace tovake
