#include "combat/entities/targeting.h"

#include <limits>

#include "combat/abilities/hud/aiming.h"
#include "combat/entities/game_entity.h"
#include "combat/entities/heroes/player_input.h"
#include "framework/core/helpers/math_helpers.h"
#include "framework/core/helpers/transform_helpers.h"
#include "platform/data/describe.h"
#include "platform/physics/physics.h"

namespace tovake {
namespace {

// True once `interval` has passed, and then starts it again.
bool TakeTurn(float& lastTime, float interval) {
  const float now = App().clock.time;
  if (now - lastTime < interval) return false;
  lastTime = now;
  return true;
}

}  // namespace

void TargetDetector::Describe(Type<TargetDetector>& type) {
  type.Extends<Component>().OPTIONAL(ownerTransform).FIELD(origin).FIELD(maxTargetCount).FIELD(targetDetectionRadius);
  type.FIELD(targetRangeAngle).FIELD(lineOfSightWithSphereCast).FIELD(lineOfSightRadius).FIELD(targetLayers);
  type.FIELD(obstacleLayers).FIELD(autoUpdate).FIELD(autoUpdateInterval).FIELD(targetDetectionType);
  type.METHOD(FindNearestTarget).METHOD(NearestTarget);
}
REGISTER_TYPE(TargetDetector);

void TargetDetector::OnUpdate() {
  if (autoUpdate && TakeTurn(lastUpdateTime, autoUpdateInterval)) FindNearestTarget();
}

void TargetDetector::FindNearestTarget() {
  nearestTarget = nullptr;
  detectedTargets.clear();
  targetsInRange.resize(std::max(maxTargetCount, 0));
  const Vec3 from = origin->Position();
  const int count = App().Get<Physics>().OverlapSphere(from, targetDetectionRadius, targetsInRange, targetLayers);

  const Vec3 forward = origin->Forward();
  float nearest = std::numeric_limits<float>::infinity();
  for (const Ref<Collider>& collider : std::span(targetsInRange).first(count)) {
    Transform& target = collider->GetTransform();
    // Most of those in range are not targets at all, so where one is held is only looked up for the others.
    if (ownerTransform == &target || !IsValidTarget(target)) continue;
    // Where the target stands for this player: on a client, others are drawn a little in the past, and the nearest
    // of those on screen is the one that the crosshair and the aim may go to.
    const Vec3 offset = target.Position() - from;
    if (Angle(forward, offset) > targetRangeAngle || !IsInLineOfSight(target)) continue;

    detectedTargets.emplace_back(target);
    if (SqrLength(offset) < nearest) {
      nearest = SqrLength(offset);
      nearestTarget = target;
    }
  }
}

bool TargetDetector::IsValidTarget(Transform& target) {
  const GameEntity* entity = target.GetComponent<GameEntity>();
  if (!entity) return true;
  if (!entity->CanTargeted()) return false;

  if (!ownerEntity && ownerTransform) ownerEntity = ownerTransform->GetComponent<GameEntity>();
  const bool isTeammate = entity->teamId == (ownerEntity ? ownerEntity->teamId : kNeutralTeam);
  return HasFlag(targetDetectionType, isTeammate ? TargetDetectionType::Teammate : TargetDetectionType::Enemy);
}

// Both ways, since a sweep passes through a wall that it starts inside.
bool TargetDetector::IsInLineOfSight(const Transform& target) const {
  const Vec3 near = origin->Position(), far = target.Position();
  return CanSee(near, far, target) && (!ownerTransform || CanSee(far, near, *ownerTransform));
}

bool TargetDetector::CanSee(Vec3 from, Vec3 to, const Transform& end) const {
  const float radius = lineOfSightWithSphereCast ? lineOfSightRadius : 0;
  const auto hit = App().Get<Physics>().SphereCast(from, radius, to - from, Distance(from, to), obstacleLayers);
  return !hit || &hit->collider->GetTransform() == &end;
}

void TargetingController::Describe(Type<TargetingController>& type) {
  type.Extends<Component>().FIELD(ownerEntity).FIELD(owner).OPTIONAL(targetDetector).OPTIONAL(lockOnTarget);
  type.OPTIONAL(crosshairController).METHOD(GetCurrentTarget).METHOD(GetCurrentTargetSqrDistance);
  type.METHOD(SetLockOnTarget).METHOD(SetCrosshairDisplay).METHOD(ToggleTargetDetector);
  // What it finds each frame moves the crosshair and aims the local hero's controls. A program that shows nothing has
  // neither; the host's abilities ask GetCurrentTarget when they need a target.
  type.With(OnlyShows{FrameHook::Update});
}
REGISTER_TYPE(TargetingController);

Transform* TargetingController::GetCurrentTarget() const {
  if (!IsEnabled()) return nullptr;
  if (lockOnTarget) return lockOnTarget;
  return targetDetector ? targetDetector->NearestTarget() : nullptr;
}

float TargetingController::GetCurrentTargetSqrDistance() const {
  const Transform* target = GetCurrentTarget();
  return target ? SqrLength(target->Position() - owner->Position()) : -1;
}

void TargetingController::ToggleTargetDetector(bool active) {
  if (targetDetector) targetDetector->SetEnabled(active);
}

void TargetingController::OnUpdate() {
  Transform* target = GetCurrentTarget();
  if (showCrosshairOnTarget && crosshairController) crosshairController->SetTarget(target);
  // Only the local hero's controls aim with it, and the host has a hero of everyone's.
  const InputReceiver* input = InputReceiver::instance();
  const bool isAimedWith = input && input->targetingController == this;
  currentAutoAimDirection = target && isAimedWith
                                ? Vector3Helper::GetScreenDirectionFromWorldDirectionUpwardAngle(
                                      target->Position() - GetTransform().Position(), ownerEntity->CamAngle())
                                : Vec2();
}

void FacingToTarget::Describe(Type<FacingToTarget>& type) {
  type.Extends<Component>().OPTIONAL(detector).FIELD(autoUpdate).FIELD(autoUpdateInterval);
}
REGISTER_TYPE(FacingToTarget);

void FacingToTarget::OnUpdate() {
  if (!autoUpdate || !detector || !TakeTurn(lastUpdateTime, autoUpdateInterval)) return;
  detector->FindNearestTarget();
  if (const Transform* target = detector->NearestTarget()) {
    TransformExtensions::LookAtPlanar(GetTransform(), target->Position());
  }
}

}  // namespace tovake
