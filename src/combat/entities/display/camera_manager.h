// The match camera, and the effects that reach it only when they happen near the local player.
#pragma once

#include "platform/graphics/camera.h"
#include "platform/graphics/camera_rig.h"

namespace tovake {

// Chooses the view once: the two teams look at the arena from opposite sides.
class CameraManager : public Component {
 public:
  static void Describe(Type<CameraManager>& type);

  void EnableServerCam() { serverCam->GetGameObject().SetActive(true); }
  // What the team's camera follows; with none it stays where it is.
  void SetTarget(Transform* target);
  void ShakeCamera(float force) { shakeSource->GenerateImpulseWithForce(force); }
  void ShakeCamera(Vec3 velocity) { shakeSource->GenerateImpulseWithVelocity(velocity); }
  // None for any team but 1 and 2.
  Transform* GetTeamCamTransform(int teamId) const;

  Ref<VirtualCamera> virtualCam_TeamA;
  Ref<VirtualCamera> virtualCam_TeamB;
  Ref<VirtualCamera> serverCam;
  Ref<ImpulseSource> shakeSource;

 private:
  void OnStart() override;

  Ref<VirtualCamera> virtualCam;
  Ref<Transform> followTarget;  // may come before the camera is chosen
};

// An effect that only the players near it notice.
class LocalPlayerEffect : public Component {
 protected:
  // On the ground plane. False while there is no local player.
  bool IsNearLocalPlayer(Vec3 position, float distance);

 private:
  Ref<Transform> localPlayerTrans;
};

class CameraShaker : public LocalPlayerEffect {
 public:
  static constexpr float LocalPlayerInterestDistance = 6;
  static void Describe(Type<CameraShaker>& type);

  bool IsWithinInterestArea(Vec3 sourcePosition) {
    return IsNearLocalPlayer(sourcePosition, LocalPlayerInterestDistance);
  }
  bool IsWithinInterestAreaAtOwnPosition() { return IsWithinInterestArea(GetTransform().Position()); }

  void GenerateImpulse() { GenerateImpulseWithForce(1); }
  void GenerateImpulseAtOwnPosition() { GenerateImpulseAtPosition(GetTransform().Position()); }
  void GenerateImpulseAtPosition(Vec3 position);
  void GenerateImpulseAtPositionWithVelocity(Vec3 position, Vec3 velocity);
  void GenerateImpulseWithForce(float force);
  void GenerateImpulseWithForce(Vec3 velocity);

  Ref<ImpulseSource> impulseSource;
};

class ShakeCameraOnEnable : public Component {
 public:
  static void Describe(Type<ShakeCameraOnEnable>& type);

  Ref<CameraShaker> shaker;
  float delay = 0;

 private:
  void OnEnable() override;
  void Shake();
};

// Dims the sun for a moment, so that an ultimate stands out.
class GlobalEffectInvoker : public LocalPlayerEffect {
 public:
  static constexpr float LocalPlayerInterestDistance = 10;
  static void Describe(Type<GlobalEffectInvoker>& type);

  void SetTweenLightIntensity();
  // The recovery's delay counts from this call.
  void StartTweenMainLightIntensity(float targetIntensity, float tweenDuration, float recoverDelay);

  Ref<Light> mainDirectionLight;  // the scene's when unset, since a template cannot refer to it
  float lightTargetIntensity = 0.4f;
  float lightTweenDuration = 0.5f;
  float lightRecoverDelay = 2;

 private:
  void OnCreate() override;

  float defaultLightIntensity = 1;
};

}  // namespace tovake
