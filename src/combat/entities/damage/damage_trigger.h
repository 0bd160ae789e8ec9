#pragma once

#include "combat/entities/combat_types.h"
#include "platform/net/network_behaviour.h"
#include "platform/physics/collider.h"

namespace tovake {

class AbilityObject;
class GameEntity;

// Hits each entity that enters its trigger collider, once for each time it enters. Only the host decides hits.
class DamageTrigger : public NetworkBehaviour, public TriggerListener {
 public:
  NAMED_MEMBER_ENUM(HitEffectSpawnType, None, TargetPosition, TriggerPosition, EstimateContactPoint,
                    CenterByRatioOfContactPoint);

  static void Describe(Type<DamageTrigger>& type);

  void SetDamageStats(const std::string& id, const DamageStats& stats, GameEntity* attacker);
  // Hits at once, whether or not the collider is inside.
  void ManualTriggerDamaging(Collider& col, Vec3 triggerPosition);
  int OwnerTeamId() const;
  bool ValidateTeamInteraction(int targetTeamId) const;

  Ref<GameEntity> owner;  // none for a hazard
  bool autoDetect = true;
  float autoDetectInterval = 0.1f;
  std::string abilityId;
  DamageStats damageStats;
  TeamInteractionType teamInteractionType = TeamInteractionType::None;
  HitEffectSpawnType hitEffectSpawnType = HitEffectSpawnType::None;
  Ref<NetworkObject> effectOneShotPrefab;

 private:
  struct CollisionInfo {
    Ref<Collider> col;
    Vec3 estimateContactPoint;
  };

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override { cols.clear(); }
  TickPhase GetTickPhase() const override { return TickPhase::Projectiles; }
  void OnTick() override;
  void SpawnHitEffect(const GameEntity& target, Vec3 contactPoint) const;

  std::vector<CollisionInfo> cols;  // entered since the last detection
  float lastDetectionTime = 0;
};

// Lends a hero's body to an ability object as its collider.
class EntityBodyDamageTrigger : public Component, public TriggerListener {
 public:
  Ref<AbilityObject> abilityObject;

 private:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tovake
