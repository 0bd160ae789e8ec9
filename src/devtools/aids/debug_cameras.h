#pragma once

#include "platform/scene/game_object.h"

namespace tovake {

// Flies with WASD, sinks and climbs with Q and E, and looks around with the mouse. Shift is faster, Control slower.
class ExtendedFlyCamera : public Component {
 public:
  static void Describe(Type<ExtendedFlyCamera>& type);

  float cameraSensitivity = 90;
  float climbSpeed = 4;
  float normalMoveSpeed = 10;
  float slowMoveFactor = 0.25f;
  float fastMoveFactor = 3;
  bool onlyMovingOnHoldingLeftClick = false;
  bool onlyRotatingOnHoldingRightClick = true;
  float rotationX = 0;  // degrees to the right
  float rotationY = 0;  // degrees upward

 private:
  void OnUpdate() override;
  void Look(float seconds);
  void Fly(float seconds);
};

// Keeps the offset to its target that it was created with.
class CamFollowTest : public Component {
 public:
  static void Describe(Type<CamFollowTest>& type);

  Ref<Transform> target;

 private:
  void OnCreate() override { offset = target->Position() - GetTransform().Position(); }
  void OnLateUpdate() override;

  Vec3 offset;
};

}  // namespace tovake
