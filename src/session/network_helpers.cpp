/*
 * Small networked building blocks for effects, moving objects and proximity triggers. Most do
 * their work in Spawned and OnTick, with durations kept as tick timers. NetworkTrigger sweeps a
 * sphere and hands each collider to OnTrigger; NetworkTargetDetector builds on that to remember a
 * near target, and relies on the hit count that the base sweep leaves behind.
 */
#include "session/network_helpers.h"

#include "framework/core/audio/audio_manager.h"
#include "platform/net/describe_network.h"
#include "platform/physics/physics.h"

namespace tovake {

REGISTER_TYPE(NetworkEffect);
REGISTER_TYPE(NetworkEffectOneShot);
REGISTER_TYPE(NetworkAutoMove);
REGISTER_TYPE(NetworkScaleSync);
REGISTER_TYPE(NetworkTrigger);
REGISTER_TYPE(NetworkTargetDetector);

void NetworkEffect::Describe(Type<NetworkEffect>& type) {
  type.Extends<NetworkBehaviour>().FIELD(ActivatedEvent).NETWORKED(TriggerIndex, ActiveEffect).METHOD(Play);
}

void NetworkEffect::ActiveEffect() {
  // The exchange stores the new index and returns the old one, so an index already handled does
  // nothing: going from 3 to 4 plays the effect, a second call with 4 does not.
  if (std::exchange(currentTriggerIndex, TriggerIndex.Get()) == TriggerIndex) return;
  GetGameObject().SetActive(true);
  ActivatedEvent.Raise();
}

void NetworkEffect::OnDisable() {
  // Forgetting the index lets the same non-zero index play again after the object was disabled.
  currentTriggerIndex = 0;
  GetGameObject().SetActive(false);
}

void NetworkEffectOneShot::Describe(Type<NetworkEffectOneShot>& type) {
  type.Extends<NetworkBehaviour>()
      .FIELD(playEffect)
      .OPTIONAL(effectObj)
      .FIELD(playSound)
      .FIELD(soundMode)
      .OPTIONAL(clip)
      .FIELD(despawnDelay);
}

void NetworkEffectOneShot::Spawned() {
  // Started before the early return below, so that an effect without sound is despawned too.
  despawnTimer = TickTimer::CreateFromSeconds(Runner(), despawnDelay);
  if (playEffect) effectObj->SetActive(true);
  if (!playSound) return;
  if (soundMode == SoundMode::OneShot) {
    AudioManager::PlaySoundOneShot(clip);
  } else {
    AudioManager::PlaySoundAtPoint(clip, GetTransform().Position());
  }
}

void NetworkEffectOneShot::OnTick() {
  if (despawnTimer.Expired(Runner())) Runner().Despawn(GetNetworkObject());
}

void NetworkAutoMove::Describe(Type<NetworkAutoMove>& type) {
  type.Extends<NetworkBehaviour>().FIELD(startPoint).FIELD(endPoint).FIELD(speed).FIELD(useLocalPosition);
}

void NetworkAutoMove::OnTick() {
  const float step = speed * Runner().DeltaTime();
  // Speed is a share of the path per second, not a distance: at 0.5 one leg takes two seconds,
  // however long it is.
  t = std::min(isForward ? t + step : t - step, 1.0f);
  // The direction is chosen after the move. With a step of 0.25, t goes 0.75, 1, turns, then 0.75
  // and on down to 0, where it turns again.
  isForward = isForward ? t < 1 : t <= 0;
  if (useLocalPosition) {
    GetTransform().SetLocalPosition(Lerp(startPoint->LocalPosition(), endPoint->LocalPosition(), t));
  } else {
    GetTransform().SetPosition(Lerp(startPoint->Position(), endPoint->Position(), t));
  }
}

void NetworkScaleSync::Describe(Type<NetworkScaleSync>& type) {
  type.Extends<NetworkBehaviour>().NETWORKED(Scale, OnScaleChanged).METHOD(Initialize);
}

void NetworkScaleSync::Initialize(Vec3 scale) {
  Scale = scale;
  // Height is left out: a scale of (2, 5, 4) gives 3.
  AverageOnPlanarScale = (scale.x + scale.z) / 2;
}

void NetworkTrigger::Describe(Type<NetworkTrigger>& type) {
  type.Extends<NetworkBehaviour>()
      .FIELD(detectionRadius)
      .FIELD(maxColliderDetection)
      .FIELD(targetLayer)
      .FIELD(autoDetect)
      .OPTIONAL(scaleSource)
      .FIELD(despawnOnTrigger)
      .OPTIONAL(despawnEffect);
}

void NetworkTrigger::Spawned() {
  // An assigned source wins over a component on the same object, and with neither the factor is 1.
  // A radius of 2 with an average scale of 1.5 becomes 3.
  const NetworkScaleSync* source = scaleSource ? scaleSource.Get() : GetComponent<NetworkScaleSync>();
  scaledRadius = detectionRadius * (source ? source->AverageOnPlanarScale : 1);
}

void NetworkTrigger::OnTick() {
  if (!autoDetect) return;
  // The size of the buffer is the limit on hits per sweep. A negative setting counts as 0, since
  // resize would take it for a huge size.
  cols.resize(std::max(maxColliderDetection, 0));
  const int found = App().Get<Physics>().OverlapSphere(GetTransform().Position(), scaledRadius, cols, targetLayer);
  for (Collider* other : std::span(cols).first(found)) {
    if (other) OnTrigger(*other);
  }
  lastHitCount = found;
}

void NetworkTrigger::OnTrigger(Collider& other) {
  TriggeredEvent.Raise(other);
  if (despawnOnTrigger) Despawn();
}

void NetworkTargetDetector::Describe(Type<NetworkTargetDetector>& type) {
  type.Extends<NetworkTrigger>().FIELD(detectTargetCooldown).FIELD(removeTargetOnOutOfRange).METHOD(target);
}

void NetworkTargetDetector::OnTick() {
  // The base sweep must run first, so that the count tested below belongs to this tick.
  NetworkTrigger::OnTick();
  if (removeTargetOnOutOfRange && lastHitCount == 0) nearestTarget = nullptr;
}

void NetworkTargetDetector::OnTrigger(Collider& other) {
  NetworkTrigger::OnTrigger(other);
  // The cooldown limits only the choice of target; the base call above has already raised the
  // event for this collider.
  if (!detectCooldownTimer.ExpiredOrNotRunning(Runner())) return;
  detectCooldownTimer = TickTimer::CreateFromSeconds(Runner(), detectTargetCooldown);
  const auto sqrDistanceTo = [&](const Transform& to) { return SqrLength(to.Position() - GetTransform().Position()); };
  // Squared distances order the same way as real ones and need no root: 3 against 4 compares as 9
  // against 16. On a tie the current target stays.
  if (!nearestTarget || sqrDistanceTo(other.GetTransform()) < sqrDistanceTo(*nearestTarget)) {
    nearestTarget = other.GetTransform();
  }
}

}  // namespace tovake
