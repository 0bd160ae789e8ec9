/*
 * Gathers colliders as they enter and turns them into hits on a later tick. The enter and exit
 * callbacks maintain the waiting list, and the tick drains it on the peer with state authority, at
 * most once per interval. Each contact then goes through the same path as a manual hit: find the
 * entity, check its team, send the hit through the owner or straight to the target, and spawn the
 * effect.
 */
#include "combat/entities/damage/damage_trigger.h"

#include "combat/abilities/objects/ability_object.h"
#include "combat/entities/game_entity.h"
#include "framework/core/helpers/math_helpers.h"
#include "platform/data/describe.h"

namespace tovake {

void DamageTrigger::Describe(Type<DamageTrigger>& type) {
  type.Extends<NetworkBehaviour>().OPTIONAL(owner).FIELD(autoDetect).FIELD(autoDetectInterval).FIELD(abilityId);
  type.FIELD(damageStats).FIELD(teamInteractionType).FIELD(hitEffectSpawnType).OPTIONAL(effectOneShotPrefab);
}
REGISTER_TYPE(DamageTrigger);

void DamageTrigger::SetDamageStats(const std::string& id, const DamageStats& stats, GameEntity* attacker) {
  abilityId = id;
  damageStats = stats;
  owner = attacker;
}

int DamageTrigger::OwnerTeamId() const { return owner ? owner->teamId : kNeutralTeam; }

bool DamageTrigger::ValidateTeamInteraction(int targetTeamId) const {
  using enum TeamInteractionType;
  // Negative teams are never hit. Neutral is tested before the owner's team, because a trigger
  // without an owner counts as neutral itself: its neutral targets are thus Neutral and not
  // Teammate, and teams 1 and 2 are both Enemy to it.
  if (targetTeamId < 0) return false;
  return HasFlag(teamInteractionType, targetTeamId == kNeutralTeam    ? Neutral
                                      : targetTeamId == OwnerTeamId() ? Teammate
                                                                      : Enemy);
}

void DamageTrigger::OnTriggerEnter(Collider& other) {
  const bool isKnown = std::ranges::any_of(cols, [&](const CollisionInfo& info) { return info.col == &other; });
  // The contact point is estimated at the moment of entry, since both sides may have moved by the
  // time the tick handles the hit.
  if (!isKnown) cols.push_back({other, other.ClosestPoint(GetTransform().Position())});
}

void DamageTrigger::OnTriggerExit(Collider& other) {
  std::erase_if(cols, [&](const CollisionInfo& info) { return info.col == &other; });
}

void DamageTrigger::OnTick() {
  const float now = Runner().SimulationTime();
  if (!autoDetect || !HasStateAuthority() || now - lastDetectionTime <= autoDetectInterval) return;
  lastDetectionTime = now;

  // One at a time, since a hit can switch this trigger off and so empty the list.
  while (!cols.empty()) {
    const CollisionInfo contact = cols.front();
    // The contact is copied and taken off the list before the hit. Erasing it afterwards could act
    // on a list that the hit has just emptied.
    cols.erase(cols.begin());
    if (contact.col) ManualTriggerDamaging(*contact.col, contact.estimateContactPoint);
  }
}

void DamageTrigger::ManualTriggerDamaging(Collider& col, Vec3 triggerPosition) {
  GameEntity* target = col.GetComponent<GameEntity>();
  if (!target || !ValidateTeamInteraction(target->teamId) || !HasStateAuthority()) return;

  const Vec3 position = GetTransform().Position();
  // Without an owner there is no attacker's step, so no damage multiplier and no critical roll
  // from that side, and the force direction keeps its default.
  if (!owner) {
    target->OnTakingDamage(nullptr, {abilityId, damageStats, position});
  } else if (owner->CanDealDamage()) {
    owner->OnDamagingStarted(*target, abilityId, damageStats, position,
                             Vector3Helper::GetPlanarDirection(position, target->GetCenterPos()));
  }
  SpawnHitEffect(*target, triggerPosition);
}

void DamageTrigger::SpawnHitEffect(const GameEntity& target, Vec3 contactPoint) const {
  if (hitEffectSpawnType == HitEffectSpawnType::None || !effectOneShotPrefab) return;
  // The trigger's own position stands unless one of the next two tests replaces it.
  Vec3 position = GetTransform().Position();
  if (hitEffectSpawnType == HitEffectSpawnType::TargetPosition) position = target.GetCenterPos();
  if (hitEffectSpawnType == HitEffectSpawnType::EstimateContactPoint) position = contactPoint;
  Runner().Spawn(*effectOneShotPrefab, {.position = position, .rotation = Quat()});
}

REGISTER_TYPE(EntityBodyDamageTrigger);

void EntityBodyDamageTrigger::OnTriggerEnter(Collider& other) {
  if (abilityObject) abilityObject->OnDamagingTriggeredFromBodyTriggerEntered(other);
}

}  // namespace tovake
