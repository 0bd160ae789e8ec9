/*
 * Runs timed statuses on an entity from application to expiry and shows their effects. The
 * controller turns an affector into ApplyStatus calls; a status sets its end timer and, when it
 * was inactive, raises the controller's handlers to add stat modifiers. Expiry, clearing or a
 * spent last charge lead to RemoveStatus, which has the same modifiers taken off. Visuals follow
 * the change callback of Activated instead of these calls. Initialize has to come first, as it
 * sets the controller that activation uses.
 */
#include "combat/entities/stats/statuses.h"

#include <limits>

#include "combat/entities/stats/status_library.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/animation/tween.h"
#include "platform/net/describe_network.h"

namespace tovake {

void EntityStatusNetworked::Describe(Type<EntityStatusNetworked>& type) {
  type.Extends<NetworkBehaviour>().OPTIONAL(vfxSpawner).OPTIONAL(vfxObject).FIELD(ActivatedNetworkEvent);
  type.FIELD(DeactivatedNetworkEvent).FIELD(ActivatedVisualEvent).FIELD(DeactivatedVisualEvent);
  type.NETWORKED(Activated, OnChanged_Activated).NETWORKED_FOR_OWNER(endTimer);
  type.METHOD(IsActivated).METHOD(IsNotActivated).METHOD(ApplyStatus).METHOD(RemoveStatus);
}
REGISTER_TYPE(EntityStatusNetworked);

void EntityStatusNetworked::Initialize(EntityStatusController& controller, EntityStatusType type) {
  statusController = controller;
  statusType = type;
  bindedDefinition = EntityStatusLibrary::instance()->GetStatusDefinition(type);
  // Without a definition the status still runs its timer and raises its own events, but changes no
  // stats.
  if (!bindedDefinition) return;
  for (const PercentMultiplyModifierInfo& percent : bindedDefinition->percentMultiplyModifierInfos) {
    // Percentages are bound once, here, and the stat then asks the status whether it is active.
    // The plain modifiers, in contrast, are added and taken off at each switch.
    controller.PercentMultiplyModifierBindingHandler.Raise(*this, percent.statType, percent.multiplier);
  }
}

void EntityStatusNetworked::ApplyStatus(float duration) {
  const float remaining = endTimer->RemainingTime(Runner());
  const bool adds = bindedDefinition && bindedDefinition->applyType == EntityStatusApplyType::Addition;
  // With 2 seconds left and a new duration of 5, Addition gives 7 and the other type 5; with a new
  // duration of 1 they give 3 and 2.
  endTimer = TickTimer::CreateFromSeconds(Runner(), adds ? remaining + duration : std::max(remaining, duration));
  // Renewing an active status changes its time and nothing more; going on would add its modifiers
  // a second time.
  if (Activated) return;
  // Set before the events, because bound stats recalculate on them and ask whether the status is
  // active.
  Activated = true;
  OnNetworkActivated();
}

void EntityStatusNetworked::RemoveStatus() {
  // Makes repeated removal harmless: the modifiers are subtracted once for each time they were
  // added.
  if (!Activated) return;
  Activated = false;
  OnNetworkDeactivated();
}

void EntityStatusNetworked::OnNetworkActivated() {
  if (bindedDefinition) statusController->StatModsApplyHandler.Raise(bindedDefinition->mods);
  ActivatedNetworkEvent.Raise();
}

void EntityStatusNetworked::OnNetworkDeactivated() {
  // A status removed early still has time on its timer, which the next ApplyStatus would otherwise
  // count as remaining.
  endTimer = TickTimer();
  if (bindedDefinition) statusController->StatModsRemoveHandler.Raise(bindedDefinition->mods);
  DeactivatedNetworkEvent.Raise();
}

void EntityStatusNetworked::OnTick() {
  if (Activated && endTimer->Expired(Runner())) RemoveStatus();
}

void EntityStatusNetworked::OnChanged_Activated() {
  // The effect is spawned at the first change and kept, so later switches reuse it.
  if (!vfxObject && vfxSpawner) vfxObject = vfxSpawner->Spawn();
  if (vfxObject) {
    StatusFxObj* effect = vfxObject->GetComponent<StatusFxObj>();
    // An effect with a StatusFxObj can scale in and out; a plain object is just switched.
    effect ? effect->SetDisplay(Activated) : vfxObject->SetActive(Activated);
  }
  (Activated ? ActivatedVisualEvent : DeactivatedVisualEvent).Raise();
}

void EntityStatusNetworked_Charge::Describe(Type<EntityStatusNetworked_Charge>& type) {
  type.Extends<EntityStatusNetworked>().FIELD(maxCharge).FIELD(defaultCharge).FIELD(CurrentChargeUpdatedVisualEvent);
  type.NETWORKED(currentCharge, OnChanged_CurrentCharge)
      .METHOD(CurrentCharge)
      .METHOD(IncreaseCharge)
      .METHOD(DecreaseCharge);
}
REGISTER_TYPE(EntityStatusNetworked_Charge);

void EntityStatusNetworked_Charge::OnNetworkActivated() {
  EntityStatusNetworked::OnNetworkActivated();
  // Runs on the switch to active and not on a renewal, so applying the status again does not
  // refill its charges.
  currentCharge = defaultCharge;
}

void EntityStatusNetworked_Charge::OnNetworkDeactivated() {
  EntityStatusNetworked::OnNetworkDeactivated();
  currentCharge = 0;
}

void EntityStatusNetworked_Charge::IncreaseCharge() {
  if (Activated && currentCharge < maxCharge) currentCharge += 1;
}

void EntityStatusNetworked_Charge::DecreaseCharge() {
  if (!Activated || currentCharge <= 0) return;
  currentCharge -= 1;
  // Spending the last charge ends the status even if time is left.
  if (currentCharge == 0) RemoveStatus();
}

void EntityStatusController::Describe(Type<EntityStatusController>& type) {
  type.Extends<Component>().FIELD(statusLookup).FIELD(ownerRespawnStatusApplication).FIELD(StatModsApplyHandler);
  type.FIELD(StatModsRemoveHandler).FIELD(PercentMultiplyModifierBindingHandler);
  type.METHOD(ApplyAffector).METHOD(ApplyStatus).METHOD(ClearStatus).METHOD(ClearAllStatuses);
  type.METHOD(OnDeath).METHOD(OnRespawn);
}
REGISTER_TYPE(EntityStatusController);

void EntityStatusController::Initialize() {
  for (const auto& [statusType, status] : statusLookup) status->Initialize(*this, statusType);
}

void EntityStatusController::ApplyAffector(const EntityAffectorInfo& affectorInfo) {
  if (!affectorInfo.enabled) return;
  for (const StatusApplicationInfo& info : affectorInfo.statusApplicationInfos) ApplyStatus(info);
}

void EntityStatusController::ApplyStatus(const StatusApplicationInfo& info) {
  // Zero and negative durations are dropped before the lookup, so they neither start a status nor
  // log a missing one.
  const bool lasts = info.duration > std::numeric_limits<float>::denorm_min();
  if (EntityStatusNetworked* status = lasts ? GetStatus(info.statusType) : nullptr) status->ApplyStatus(info.duration);
}

EntityStatusNetworked* EntityStatusController::GetStatus(EntityStatusType statusType) const {
  if (const auto* status = statusLookup.Find(statusType)) return *status;
  LogError("Get status failed. Status Type: {}", EnumName(statusType));
  return nullptr;
}

void EntityStatusController::ClearStatus(EntityStatusType statusType) {
  // Looks in the map directly and not through GetStatus, so clearing a status that the entity
  // lacks logs no error.
  if (const auto* status = statusLookup.Find(statusType)) (*status)->RemoveStatus();
}

void EntityStatusController::ClearAllStatuses() {
  for (const auto& [statusType, status] : statusLookup) status->RemoveStatus();
}

void StatusFxObj::Describe(Type<StatusFxObj>& type) {
  type.Extends<Component>().FIELD(main).FIELD(scaleOnStart).FIELD(scaleOnEnd).FIELD(scaleDuration);
  type.METHOD(Show).METHOD(Close).METHOD(SetDisplay);
}
REGISTER_TYPE(StatusFxObj);

void StatusFxObj::Show() {
  Transform& transform = main->GetTransform();
  // A closing tween that is still running would shrink the object again and switch it off at its
  // end.
  KillTweens(transform);
  // The scale is set before the object becomes active, so it does not appear for a moment at its
  // old size.
  transform.SetLocalScale(Vec3(scaleOnStart ? 0 : 1));
  main->SetActive(true);
  if (scaleOnStart) TweenScale(transform, Vec3(1), scaleDuration);
}

void StatusFxObj::Close() {
  KillTweens(main->GetTransform());
  if (!scaleOnEnd) return main->SetActive(false);
  // The object has to stay active while it shrinks, so it is switched off on completion. The
  // callback captures main and not this component.
  TweenScale(main->GetTransform(), Vec3(0), scaleDuration).OnComplete([shown = main] { shown->SetActive(false); });
}

}  // namespace tovake
