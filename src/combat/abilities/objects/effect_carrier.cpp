/*
 * Holds what anything that carries an ability's effect needs: the team test, the choice of stats,
 * the dealing of damage and the showing of a hit. TakeStatsFrom has to run before DealDamage,
 * which sends the stored id and stats along. Damage needs state authority, whereas a hit is shown
 * on any peer with a player.
 */
#include "combat/abilities/objects/effect_carrier.h"

#include "combat/entities/display/camera_manager.h"
#include "combat/entities/game_core.h"
#include "combat/entities/game_entity.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/data/describe.h"

namespace tovake {

bool TeamsInteract(TeamInteractionType flags, int ownTeam, int targetTeam) {
  using enum TeamInteractionType;
  // A negative team can pass only through this neutral test.
  if (targetTeam == kNeutralTeam && HasFlag(flags, Neutral)) return true;
  return targetTeam >= 0 && HasFlag(flags, targetTeam == ownTeam ? Teammate : Enemy);
}

void EffectCarrier::Describe(Type<EffectCarrier>& type) {
  type.Extends<NetworkBehaviour>().FIELD(applyDamage).FIELD(useCustomDamageStat).FIELD(customDamageStatId);
  type.FIELD(applyHeal).FIELD(useCustomHealStat).FIELD(customHealStatId).OPTIONAL(camShaker).OPTIONAL(hitFxSpawner);
}

GameEntity* EffectCarrier::FindEntity(uint8_t index) {
  return index == 0 ? nullptr : GameCore::Current().gameplayManager->GetNetworkEntity(index);
}

void EffectCarrier::TakeStatsFrom(const AbilityDefinition& definition) {
  abilityId = definition.id;
  // Stats are fetched only for an effect that is switched on, so the flags must be set by now.
  if (applyDamage) damageStats = definition.GetDamageStats(useCustomDamageStat, customDamageStatId);
  if (applyHeal) healStats = definition.GetHealStats(useCustomHealStat, customHealStatId);
}

void EffectCarrier::DealDamage(GameEntity* attacker, GameEntity& target, Vec3 triggerPosition,
                               Vec3 forceDirection) const {
  if (!HasStateAuthority()) return;
  // With an attacker the hit runs through them; without one the target takes it directly, with a
  // null attacker.
  if (attacker) return attacker->OnDamagingStarted(target, abilityId, damageStats, triggerPosition, forceDirection);
  target.OnTakingDamage(nullptr, {abilityId, damageStats, triggerPosition, forceDirection});
}

void EffectCarrier::ShowHit(Vec3 effectPosition, Vec3 shakePosition) const {
  if (!Runner().IsPlayer()) return;
  if (hitFxSpawner) hitFxSpawner->Spawn(effectPosition, GetTransform().Rotation());
  if (camShaker) camShaker->GenerateImpulseAtPosition(shakePosition);
}

}  // namespace tovake
