#pragma once

#include <vector>

#include "combat/abilities/objects/effect_carrier.h"
#include "platform/data/wiring.h"
#include "platform/math/curve.h"
#include "platform/scene/layers.h"

namespace tovake {

class Collider;
class EntityBodyDamageTrigger;
class TransformSync;

NAMED_ENUM(HitFxPositionType, DamageTriggerPosition, AbilityObjectPosition, DamageTakenEntityPosition);

// An area that an ability leaves in the world: a blast, a ring, a pool. Its scale is its radius, or a box's half size.
// Every peer grows and shows it by the tick; the host alone finds out whom it touches.
class AbilityObject : public EffectCarrier {
 public:
  NAMED_MEMBER_ENUM(TriggerShapeType, Sphere, Box);

  static void Describe(Type<AbilityObject>& type);
  // None on a client.
  static AbilityObject* Spawn(NetworkRunner& runner, const AbilityObject& prefab, Vec3 position, Quat rotation,
                              AbilityDefinition& definition, GameEntity* entity);

  // Before it is spawned. Without an owner it touches nobody.
  virtual void Initialize(AbilityDefinition& definition, GameEntity* entity);
  // Until its life ends, it also touches what enters that trigger.
  void BindBodyTrigger(EntityBodyDamageTrigger& trigger);
  void OnDamagingTriggeredFromBodyTriggerEntered(Collider& other) { Touch(other); }
  void EndLife();
  GameEntity* FindOwner() const { return FindEntity(ownerEntityIndex); }

  Ref<GameObject> body;  // shown once the initial delay has passed
  float lifeTime = 0;
  Vec3 initialScale{1};
  bool sizeOverLifeTime = false;
  Curve sizeByLifeTimeCurve;

  float initialDelay = 0;
  float detectionInterval = 0.2f;
  float detectionEndTime = 10;
  float detectionMinDistanceFromCenter = 0;  // a share of the radius: above 0 the area is a ring
  int maxColliderDetection = 10;
  LayerMask damagingLayer;
  Ref<Transform> damageTriggerPoint;  // what the knock-back pushes away from; by default the object itself
  bool canMultipleDamagingSameTarget = true;
  TeamInteractionType teamInteractionType = TeamInteractionType::None;
  float triggerForwardOffset = 0;
  TriggerShapeType triggerShapeType = TriggerShapeType::Sphere;
  bool useBoxScaleMultiplier = false;
  Vec3 boxScaleMultiplier{1};

  bool endsWithOwner = false;  // for an area that its owner keeps up, and that stops when they die
  bool recycleOnEndLife = true;
  HitFxPositionType hitFxPositionType = HitFxPositionType::DamageTriggerPosition;
  Ref<CameraShaker> objSpawnedCamShaker;
  float objSpawnedCamShakeDelay = 0;
  EventList<AbilityDefinition*, GameEntity*> InitializedEvent;

  Networked<Vec3> LastHitPos;
  Networked<int> startTick;
  Networked<uint8_t> ownerEntityIndex;

 protected:
  virtual void DetectDamaging(Vec3 currentScale);
  virtual void OnContactDamageable(GameEntity& target);
  virtual bool IsValidTarget(const GameEntity& target) const;

  bool InteractsWith(const GameEntity& target) const;
  void SetHitPosition(Vec3 position);

  Ref<GameEntity> owner;

 private:
  bool TicksOnProxies() const override { return true; }
  void Spawned() override;
  void Despawned() override { ReleaseBodyTrigger(); }
  void OnTick() override;
  void OnDisable() override;
  void OnLastHitPosChanged();

  void Touch(Collider& collider);
  void ReleaseBodyTrigger();

  TickTimer detectionTimer;
  std::vector<Ref<Collider>> cols;
  std::vector<Ref<GameEntity>> damagedEntities;
  Ref<EntityBodyDamageTrigger> bodyTrigger;
  float nextHitFxTime = 0;
};

// Makes the ability object beside it follow its owner. What is seen is a separate body that rides on the owner, so
// that it is drawn wherever the owner is drawn.
class FollowOwnerPos : public NetworkBehaviour {
 public:
  static void Describe(Type<FollowOwnerPos>& type);

  // Wire it to the object's InitializedEvent.
  void SetFollow(AbilityDefinition* definition, GameEntity* owner);

  Ref<TransformSync> syncer;
  Ref<GameObject> mainBodyPrefab;

 private:
  void Spawned() override;
  void OnDisable() override;

  Ref<GameObject> mainBodyObj;
};

class AbilityObjectBodyFollower : public Component {
 public:
  static void Describe(Type<AbilityObjectBodyFollower>& type);

  void SetTargets(Transform& positionTarget, Transform& scaleTarget);

  Ref<TransformSync> scaleSyncer;
};

}  // namespace tovake
