/*
 * Takes a hit from attacker to receiver and then to the screen. The attacker's controller copies
 * the stats into a profile, scales the damage, rolls for a critical and passes the profile to the
 * target. The receiver's controller scales it again, lets the shield absorb its part and raises
 * the handlers. Damage that gets through is also written to a replicated record, whose change
 * callback drives the visuals. A separate component turns damage into ultimate charge.
 */
#include "combat/entities/damage/damaging_controller.h"

#include "combat/entities/damage/shield.h"
#include "combat/entities/display/damage_visuals.h"
#include "combat/entities/game_core.h"
#include "combat/entities/game_entity.h"
#include "platform/net/describe_network.h"

namespace tovake {

void EntityDamagingController::Describe(Type<EntityDamagingController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(owner).OPTIONAL(shieldController).FIELD(damageDealtMultiplierProvider);
  type.FIELD(damageReceivedMultiplierProvider).FIELD(criticalRateProvider);
  type.FIELD(criticalAdditionalDamageMultiplierProvider).FIELD(DamageAmountReceivedHandler);
  type.FIELD(DamageForceReceivedHandler).FIELD(AffectorReceivedHandler).FIELD(DamageAmountReceivedVisualHandler);
  type.NETWORKED(lastTakenDamageVisualInfo, OnChanged_LastTakenDamageVisualInfo);
}
REGISTER_TYPE(EntityDamagingController);

void EntityDamagingController::OnDamagingStarted(GameEntity& target, const std::string& abilityId,
                                                 const DamageStats& damageStats, Vec3 damageTriggerPos,
                                                 Vec3 forceDirection) {
  if (!target.CanTakeDamage()) return;
  DamageProfileInfo profile{abilityId, damageStats, damageTriggerPos, forceDirection};
  // This refers to the profile's copy, so the caller's stats keep their base damage for the next
  // hit.
  float& damage = profile.damageStats.damage;
  damage *= damageDealtMultiplierProvider.Value();
  // The two rates add up: with 0.2 from the provider and 0.1 from the hit, a roll of 0.25 is
  // critical.
  profile.isCritical = App().random.Value() < criticalRateProvider.Value() + damageStats.additionalCriticalRate;
  // The additional multiplier comes on top of the full damage: 100 dealt at 1.2 is 120, and a
  // critical with 0.5 extra makes it 180.
  if (profile.isCritical) damage *= 1 + criticalAdditionalDamageMultiplierProvider.Value();
  target.OnTakingDamage(owner, profile);
}

void EntityDamagingController::OnTakingDamage(GameEntity* attacker, DamageProfileInfo damagingProfile) {
  if (!owner->CanTakeDamage()) return;
  // Raised before the receiver's multiplier and shield, so listeners see the damage as the
  // attacker sent it.
  HitTakenEvent.Raise(damagingProfile);
  DamageStats& stats = damagingProfile.damageStats;
  stats.damage *= damageReceivedMultiplierProvider.Value();
  if (shieldController) stats.damage = shieldController->ConsumeShield(stats.damage);
  // Handlers get what the shield left over: 180 at a multiplier of 0.5 is 90, and a shield of 30
  // leaves 60. They are also called when nothing is left, so they must accept a damage of 0.
  DamageAmountReceivedHandler.Raise(attacker, damagingProfile);

  if (stats.damage > 0) {
    lastTakenDamageVisualInfo =
        EntityDamageVisualInfo(RoundToInt(stats.damage), damagingProfile.abilityId, App().Get<AbilityIdTable>(),
                               owner->body->Position(), Runner().Tick());
  }
  // Force and statuses do not depend on the damage left, so a hit that the shield absorbs whole
  // can still knock back and apply its statuses.
  if (!Approximately(stats.damageForce, 0)) {
    DamageForceReceivedHandler.Raise(damagingProfile, damagingProfile.damageForceDirection);
  }
  if (stats.affectorInfo.enabled) AffectorReceivedHandler.Raise(stats.affectorInfo);
}

void EntityDamagingController::OnChanged_LastTakenDamageVisualInfo() {
  if (!Runner().IsPlayer()) return;  // only seen, and a dedicated server shows nothing
  const EntityDamageVisualInfo hit = lastTakenDamageVisualInfo;
  // The tick tells a new hit from one already shown, even if both did the same damage. A record
  // still at its default has tick 0 and is ignored too.
  if (hit.damageTick <= lastDamageVisualTick) return;
  lastDamageVisualTick = hit.damageTick;
  GameCore::Current().combatVisualManager->OnEntityTakenDamage(hit);
  DamageAmountReceivedVisualHandler.Raise(hit);
}

void DamagingUltimateChargeController::Describe(Type<DamagingUltimateChargeController>& type) {
  type.Extends<Component>().FIELD(damageDealtUltimateChargeMultiplierProvider);
  type.FIELD(damageReceivedUltimateChargeMultiplierProvider).FIELD(ultimateChargeRecoverHandler);
  type.METHOD(OnFinalDamageDealt).METHOD(OnFinalDamageReceived);
}
REGISTER_TYPE(DamagingUltimateChargeController);

void DamagingUltimateChargeController::OnFinalDamageDealt(GameEntity*, GameEntity*, const DamageProfileInfo& profile) {
  Charge(profile, damageDealtUltimateChargeMultiplierProvider);
}

void DamagingUltimateChargeController::OnFinalDamageReceived(GameEntity*, GameEntity*,
                                                             const DamageProfileInfo& profile) {
  Charge(profile, damageReceivedUltimateChargeMultiplierProvider);
}

void DamagingUltimateChargeController::Charge(const DamageProfileInfo& profile, const FloatProvider& multiplier) {
  const float damage = profile.damageStats.damage;
  // A hit of 60 at a multiplier of 0.5 charges 30; one without damage raises nothing.
  if (damage > 0) ultimateChargeRecoverHandler.Raise(damage * multiplier.Value());
}

}  // namespace tovake
