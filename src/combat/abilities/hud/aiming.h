// What the local player sees in the world of where an ability will go.
#pragma once

#include "platform/scene/game_object.h"

namespace tovake {

class Camera;

namespace ScreenDirectionToWold {

// The direction on the ground that a stick direction stands for. Zero when there is no camera at all.
Vec3 GetWorldDirection(Vec2 screenDirection, const Camera* cam = nullptr);

}  // namespace ScreenDirectionToWold

// Makes the ability on its object one that is aimed by dragging its button, and fires when that is let go.
class AimableAbility : public Component {
 public:
  static void Describe(Type<AimableAbility>& type);

  void SetIndicatorDisplay(bool set);
  void UpdateIndicatorRotation(Vec2 screenDirection);

  Ref<Transform> followTarget;
  Ref<GameObject> aimingIndicator;
  Ref<Camera> cam;  // by default the main camera

 private:
  void OnStart() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

  bool isShowing = false;
  Vec2 lastScreenDirection;
};

// Marks the target of the automatic aim.
class CrosshairController : public Component {
 public:
  static void Describe(Type<CrosshairController>& type);

  void SetTarget(Transform* target);

  Ref<Transform> crosshairTransform;

 private:
  void OnLateUpdate() override;
  void OnDisable() override { SetTarget(nullptr); }

  Ref<Transform> currentTarget;
};

}  // namespace tovake
