// Ways to build on plain abilities: chains of them, abilities that run by themselves, and wiring to their events.
#pragma once

#include "combat/abilities/ability_action.h"

namespace tovake {

// One slot made of several parts: pressing again while a part runs goes on to the next. Each part has its own cooldown
// and cost, and lists this ability as one that may cancel it, from the moment at which the chain may go on.
class AbilityAction_Multiple : public AbilityAction {
 public:
  static void Describe(Type<AbilityAction_Multiple>& type);

  void Initialize(AbilityDefinition* def, EntityActionController& controller, GameEntity& entity) override;
  void CancelExecution(CharacterAbilityActionType pendingAbilityType) override;
  bool CanCancelByAbility(const AbilityAction& newAbility) const override;
  void Execute() override;

  CharacterAbilityActionType associatedAbilityType = CharacterAbilityActionType::None;
  std::vector<Ref<AbilityAction>> abilities;
  Networked<uint8_t> currentAbilityIndex;  // the part that runs, or runs next

 private:
  AbilityAction& CurrentPart() const { return *abilities[currentAbilityIndex % abilities.size()]; }
  void OnSubAbilityStarted(size_t index);
  void OnSubAbilityEnded();
  void OnSubAbilityCancelled();
};

class AbilityAction_Combo : public AbilityAction_Multiple {};

// Executes an ability at a fixed interval, whatever its cooldown and cost.
class AbilityActionAutoExecutor : public NetworkBehaviour {
 public:
  static void Describe(Type<AbilityActionAutoExecutor>& type);

  void Execute() { bindedAbility->Execute(); }

  Ref<AbilityAction> bindedAbility;
  float executeInterval = 5;

 private:
  // It stands in for a button, so it comes before the abilities' own step.
  TickPhase GetTickPhase() const override { return TickPhase::Input; }
  void Spawned() override { Restart(); }
  void OnTick() override;
  void Restart() { executionCountdownTimer = TickTimer::CreateFromSeconds(Runner(), executeInterval); }

  TickTimer executionCountdownTimer;
};

// Passes on what an ability does, and what its owner does with it, to lists wired in the template.
class AbilityActionNetworkEvents : public Component {
 public:
  static void Describe(Type<AbilityActionNetworkEvents>& type);

  void OnDealedDamage(GameEntity* attacker, GameEntity* receiver, const DamageProfileInfo& damageProfileInfo);
  void OnKilledEntity(GameEntity* attacker, GameEntity* deathEntity, const DamageProfileInfo& damageProfileInfo);

  bool assignEventsOnAwake = true;
  Ref<GameEntity> owner;
  Ref<AbilityAction> ability;
  EventList<> ExecutionStartedEvent;
  EventList<> ExecutionEndedEvent;
  EventList<> ExecutionCancelledEvent;
  EventList<> DealedDamageEvent;
  EventList<> KilledEntityEvent;
  EventList<GameEntity*, GameEntity*, const DamageProfileInfo&> EntityDealedDamageEvent;  // by any of its abilities

 private:
  void OnCreate() override;
};

}  // namespace tovake
