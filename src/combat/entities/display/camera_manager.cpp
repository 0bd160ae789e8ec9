/*
 * Chooses the view for this peer and plays camera shakes and light changes for effects close to
 * the local player. The camera is picked once at start, from the peer's role and team, while its
 * target may be set earlier or later. The shake methods narrow down to two that test the distance
 * before they fire the impulse source. The light effect dims the main light and brings it back to
 * a strength remembered for the whole application.
 */
#include "combat/entities/display/camera_manager.h"

#include "combat/entities/combat_types.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/player_controller.h"
#include "framework/core/helpers/math_helpers.h"
#include "platform/animation/tween.h"
#include "platform/data/describe.h"
#include "platform/net/network_runner.h"
#include "platform/scene/timers.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake {

void CameraManager::Describe(Type<CameraManager>& type) {
  type.Extends<Component>().FIELD(virtualCam_TeamA).FIELD(virtualCam_TeamB).FIELD(serverCam).FIELD(shakeSource);
  type.Method("ShakeCamera", [](CameraManager& self, float force) { self.ShakeCamera(force); });
  type.Method("ShakeCameraWithVelocity", [](CameraManager& self, Vec3 velocity) { self.ShakeCamera(velocity); });
}
REGISTER_TYPE(CameraManager);

void CameraManager::OnStart() {
  // In the tutorial the session is not up yet, and that is no reason to show the server's view.
  const NetworkingManager* network = NetworkingManager::instance();
  const NetworkRunner* runner = network ? network->Runner() : nullptr;
  // A host that also plays goes on to a team camera; the server's view is for a server without a
  // player.
  if (runner && runner->IsServer() && !runner->IsPlayer()) return EnableServerCam();

  // Team A's camera is also the default when there is no runner or the local team is not B.
  const bool isTeamB = runner && network->localSessionInfoHolder->GetLocalTeamId() == kTeamB;
  virtualCam = isTeamB ? virtualCam_TeamB : virtualCam_TeamA;
  virtualCam->follow = followTarget;
  virtualCam->GetGameObject().SetActive(true);
}

void CameraManager::SetTarget(Transform* target) {
  // The target is kept even if no camera has been picked yet, and the start step then hands it
  // over.
  followTarget = target;
  if (virtualCam) virtualCam->follow = target;
}

Transform* CameraManager::GetTeamCamTransform(int teamId) const {
  if (teamId == kTeamA) return &virtualCam_TeamA->GetTransform();
  // Any team other than A and B gives null, so callers must test the result.
  return teamId == kTeamB ? &virtualCam_TeamB->GetTransform() : nullptr;
}

bool LocalPlayerEffect::IsNearLocalPlayer(Vec3 position, float distance) {
  // The player is searched for only until its transform is known. As long as there is no player,
  // nothing counts as near.
  if (const GameCore* core = localPlayerTrans ? nullptr : GameCore::instance()) {
    if (const PlayerController* player = core->gameplayManager->localPlayer) localPlayerTrans = player->GetTransform();
  }
  return localPlayerTrans && Vector3Helper::IsWithinDistanceIgnoreY(localPlayerTrans->Position(), position, distance);
}

void CameraShaker::Describe(Type<CameraShaker>& type) {
  type.Extends<Component>().OPTIONAL(impulseSource);
  type.METHOD(GenerateImpulse).METHOD(GenerateImpulseAtOwnPosition).METHOD(GenerateImpulseAtPosition);
  // The method has one overload for a force and one for a velocity, so each gets its own name
  // here.
  type.Method("GenerateImpulseWithForce",
              [](CameraShaker& self, float force) { self.GenerateImpulseWithForce(force); });
  type.Method("GenerateImpulseWithVelocity",
              [](CameraShaker& self, Vec3 velocity) { self.GenerateImpulseWithForce(velocity); });
}
REGISTER_TYPE(CameraShaker);

void CameraShaker::GenerateImpulseAtPosition(Vec3 position) {
  if (impulseSource) GenerateImpulseAtPositionWithVelocity(position, impulseSource->defaultVelocity);
}

void CameraShaker::GenerateImpulseAtPositionWithVelocity(Vec3 position, Vec3 velocity) {
  // The distance is tested from where the impulse happens, not from where this component stands.
  if (impulseSource && IsWithinInterestArea(position)) impulseSource->GenerateImpulseAt(position, velocity);
}

void CameraShaker::GenerateImpulseWithForce(float force) {
  // Force scales the source's default velocity, so 2 doubles it. The other overload then does the
  // distance test.
  if (impulseSource) GenerateImpulseWithForce(impulseSource->defaultVelocity * force);
}

void CameraShaker::GenerateImpulseWithForce(Vec3 velocity) {
  if (impulseSource && IsWithinInterestAreaAtOwnPosition()) impulseSource->GenerateImpulseWithVelocity(velocity);
}

void ShakeCameraOnEnable::Describe(Type<ShakeCameraOnEnable>& type) {
  type.Extends<Component>().OPTIONAL(shaker).FIELD(delay);
}
REGISTER_TYPE(ShakeCameraOnEnable);

void ShakeCameraOnEnable::OnEnable() {
  // With a delay of 0 or less the shake happens within the enable call itself, without a timer.
  if (delay > 0) {
    StartTimer(this, delay, [this] { Shake(); });
  } else {
    Shake();
  }
}

void ShakeCameraOnEnable::Shake() {
  if (shaker) shaker->GenerateImpulseAtOwnPosition();
}

void GlobalEffectInvoker::Describe(Type<GlobalEffectInvoker>& type) {
  type.Extends<Component>().OPTIONAL(mainDirectionLight).FIELD(lightTargetIntensity).FIELD(lightTweenDuration);
  type.FIELD(lightRecoverDelay).METHOD(SetTweenLightIntensity);
}
REGISTER_TYPE(GlobalEffectInvoker);

void GlobalEffectInvoker::OnCreate() {
  if (!mainDirectionLight) mainDirectionLight = FindObjectOfType<Light>();
  if (!mainDirectionLight) return;
  // An effect made while another has the sun dimmed must not take that for its full strength.
  static AppLocal<Dictionary<Ref<Light>, float>> undimmed;
  // Only the first effect to meet a light records its intensity. If that was 1 and the light is
  // now dimmed to 0.3, a later effect still reads 1.
  if (!undimmed->Contains(mainDirectionLight)) (*undimmed)[mainDirectionLight] = mainDirectionLight->intensity;
  defaultLightIntensity = (*undimmed)[mainDirectionLight];
}

void GlobalEffectInvoker::SetTweenLightIntensity() {
  if (!IsNearLocalPlayer(GetTransform().Position(), LocalPlayerInterestDistance)) return;
  StartTweenMainLightIntensity(lightTargetIntensity, lightTweenDuration, lightRecoverDelay);
}

void GlobalEffectInvoker::StartTweenMainLightIntensity(float targetIntensity, float tweenDuration, float recoverDelay) {
  if (!mainDirectionLight) return;
  Light& light = *mainDirectionLight;
  // Ends an earlier effect's fades, including a recovery still waiting for its delay, which would
  // otherwise brighten the light in the middle of this one.
  KillTweens(light);
  TweenField(light, &Light::intensity, targetIntensity, tweenDuration);
  // The delay runs from the start of the dimming, not from its end. With a duration of 0.5 and a
  // delay of 2, the light dims until 0.5, holds until 2 and is back at 2.5.
  TweenField(light, &Light::intensity, defaultLightIntensity, tweenDuration).SetDelay(recoverDelay);
}

}  // namespace tovake
