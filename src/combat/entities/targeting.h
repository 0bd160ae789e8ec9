// Choosing whom to aim at. Nothing here is replicated: the aim reaches the host inside the player's input.
#pragma once

#include <span>
#include <vector>

#include "platform/data/named_enum.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"

namespace tovake {

class Collider;
class CrosshairController;
class GameEntity;

// Looks for the nearest target that is in range, within a cone and in sight.
class TargetDetector : public Component {
 public:
  NAMED_MEMBER_ENUM(TargetDetectionType, Enemy = 1, Teammate = 2);

  static void Describe(Type<TargetDetector>& type);

  void FindNearestTarget();
  virtual bool IsValidTarget(Transform& target);
  bool IsInLineOfSight(const Transform& target) const;
  Transform* NearestTarget() const { return nearestTarget; }

  Ref<Transform> ownerTransform;
  Ref<Transform> origin;
  int maxTargetCount = 10;
  float targetDetectionRadius = 9;
  float targetRangeAngle = 120;  // to either side of the origin's forward direction
  bool lineOfSightWithSphereCast = true;
  float lineOfSightRadius = 0.5f;
  LayerMask targetLayers;
  LayerMask obstacleLayers;
  bool autoUpdate = true;
  float autoUpdateInterval = 0;
  TargetDetectionType targetDetectionType = TargetDetectionType::Enemy;

  std::vector<Ref<Transform>> detectedTargets;  // every target that passed the last search

 protected:
  void OnUpdate() override;

  Ref<Transform> nearestTarget;

 private:
  bool CanSee(Vec3 from, Vec3 to, const Transform& end) const;

  std::vector<Ref<Collider>> targetsInRange;
  float lastUpdateTime = 0;
  Ref<GameEntity> ownerEntity;
};

// Turns a hero's current target into its crosshair and its automatic aim.
class TargetingController : public Component {
 public:
  static void Describe(Type<TargetingController>& type);

  // None while the controller is disabled.
  Transform* GetCurrentTarget() const;
  // -1 without a target.
  float GetCurrentTargetSqrDistance() const;
  void SetLockOnTarget(Ref<Transform> target) { lockOnTarget = target; }
  void SetCrosshairDisplay(bool set) { showCrosshairOnTarget = set; }
  void ToggleTargetDetector(bool active);

  Ref<GameEntity> ownerEntity;
  Ref<Transform> owner;
  Ref<TargetDetector> targetDetector;
  Ref<Transform> lockOnTarget;
  bool showCrosshairOnTarget = false;
  Ref<CrosshairController> crosshairController;
  Vec2 currentAutoAimDirection;  // in screen axes; zero without a target

 private:
  void OnUpdate() override;
};

class FacingToTarget : public Component {
 public:
  static void Describe(Type<FacingToTarget>& type);

  Ref<TargetDetector> detector;
  bool autoUpdate = false;
  float autoUpdateInterval = 0;

 private:
  void OnUpdate() override;

  float lastUpdateTime = 0;
};

}  // namespace tovake
