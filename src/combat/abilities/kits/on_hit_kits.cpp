/*
 * Turns hits, statuses and a timer into damage, healing and spawned objects. The doom runs on its
 * own tick, while the other effects wait for calls that report damage or a status. The two life
 * steal controllers share one healing step and differ in what lets it run: one has a bonus for a
 * certain hit, the other spends charges. Emergency recovery remembers whether its status is still
 * on, so that ending it and cancelling it have different results.
 */
#include "combat/abilities/kits/on_hit_kits.h"

#include "combat/abilities/kits/replicated_fx_spawner.h"
#include "combat/abilities/objects/ability_object.h"
#include "combat/entities/game_entity.h"
#include "combat/entities/stats/statuses.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/net/describe_network.h"

namespace tovake {

void DoomController::Describe(Type<DoomController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(owner).FIELD(damageInterval).FIELD(damageProfileInfo).FIELD(damagingActivated);
  type.FIELD(currentHpProvider).OPTIONAL(doomHitFxSpawner).METHOD(ApplyDamage);
  type.NETWORKED(doomHitFxTrigger, OnChanged_DoomHitFxSpawnTrigger);
}
REGISTER_TYPE(DoomController);

// Both questions only read, so their order changes no result: whether the doom is on comes first, as the rules put it,
// and as it seldom is, which spares most ticks the timer.
void DoomController::OnTick() {
  // A timer that was never started counts as due, so the first toll falls on the first tick with
  // the doom on. The timer is not reset when the doom goes off, so a quick return still waits out
  // the interval.
  if (!HasStateAuthority() || !damagingActivated.Value() || !damageTimer.ExpiredOrNotRunning(Runner())) return;
  damageTimer = TickTimer::CreateFromSeconds(Runner(), damageInterval);
  ApplyDamage();
}

void DoomController::ApplyDamage() {
  constexpr float kToll = 0.2f;
  const float hp = currentHpProvider.Value();
  LogInfo("ApplyDamage {} ", hp);
  // The toll is a share of the present hp: 200 at 1000 hp, 160 at 800. Only the damage is
  // overwritten; the rest of the profile stays as set in the template.
  damageProfileInfo.damageStats.damage = hp * kToll;
  owner->OnTakingDamage(owner, damageProfileInfo);
  // The value itself means nothing. Flipping it makes a change for the network to carry, and that
  // change calls the handler that spawns the effect.
  doomHitFxTrigger = !doomHitFxTrigger;
}

void DoomController::OnChanged_DoomHitFxSpawnTrigger() {
  // The effect is only for show, so a runner that is no player spawns none.
  if (doomHitFxSpawner && Runner().IsPlayer()) doomHitFxSpawner->Spawn();
}

void AbilityActionTask_SpawnLightningBoltOnDealDamage::Describe(
    Type<AbilityActionTask_SpawnLightningBoltOnDealDamage>& type) {
  type.Extends<AbilityActionTask>().FIELD(checkAbilityId).FIELD(abilityId).FIELD(abilityObjectPrefab);
  type.FIELD(spawnedObjAbilityDefinition)
      .FIELD(killingSpreeStackProvider)
      .METHOD(OnDealedDamage)
      .METHOD(SpawnAbilityObject);
}
REGISTER_TYPE(AbilityActionTask_SpawnLightningBoltOnDealDamage);

void AbilityActionTask_SpawnLightningBoltOnDealDamage::OnDealedDamage(GameEntity*, GameEntity* receiver,
                                                                      const DamageProfileInfo& damageProfileInfo) {
  constexpr float kStacksForCertainty = 3;
  // Only the state authority rolls, so that peers do not each spawn a bolt of their own. With
  // checkAbilityId off, damage from any ability may set it off.
  if (!owner->HasStateAuthority() || (checkAbilityId && damageProfileInfo.abilityId != abilityId)) return;
  // No stacks give a chance of 0, one about 0.33, and three give 1. The cast keeps the division
  // from rounding one or two stacks down to 0.
  const float chance = static_cast<float>(killingSpreeStackProvider.Value()) / kStacksForCertainty;
  if (App().random.Value() < chance) SpawnAbilityObject(receiver->GetCenterPos());
}

void AbilityActionTask_SpawnLightningBoltOnDealDamage::SpawnAbilityObject(Vec3 position) {
  AbilityObject::Spawn(owner->Runner(), *abilityObjectPrefab, position, GetTransform().Rotation(),
                       *spawnedObjAbilityDefinition, owner);
}

void LifeStealController::Describe(Type<LifeStealController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(owner).FIELD(recoverRatio).NETWORKED_FOR_OWNER(isActivated);
}

void LifeStealController::Steal(const DamageProfileInfo& hit, float ratio) const {
  // Its shots fly on after its death.
  if (owner->IsAlive())
    owner->OnHealingStarted(owner, "", {EntityStatRecoverType::FixedAmount, hit.damageStats.damage * ratio});
}

void LycanBloodyController::Describe(Type<LycanBloodyController>& type) {
  type.Extends<LifeStealController>().METHOD(OnActivated).METHOD(OnDamageDealt).METHOD(OnSwingAxeSecondHitDamageDealt);
}
REGISTER_TYPE(LycanBloodyController);

// The bonus for the second hit does not need isActivated, and the two heals add up: a hit of 100
// with a recoverRatio of 0.2 heals 10 and then 20 while active, but only 10 otherwise.
void LycanBloodyController::OnDamageDealt(GameEntity*, GameEntity*, const DamageProfileInfo& damageProfileInfo) {
  if (damageProfileInfo.abilityId == "SwingAxe_2") OnSwingAxeSecondHitDamageDealt(damageProfileInfo);
  if (isActivated) Steal(damageProfileInfo, recoverRatio);
}

void LycanBloodyController::OnSwingAxeSecondHitDamageDealt(const DamageProfileInfo& damageProfileInfo) {
  constexpr float kRatio = 0.1f;
  LogInfo("OnSwingAxeSecondHitDamageDealt {}", damageProfileInfo.damageStats.damage * kRatio);
  Steal(damageProfileInfo, kRatio);
}

void BloodSeekController::Describe(Type<BloodSeekController>& type) {
  type.Extends<LifeStealController>().FIELD(status).FIELD(maxCharge).METHOD(OnActivated).METHOD(OnDamageDealt);
  type.NETWORKED_FOR_OWNER(currentCharge);
}
REGISTER_TYPE(BloodSeekController);

void BloodSeekController::OnActivated(bool set) {
  isActivated = set;
  // Activating again while charges are left refills them to the full; switching off leaves the
  // count as it is.
  if (set) currentCharge = maxCharge;
}

void BloodSeekController::OnDamageDealt(GameEntity*, GameEntity*, const DamageProfileInfo& damageProfileInfo) {
  if (!isActivated) return;
  // Healing comes before the charge is spent, so the last hit still heals. With a maxCharge of 3,
  // the third hit removes the status.
  Steal(damageProfileInfo, recoverRatio);
  currentCharge -= 1;
  if (currentCharge <= 0) status->RemoveStatus();
}

void AbilityActionTask_EmergencyRecovery::Describe(Type<AbilityActionTask_EmergencyRecovery>& type) {
  type.Extends<AbilityActionTask>().FIELD(recoveryStatus).OPTIONAL(healingFxSpawner);
  type.METHOD(OnStatusStarted).METHOD(OnTakenDamage).METHOD(OnStatusEnded).METHOD(CancelHeal).METHOD(Heal);
}
REGISTER_TYPE(AbilityActionTask_EmergencyRecovery);

void AbilityActionTask_EmergencyRecovery::OnStatusEnded() {
  // The exchange clears the flag whatever follows, so one start yields at most one heal, and a
  // second end does nothing. If the owner is dead, the heal is lost, not put off.
  if (std::exchange(isStatusOnGoing, false) && owner->IsAlive()) Heal();
}

void AbilityActionTask_EmergencyRecovery::CancelHeal() {
  // The flag must be cleared before the status is removed: should the removal lead to
  // OnStatusEnded, it finds false and does not heal.
  isStatusOnGoing = false;
  recoveryStatus->RemoveStatus();
}

void AbilityActionTask_EmergencyRecovery::Heal() {
  owner->OnHealingStarted(owner, abilityDefinition->id, abilityDefinition->healStats);
  if (healingFxSpawner) healingFxSpawner->Spawn();
}

}  // namespace tovake
