// Moves a camera: virtual cameras say where it should be, impulses shake it.
#pragma once

#include <vector>

#include "platform/scene/game_object.h"

namespace tovake {

// A place for the camera. It keeps its own rotation and, given a target, looks at it from `distance` away.
class VirtualCamera : public Component {
 public:
  static void Describe(Type<VirtualCamera>& type);

  Ref<Transform> follow;  // with none it stays where it is
  Vec3 offset;            // from the target to the point looked at
  float distance = 20;
  float damping = 0.12f;  // seconds in which it makes up about two thirds of its lag
  float fieldOfView = 40;

 private:
  friend class CameraRig;

  void OnEnable() override;
  void OnDisable() override;
  void Follow(float seconds);

  bool hasFollowed = false;
};

// Puts the Camera on its object where the virtual camera that was enabled last is, and shakes it.
class CameraRig : public Component {
 public:
  static void Describe(Type<CameraRig>& type);

 private:
  void OnLateUpdate() override;
};

// Shakes every camera rig: a swing along a velocity that dies away. Velocities are in the camera's own axes.
class ImpulseSource : public Component {
 public:
  static void Describe(Type<ImpulseSource>& type);

  void GenerateImpulse() { GenerateImpulseWithForce(1); }
  void GenerateImpulseWithForce(float force) { GenerateImpulseWithVelocity(defaultVelocity * force); }
  void GenerateImpulseWithVelocity(Vec3 velocity) { GenerateImpulseAt(GetTransform().Position(), velocity); }
  void GenerateImpulseAt(Vec3 position, Vec3 velocity);

  Vec3 defaultVelocity{0.08f, -0.22f, 0};  // the first swing, in world units
  float duration = 0.3f;
  float frequency = 11;
  float range = 0;  // from the point looked at, beyond which nothing is felt; 0 for no limit
};

}  // namespace tovake
