/*
 * Runs an ability's area from its spawn to its end and shows its hits. Spawn has Initialize write
 * the owner's index, the stats and the start tick before the object appears; OnTick then derives
 * the scale, the detections and the end of life from that tick. A detection gathers colliders,
 * filters them through IsValidTarget and hands the rest to OnContactDamageable; a bound body
 * trigger joins the same path at Touch. A hit's position goes into the networked LastHitPos, whose
 * change handler plays the effect. The follower types keep a pooled body on the owner, with its
 * scale taken from the area.
 */
#include "combat/abilities/objects/ability_object.h"

#include "combat/entities/damage/damage_trigger.h"
#include "combat/entities/display/camera_manager.h"
#include "combat/entities/display/scene_effects.h"
#include "combat/entities/game_entity.h"
#include "framework/core/components/placement.h"
#include "framework/core/helpers/math_helpers.h"
#include "framework/core/pooling/object_pool.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/graphics/camera.h"
#include "platform/net/describe_network.h"
#include "platform/physics/physics.h"
#include "platform/scene/timers.h"

namespace tovake {
namespace {

constexpr float kHitFxInterval = 0.2f;
constexpr float kHitFxScatter = 0.2f;
const AppLocal<Random> kScatterRandom;  // apart from the game's, since only some peers show effects

}  // namespace

void AbilityObject::Describe(Type<AbilityObject>& type) {
  type.Extends<EffectCarrier>().OPTIONAL(body).FIELD(lifeTime).FIELD(initialScale).FIELD(sizeOverLifeTime);
  type.FIELD(sizeByLifeTimeCurve).FIELD(initialDelay).FIELD(detectionInterval).FIELD(detectionEndTime);
  type.FIELD(detectionMinDistanceFromCenter).FIELD(maxColliderDetection).FIELD(damagingLayer);
  type.OPTIONAL(damageTriggerPoint).FIELD(canMultipleDamagingSameTarget).FIELD(teamInteractionType);
  type.FIELD(triggerForwardOffset).FIELD(triggerShapeType).FIELD(useBoxScaleMultiplier).FIELD(boxScaleMultiplier);
  type.FIELD(recycleOnEndLife).FIELD(hitFxPositionType).OPTIONAL(objSpawnedCamShaker).FIELD(objSpawnedCamShakeDelay);
  type.FIELD(endsWithOwner).FIELD(InitializedEvent).METHOD(EndLife);
  type.NETWORKED(LastHitPos, OnLastHitPosChanged).NETWORKED(startTick).NETWORKED(ownerEntityIndex);
}
REGISTER_TYPE(AbilityObject);

AbilityObject* AbilityObject::Spawn(NetworkRunner& runner, const AbilityObject& prefab, Vec3 position, Quat rotation,
                                    AbilityDefinition& definition, GameEntity* entity) {
  // Has to run before the spawn completes, because Spawned looks up the owner by the index that
  // Initialize writes.
  const auto initialize = [&definition, entity](NetworkRunner&, NetworkObject& object) {
    object.GetComponent<AbilityObject>()->Initialize(definition, entity);
  };
  NetworkObject* spawned =
      runner.Spawn(prefab, {.position = position, .rotation = rotation, .onBeforeSpawned = initialize});
  return spawned ? spawned->GetComponent<AbilityObject>() : nullptr;
}

void AbilityObject::Initialize(AbilityDefinition& definition, GameEntity* entity) {
  owner = entity;
  // Index 0 stands for no owner, and FindEntity answers it with null.
  ownerEntityIndex = entity ? entity->EntityIndex.Get() : uint8_t{0};
  TakeStatsFrom(definition);
  // Together with the timer below, this lets an object that is used again start without the
  // targets and the waiting time of its earlier life.
  damagedEntities.clear();
  detectionTimer = {};
  InitializedEvent.Raise(&definition, entity);
  startTick = Runner().Tick();
}

void AbilityObject::BindBodyTrigger(EntityBodyDamageTrigger& trigger) {
  bodyTrigger = trigger;
  trigger.abilityObject = this;
}

void AbilityObject::ReleaseBodyTrigger() {
  // Another area may have bound the trigger since, and its link must survive, so the link is
  // cleared only while it still points here.
  if (bodyTrigger && bodyTrigger->abilityObject == this) bodyTrigger->abilityObject = nullptr;
  bodyTrigger = nullptr;
}

void AbilityObject::Spawned() {
  // Initialize does not run on a client, which gets its owner from the replicated index instead.
  owner = FindOwner();
  if (!objSpawnedCamShaker || !Runner().IsPlayer()) return;
  StartTimer(this, objSpawnedCamShakeDelay, [this] { objSpawnedCamShaker->GenerateImpulseAtOwnPosition(); });
}

void AbilityObject::OnTick() {
  // Until Initialize has set a start tick there is no age to work from.
  if (startTick <= 0) return;
  if (endsWithOwner && owner && !owner->IsAlive()) return EndLife();
  // The age counts from the end of the initial delay, and so do lifeTime and detectionEndTime.
  // With ticks of 0.02 seconds, 50 ticks after the start and a delay of 0.4, elapsed is 0.6.
  const float elapsed = NetworkRunner::DeltaTime() * static_cast<float>(Runner().Tick() - startTick) - initialDelay;
  if (elapsed <= 0) return;

  // Scaled before the detection below, which takes its reach from the scale of this same tick.
  if (sizeOverLifeTime) GetTransform().SetLocalScale(initialScale * sizeByLifeTimeCurve.Evaluate(elapsed / lifeTime));
  if (body && Runner().IsPlayer()) body->SetActive(true);
  // Stands before the check for the end of life, so an area that lives for less than a tick still
  // gets one detection, if detectionEndTime allows it.
  if (HasStateAuthority() && elapsed <= detectionEndTime && detectionTimer.ExpiredOrNotRunning(Runner())) {
    DetectDamaging(GetTransform().LocalScale());
    detectionTimer = TickTimer::CreateFromSeconds(Runner(), detectionInterval);
  }
  if (elapsed > lifeTime) EndLife();
}

void AbilityObject::EndLife() {
  ReleaseBodyTrigger();
  if (sizeOverLifeTime) GetTransform().SetLocalScale(Vec3(sizeByLifeTimeCurve.Evaluate(0)));
  if (recycleOnEndLife) return Runner().Despawn(GetNetworkObject());
  GetGameObject().SetActive(false);
}

void AbilityObject::OnDisable() {
  if (body) body->SetActive(false);
}

void AbilityObject::DetectDamaging(Vec3 currentScale) {
  const Transform& transform = GetTransform();
  const Vec3 center = transform.Position() + transform.Forward() * triggerForwardOffset;
  const Vec3 halfExtents = useBoxScaleMultiplier ? currentScale * boxScaleMultiplier : currentScale;
  // A sphere takes its radius from the x scale alone, while a box uses all three axes. A scale of
  // (2, 1, 3) gives a sphere of radius 2; as a box with the multiplier (1, 2, 1) it has half
  // extents of (2, 2, 3).
  const ConvexShape shape = triggerShapeType == TriggerShapeType::Sphere
                                ? ConvexShape::Sphere(center, currentScale.x)
                                : ConvexShape::Box(center, halfExtents, transform.Rotation());
  // The size of the buffer is the limit on colliders for one detection, and a negative limit
  // counts as zero.
  cols.resize(static_cast<size_t>(std::max(maxColliderDetection, 0)));
  const int count = App().Get<Physics>().Overlap(shape, cols, damagingLayer);
  for (Collider* collider : std::span(cols).first(static_cast<size_t>(count))) Touch(*collider);
}

void AbilityObject::Touch(Collider& collider) {
  GameEntity* target = collider.GetComponent<GameEntity>();
  if (target && IsValidTarget(*target)) OnContactDamageable(*target);
}

bool AbilityObject::InteractsWith(const GameEntity& target) const {
  // An owner is never touched by their own area, whatever the team flags say.
  return owner && owner != &target && TeamsInteract(teamInteractionType, owner->teamId, target.teamId);
}

bool AbilityObject::IsValidTarget(const GameEntity& target) const {
  // The hole grows with the area: a share of 0.5 at a scale of 4 spares targets whose position is
  // less than 2 away. Height is ignored.
  const float holeRadius = detectionMinDistanceFromCenter * GetTransform().LocalScale().x;
  if (Vector3Helper::GetPlanarDistance(GetTransform().Position(), target.GetTransform().Position()) < holeRadius)
    return false;
  if (!InteractsWith(target) || !target.CanTakeDamage()) return false;
  // Remembered targets matter only when repeated damage is turned off; otherwise a target is hit
  // again at each detection.
  return canMultipleDamagingSameTarget ||
         std::find(damagedEntities.begin(), damagedEntities.end(), &target) == damagedEntities.end();
}

void AbilityObject::OnContactDamageable(GameEntity& target) {
  if (applyDamage) {
    const Vec3 from = (damageTriggerPoint ? *damageTriggerPoint : GetTransform()).Position();
    DealDamage(owner, target, from, Vector3Helper::GetPlanarDirection(from, target.GetCenterPos()));
    switch (hitFxPositionType) {
      case HitFxPositionType::DamageTriggerPosition: SetHitPosition(from); break;
      case HitFxPositionType::AbilityObjectPosition: SetHitPosition(GetTransform().Position()); break;
      case HitFxPositionType::DamageTakenEntityPosition: SetHitPosition(target.GetCenterPos()); break;
    }
    damagedEntities.emplace_back(target);
  }
  // Not an alternative to the damage above: with both flags on, a target gets both, and the heal's
  // position is the one that stays in LastHitPos.
  if (applyHeal) {
    target.OnHealingStarted(owner, abilityId, healStats);
    SetHitPosition(target.GetTransform().Position());
  }
}

// Raised a little at random, so that a second hit on the same spot is still a change.
void AbilityObject::SetHitPosition(Vec3 position) { LastHitPos = position + kUp * App().random.Range(0.01f, 0.05f); }

void AbilityObject::OnLastHitPosChanged() {
  // Each peer thins out the effects for itself. Of hits seen at 5.0, 5.1 and 5.25 seconds it shows
  // the first and the last, since the next effect has to wait until 5.2.
  if (App().clock.time < nextHitFxTime) return;
  nextHitFxTime = App().clock.time + kHitFxInterval;
  const float x = kScatterRandom->Range(-kHitFxScatter, kHitFxScatter);
  const float y = kScatterRandom->Range(-kHitFxScatter, kHitFxScatter);
  const Camera* camera = Camera::Main();
  // The effect is scattered and pulled one unit against the camera's view, towards the viewer. The
  // shake keeps the exact position.
  ShowHit(LastHitPos.Get() + Vec3(x, y, 0) - (camera ? camera->GetTransform().Forward() : Vec3()), LastHitPos);
}

void FollowOwnerPos::Describe(Type<FollowOwnerPos>& type) {
  type.Extends<NetworkBehaviour>().OPTIONAL(syncer).OPTIONAL(mainBodyPrefab).METHOD(SetFollow);
}
REGISTER_TYPE(FollowOwnerPos);

void FollowOwnerPos::SetFollow(AbilityDefinition*, GameEntity* owner) {
  if (syncer) syncer->target = owner ? owner->body : nullptr;
}

void FollowOwnerPos::Spawned() {
  const AbilityObject* object = GetComponent<AbilityObject>();
  // Asks by index, so it does not matter whether the area's own Spawned has already run.
  const GameEntity* owner = object ? object->FindOwner() : nullptr;
  if (!owner || !mainBodyPrefab || !Runner().IsPlayer()) return;
  mainBodyObj = ObjectPool::Spawn(mainBodyPrefab);
  Ref(mainBodyObj->GetComponent<AbilityObjectBodyFollower>())->SetTargets(*owner->body, GetTransform());
}

void FollowOwnerPos::OnDisable() {
  // The reference is cleared before recycling, so a second disable cannot give the same body back
  // twice.
  if (GameObject* shown = std::exchange(mainBodyObj, nullptr)) ObjectPool::Recycle(*shown);
}

void AbilityObjectBodyFollower::Describe(Type<AbilityObjectBodyFollower>& type) {
  type.Extends<Component>().FIELD(scaleSyncer);
}
REGISTER_TYPE(AbilityObjectBodyFollower);

void AbilityObjectBodyFollower::SetTargets(Transform& positionTarget, Transform& scaleTarget) {
  // Position and rotation come from the parent, which is why the local ones are zeroed; the scale
  // follows the area through the syncer instead.
  GetTransform().SetParent(&positionTarget, false);
  GetTransform().SetLocalPosition({});
  GetTransform().SetLocalRotation({});
  // A rotation fixed in world space is taken from the owner once, at this moment, and does not
  // follow their later turns.
  if (auto* fixed = GetComponent<FixedRotation>(); fixed && !fixed->isLocal)
    fixed->targetRotation = positionTarget.Rotation();
  scaleSyncer->target = scaleTarget;
}

}  // namespace tovake
