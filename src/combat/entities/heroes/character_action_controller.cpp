/*
 * Turns a tick's button changes into at most one ability start. FindExecutableAbilityFromInput
 * picks the pending slot, CheckAndCancelExecutingAbility ends the running ability, and
 * ExecutePendingAbility starts the pending one and records it as executing. They have to run in
 * that order: cancelling after executing would hit the ability just started. The two networked
 * slots are the state these steps share, and an ability's own ended and cancelled events also
 * empty the executing one.
 */
#include "combat/entities/heroes/character_action_controller.h"

#include "combat/abilities/ability_action.h"
#include "combat/abilities/ability_definition.h"
#include "combat/abilities/hud/ability_slot_ui.h"
#include "combat/entities/game_core.h"
#include "match/screens/game_ui_manager.h"
#include "match/tutorial.h"
#include "platform/net/describe_network.h"

namespace tovake {

void CharacterActionController::Describe(Type<CharacterActionController>& type) {
  type.Extends<EntityActionController>().FIELD(characterAbilityLookup).FIELD(AbilityActionExecutionResultVisualEvent);
  type.FIELD(AbilityExecutionStartedNetworkEvent).METHOD(OnUltimateChargeUpdated).METHOD(OnDeath);
  type.NETWORKED_FOR_OWNER(pendingExecuteAbilityType).NETWORKED_FOR_OWNER(currentExecutingAbilityType);
}
REGISTER_TYPE(CharacterActionController);

void CharacterActionController::Initialize(GameEntity& entity,
                                           const std::vector<Ref<AbilityDefinition>>& abilityDefinitions) {
  EntityActionController::Initialize(entity, abilityDefinitions);
  for (const auto& [slot, ability] : characterAbilityLookup) InitializeSlot(slot, *ability, abilityDefinitions);
}

void CharacterActionController::InitializeSlot(Slot slot, AbilityAction& ability,
                                               const std::vector<Ref<AbilityDefinition>>& definitions) {
  // A repeated id is logged but does not stop the setup: the later ability takes over the id in
  // abilityLookupById, while each stays reachable by its slot.
  if (abilityLookupById.Contains(ability.abilityId)) {
    LogError("{}: two abilities have the id '{}'", DebugName(), ability.abilityId);
  }
  abilityLookupById[ability.abilityId] = ability;
  InitializeAbility(ability, FindDefinition(definitions, ability.abilityId));

  if (slot == Slot::Ultimate) {
    // The binder has to be a component beside the ultimate ability. Without one the ability is
    // still set up, and OnUltimateChargeUpdated does nothing.
    ultimateChargeBinder = ability.GetComponent<UltimateChargeBinder>();
    if (ultimateChargeBinder) {
      ultimateChargeBinder->chargeRequired = ability.stats.ultimateChargeRequired;
    } else {
      LogInfo("Ultimate charge binder does not exist on Ultimate ability action.");
    }
  }
  if (HasInputAuthority()) GameCore::Current().gameUIManager->BindAbilityActionUI(slot, ability);

  // Ending and being cancelled share a handler that empties the executing slot. Otherwise a
  // finished ability would still be asked whether it may be cancelled, and could block the next
  // one.
  ability.ExecutionStartedNetworkEvent.Subscribe(this, &CharacterActionController::OnAbilityExecutionStarted);
  ability.ExecutionEndedNetworkEvent.Subscribe(this, &CharacterActionController::OnAbilityExecutionEnded);
  ability.ExecutionCancelledNetworkEvent.Subscribe(this, &CharacterActionController::OnAbilityExecutionEnded);
}

// Null for a slot that has no entry, which the callers take to mean that nothing is running or
// pending.
AbilityAction* CharacterActionController::FindAbility(Slot slot) const {
  const Ref<AbilityAction>* ability = characterAbilityLookup.Find(slot);
  return ability ? ability->Get() : nullptr;
}

bool CharacterActionController::HasInputToExecute(const AbilityAction& ability, InputButtonType button,
                                                  const NetworkInputButtonFullState& fullState) {
  return ((ability.isAimable ? fullState.released : fullState.pressed) & ButtonBit(button)) != 0;
}

// Only answers, and spends nothing. The order of the tests decides which refusal is reported: an
// ability that costs 30 mp, asked for with 20 mp and 2 seconds of cooldown left, gives InCooldown.
// Having exactly the required amount is enough.
AbilityActionExecutionResultType CharacterActionController::GetExecuteAbilityResult(AbilityAction& ability) const {
  using enum AbilityActionExecutionResultType;
  if (!CanAction()) return NotInActionableState;
  if (ability.CurrentCooldown() > 0) return InCooldown;
  if (GetCurrentMp() < ability.stats.mpRequired) return NotEnoughMp;
  if (GetCurrentUltimateCharge() < ability.stats.ultimateChargeRequired) return NotEnoughUltimateCharge;
  AbilityAction* executing = FindAbility(currentExecutingAbilityType);
  return !executing || executing->CanCancelByAbility(ability) ? Success : CannotCancelCurrentAbility;
}

void CharacterActionController::FindExecutableAbilityFromInput(const NetworkInputButtonFullState& fullState) {
  // Cleared ahead of the early return, or the choice of an earlier tick would still be pending in
  // a tick without input.
  pendingExecuteAbilityType = Slot::None;
  // Most ticks press and release nothing, and then no ability need be looked at.
  const uint32_t changed = fullState.pressed | fullState.released;
  if (changed == 0) return;
  // The lowest button index wins when several are asked for at once. A refusal does not end the
  // search: if the first is in cooldown and the second is free, the second becomes pending and the
  // refusal of the first is still raised.
  for (int index = 0; index < kAbilitySlotCount; ++index) {
    const auto button = static_cast<InputButtonType>(index);
    if ((changed & ButtonBit(button)) == 0) continue;
    AbilityAction* ability = FindAbility(SlotOf(button));
    if (!ability || !ability->IsUsable() || !HasInputToExecute(*ability, button, fullState)) continue;

    const AbilityActionExecutionResultType result = GetExecuteAbilityResult(*ability);
    if (result == AbilityActionExecutionResultType::Success) {
      pendingExecuteAbilityType = SlotOf(button);
      if (*TutorialManager::InTutorial) TutorialManager::instance()->OnAbilityExecuted(SlotOf(button));
      return;
    }
    // A tick may be simulated again, and the player should be told of a refusal once.
    if (Runner().IsForward()) AbilityActionExecutionResultVisualEvent.Raise(result);
  }
}

// Cancels whatever is running even when nothing is pending, as OnDeath needs. A caller that only
// wants to make room for a new ability must first check that a slot is pending.
void CharacterActionController::CheckAndCancelExecutingAbility() {
  if (AbilityAction* executing = FindAbility(currentExecutingAbilityType)) {
    executing->CancelExecution(pendingExecuteAbilityType);
    currentExecutingAbilityType = Slot::None;
  }
}

// The pending slot keeps its value afterwards, until the next search or a death clears it.
void CharacterActionController::ExecutePendingAbility() {
  if (AbilityAction* pending = FindAbility(pendingExecuteAbilityType)) {
    pending->Execute();
    currentExecutingAbilityType = pendingExecuteAbilityType;
  }
}

// A slot still pending from this tick would pass for a chain's own button, which does not cancel it.
void CharacterActionController::OnDeath() {
  pendingExecuteAbilityType = Slot::None;
  CheckAndCancelExecutingAbility();
}

// A value that arrives before the ultimate slot is set up is dropped.
void CharacterActionController::OnUltimateChargeUpdated(float value) {
  if (ultimateChargeBinder) ultimateChargeBinder->OnUltimateChargeUpdated(value);
}

}  // namespace tovake
