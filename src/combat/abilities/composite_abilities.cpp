/*
 * Groups several abilities behind one action and passes ability and damage events on to local
 * ones. AbilityAction_Multiple hands its calls to the part at currentAbilityIndex, and the parts'
 * started, ended and cancelled events come back to move that index and to update the group's own
 * state. AbilityActionAutoExecutor fires on a timer, and AbilityActionNetworkEvents re-raises the
 * events of one ability and its owner.
 */
#include "combat/abilities/composite_abilities.h"

#include "combat/entities/game_entity.h"
#include "platform/net/describe_network.h"

namespace tovake {

void AbilityAction_Multiple::Describe(Type<AbilityAction_Multiple>& type) {
  type.Extends<AbilityAction>().FIELD(associatedAbilityType).FIELD(abilities).NETWORKED_FOR_OWNER(currentAbilityIndex);
}
REGISTER_TYPE(AbilityAction_Multiple);
REGISTER_TYPE(AbilityAction_Combo);

void AbilityAction_Multiple::Initialize(AbilityDefinition* def, EntityActionController& controller,
                                        GameEntity& entity) {
  AbilityAction::Initialize(def, controller, entity);
  if (abilities.empty()) Refuse("parts");
  for (size_t i = 0; i < abilities.size(); ++i) {
    AbilityAction& part = *abilities[i];
    part.Initialize(def, controller, entity);
    // The lambda copies i, so the handler knows which part has started.
    part.ExecutionStartedNetworkEvent.Subscribe(this, [this, i] { OnSubAbilityStarted(i); });
    part.ExecutionEndedNetworkEvent.Subscribe(this, &AbilityAction_Multiple::OnSubAbilityEnded);
    part.ExecutionCancelledNetworkEvent.Subscribe(this, &AbilityAction_Multiple::OnSubAbilityCancelled);
  }
}

void AbilityAction_Multiple::Execute() {
  if (!IsUsable()) return;
  if (CurrentPart().IsExecuting()) {
    // The next index is worked out before the cancel, because OnSubAbilityCancelled sets
    // currentAbilityIndex to 0. With three parts, a press during part 1 cancels it, sets the index
    // to 2 and starts part 2; from part 2, (2 + 1) % 3 leads back to part 0. The index has to fit
    // in a uint8_t, which allows 256 parts.
    const auto next = static_cast<uint8_t>((currentAbilityIndex + 1u) % abilities.size());
    CurrentPart().CancelExecution(CharacterAbilityActionType::None);
    currentAbilityIndex = next;
  }
  CurrentPart().Execute();
}

bool AbilityAction_Multiple::CanCancelByAbility(const AbilityAction& newAbility) const {
  return IsUsable() && CurrentPart().CanCancelByAbility(newAbility);
}

void AbilityAction_Multiple::CancelExecution(CharacterAbilityActionType pendingAbilityType) {
  if (pendingAbilityType == associatedAbilityType) return;  // its own button goes on to the next part instead
  // The part's cancelled event comes back through OnSubAbilityCancelled, which calls
  // OnAbilityCancelled, so this path returns before calling it directly as well.
  if (IsUsable() && CurrentPart().IsExecuting()) return CurrentPart().CancelExecution(pendingAbilityType);
  OnAbilityCancelled();
}

void AbilityAction_Multiple::OnSubAbilityStarted(size_t index) {
  OnAbilityStarted();
  currentAbilityIndex = static_cast<uint8_t>(index);
}

void AbilityAction_Multiple::OnSubAbilityEnded() {
  OnAbilityEnded();
  // The next press starts again from the first part.
  currentAbilityIndex = 0;
}

void AbilityAction_Multiple::OnSubAbilityCancelled() {
  OnAbilityCancelled();
  currentAbilityIndex = 0;
}

void AbilityActionAutoExecutor::Describe(Type<AbilityActionAutoExecutor>& type) {
  type.Extends<NetworkBehaviour>().OPTIONAL(bindedAbility).FIELD(executeInterval).METHOD(Execute);
}
REGISTER_TYPE(AbilityActionAutoExecutor);

void AbilityActionAutoExecutor::OnTick() {
  // Without a bound ability the timer isn't restarted either.
  if (!bindedAbility || !executionCountdownTimer.Expired(Runner())) return;
  Execute();
  Restart();
}

void AbilityActionNetworkEvents::Describe(Type<AbilityActionNetworkEvents>& type) {
  type.Extends<Component>().FIELD(assignEventsOnAwake).OPTIONAL(owner).OPTIONAL(ability);
  type.FIELD(ExecutionStartedEvent).FIELD(ExecutionEndedEvent).FIELD(ExecutionCancelledEvent);
  type.FIELD(DealedDamageEvent).FIELD(KilledEntityEvent).FIELD(EntityDealedDamageEvent);
  type.METHOD(OnDealedDamage).METHOD(OnKilledEntity);
}
REGISTER_TYPE(AbilityActionNetworkEvents);

void AbilityActionNetworkEvents::OnCreate() {
  // With this off, OnDealedDamage and OnKilledEntity can still be called from outside, and then
  // need ability to be set.
  if (!assignEventsOnAwake) return;
  if (!ability) return LogInfo("Ability is not assigned.");
  // A missing owner also leaves the ability's own events unconnected, since the checks come before
  // the first subscription.
  if (!owner) return LogInfo("Owner entity is not assigned.");
  ability->ExecutionStartedNetworkEvent.Subscribe(this, [this] { ExecutionStartedEvent.Raise(); });
  ability->ExecutionEndedNetworkEvent.Subscribe(this, [this] { ExecutionEndedEvent.Raise(); });
  ability->ExecutionCancelledNetworkEvent.Subscribe(this, [this] { ExecutionCancelledEvent.Raise(); });
  owner->DamageDealtNetworkEvent.Subscribe(this, &AbilityActionNetworkEvents::OnDealedDamage);
  owner->KilledEntityNetworkEvent.Subscribe(this, &AbilityActionNetworkEvents::OnKilledEntity);
}

void AbilityActionNetworkEvents::OnDealedDamage(GameEntity* attacker, GameEntity* receiver,
                                                const DamageProfileInfo& damageProfileInfo) {
  // The filter applies to DealedDamageEvent alone: EntityDealedDamageEvent goes out for whatever
  // damage is reported here, whichever ability caused it.
  if (damageProfileInfo.abilityId == ability->abilityId) DealedDamageEvent.Raise();
  EntityDealedDamageEvent.Raise(attacker, receiver, damageProfileInfo);
}

void AbilityActionNetworkEvents::OnKilledEntity(GameEntity*, GameEntity*, const DamageProfileInfo& damageProfileInfo) {
  if (damageProfileInfo.abilityId == ability->abilityId) KilledEntityEvent.Raise();
}

}  // namespace tovake
