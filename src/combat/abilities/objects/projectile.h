#pragma once

#include <vector>

#include "combat/abilities/objects/effect_carrier.h"
#include "platform/data/dictionary.h"
#include "platform/scene/layers.h"
#include "platform/scene/timers.h"

namespace tovake {

class AbilityObject;
class Collider;
class ParticleSystem;
class ProjectileTrigger;

struct ProjectileFireState {
  auto Fields() { return std::tie(ownerEntityIndex, teamId, endLifeTick); }

  uint8_t ownerEntityIndex = 0;
  uint8_t teamId = 0;
  int endLifeTick = 0;
};

// Lets a projectile's look linger after its life, so that its particles can die away.
class CustomLifeEndHandler : public Component {
 public:
  static void Describe(Type<CustomLifeEndHandler>& type);
  void OnLoaded() override;

  void EndLife();
  void Setup_FindParticles();

  float duration = 0;
  bool stopParticles = false;
  std::vector<Ref<ParticleSystem>> particles;  // all of those below it, unless some are listed
};

// Flies straight until its time is up or it hits something. The client that fired it runs a copy ahead of the host,
// whose hits only show; everybody else is shown the host's.
class Projectile : public EffectCarrier {
 public:
  static void Describe(Type<Projectile>& type);

  // Before it is spawned.
  virtual void Initialize(int ownerEntityIndex, int teamId, int fireTick);
  virtual void OnContactDamageable(GameEntity& target);
  void OnContactObstacle();
  void EndLife();
  void DespawnProjectile(bool allowPredicted);

  bool IsAlive() const { return networkedIsAlive; }
  ProjectileFireState FireState() const { return networkedFireState; }

  float speed = 0;
  float maxLifeTime = 0;
  float despawnDelay = 2;  // after its life, for the last hit to reach everybody
  bool endLifeOnContactDamagable = true;
  bool endLifeOnContactObstacle = true;
  Ref<PrefabSpawner> despawnFxSpawner;  // when its time is up
  Ref<GameObject> main;                 // what is seen of it; it sits at the object's own place
  Ref<ProjectileTrigger> trigger;
  Ref<AbilityDefinition> abilityDefinition;
  Ref<CustomLifeEndHandler> customLifeEndHandler;
  // The knock-back is along its flight, and by default the same at any distance.
  bool setForceDirectionWithStartPosition = false;   // it grows with the distance flown
  bool setForceDirectionWithTargetPosition = false;  // it is toward the target instead
  bool continuousDamage = false;                     // spares each target for `minHitIntervalOnTarget` after a hit
  float minHitIntervalOnTarget = 0;

 protected:
  void Spawned() override;
  void OnDisable() override;
  virtual void Move();
  // Runs once, wherever the life is ended.
  virtual void OnLifeEnding() {}

 private:
  void OnCreate() override { TakeStatsFrom(*abilityDefinition); }
  void OnTick() override;
  void OnRender() override;
  void PredictedSpawnSpawned() override { Spawned(); }
  void PredictedSpawnUpdate() override { OnTick(); }
  void PredictedSpawnRender() override { ShowLifeState(); }
  void PredictedSpawnFailed() override;

  bool HasExpired() const { return Runner().Tick() >= networkedFireState->endLifeTick; }
  Vec3 ForceDirectionOn(const GameEntity& target) const;
  void SetHitPosition(Vec3 position);
  void OnNetworkedIsAliveChanged() { ShowLifeState(); }
  void OnLastHitPosChanged();
  void ShowLifeState();
  void OnLifeEnded();

  Networked<ProjectileFireState> networkedFireState;
  Networked<bool> networkedIsAlive;
  Networked<WorldPosition> networkedLastHitPos;

  Vec3 startPosition;
  Vec3 shownPosition;
  Vec3 shownHitPos;
  bool shownAlive = false;
  TimerHandle hideTimer;
  Dictionary<Ref<GameEntity>, float> lastHitTimeOnTargetLookup;
};

// Turns toward its target once that is near.
class HomingProjectile : public Projectile {
 public:
  static void Describe(Type<HomingProjectile>& type);

  float maxRotateAngle = 10;  // in each tick
  float withinTargetDistance = 3;
  float startHomingDelay = 0;
  Networked<uint8_t> TargetEntityIndex;
  Networked<float> StartTime;

 private:
  void Spawned() override;
  void Move() override;

  Ref<GameEntity> target;
};

// Leaves an ability object where its life ends.
class BombProjectile : public Projectile {
 public:
  static void Describe(Type<BombProjectile>& type);

  Ref<AbilityObject> abilityObjectPrefab;

 private:
  void OnLifeEnding() override;
};

// Finds what a projectile touches. The projectile runs it after each move.
class ProjectileTrigger : public Component {
 public:
  static void Describe(Type<ProjectileTrigger>& type);

  void Detect(Projectile& projectile);

  float damageDetectionRadius = 0.25f;
  float obstacleDetectionRadius = 0.15f;
  int maxColliderDetection = 10;
  LayerMask damagingLayer;
  LayerMask obstacleLayer;
  TeamInteractionType teamInteractionType = TeamInteractionType::None;

 private:
  std::span<const Ref<Collider>> Overlap(float radius, LayerMask layers);

  std::vector<Ref<Collider>> cols;
};

}  // namespace tovake
