/*
 * Switches scene objects on and off, holds rotations and stops particles, driven by scene
 * callbacks, timers and outside calls. The activator carries the most state: Activate and
 * Deactivate both pass through Prepare, which settles the object and announces it, and end in
 * OnActivate or OnDeactivate, at once or after a wait. A countdown in OnUpdate delays the showing,
 * while a timer delays the hiding.
 */
#include "combat/entities/display/scene_effects.h"

#include "framework/core/pooling/prefab_spawner.h"
#include "framework/ui/auto_tweeners.h"
#include "platform/data/describe.h"
#include "platform/graphics/particle_system.h"
#include "platform/scene/timers.h"

namespace tovake {

void AbilityObjectActivator::Describe(Type<AbilityObjectActivator>& type) {
  type.Extends<Component>().OPTIONAL(defaultObj).OPTIONAL(spawner).FIELD(stickOnGround).FIELD(activateDelay);
  type.FIELD(scaleOnActivation).OPTIONAL(activationScaler).FIELD(scaleOnDeactivation).OPTIONAL(deactivationScaler);
  type.FIELD(InitializedEvent).FIELD(ActivatedEvent).FIELD(DeactivatedEvent);
  type.METHOD(Obj).METHOD(Activate).METHOD(Deactivate);
}
REGISTER_TYPE(AbilityObjectActivator);

// The first object found is stored in _obj. While that is set, the spawner is not asked again and
// a later change to defaultObj has no effect.
GameObject* AbilityObjectActivator::Obj() {
  if (!_obj) _obj = defaultObj;
  if (_obj) return _obj;
  if (spawner && spawner->prefab) return _obj = spawner->Spawn();
  LogInfo("Spawner is null or spawner has no prefab assigned.");
  return nullptr;
}

bool AbilityObjectActivator::Prepare() {
  if (!Obj()) return false;
  // std::exchange sets the flag before Initialize runs, so a listener that calls Activate from
  // InitializedEvent does not set the event off again. A call without an object has already
  // returned, which leaves the flag clear for a later one.
  if (!std::exchange(isInitialized, true)) Initialize();
  return true;
}

void AbilityObjectActivator::Activate() {
  if (!Prepare()) return;
  if (activateDelay <= 0) return OnActivate();
  // With a delay of 0.5 and frames of 0.2 seconds, the countdown goes 0.3, 0.1, -0.1 and the third
  // frame activates. Another call during the wait starts the full delay again.
  pendingActivateCountdown = activateDelay;
}

void AbilityObjectActivator::OnUpdate() {
  // Zero or below means that nothing is waiting, so the frame that crosses zero activates once and
  // later frames stop here.
  if (pendingActivateCountdown <= 0) return;
  pendingActivateCountdown -= App().clock.deltaTime;
  if (pendingActivateCountdown <= 0) OnActivate();
}

void AbilityObjectActivator::OnActivate() {
  constexpr float kGroundHeight = 0.02f;
  GameObject* object = Obj();
  if (!object) return;
  if (stickOnGround) {
    // Only the height changes. The move comes before SetActive, so the object does not show up at
    // its old height first.
    const Vec3 position = object->GetTransform().Position();
    object->GetTransform().SetPosition({position.x, kGroundHeight, position.z});
  }
  object->SetActive(true);
  if (scaleOnActivation && activationScaler) activationScaler->StartTween();
  ActivatedEvent.Raise(object);
}

void AbilityObjectActivator::Deactivate() {
  // Cleared before Prepare can return, so a waiting activation is dropped even when there is no
  // object.
  pendingActivateCountdown = 0;
  if (!Prepare()) return;
  if (!scaleOnDeactivation || !deactivationScaler) return OnDeactivate();
  deactivationScaler->StartTween();
  // The object stays active while the tween plays; it is switched off and DeactivatedEvent goes
  // out only after the tween's duration.
  StartTimer(this, deactivationScaler->duration, [this] { OnDeactivate(); });
}

void AbilityObjectActivator::OnDeactivate() {
  GameObject* object = Obj();
  if (!object) return;
  object->SetActive(false);
  DeactivatedEvent.Raise(object);
}

REGISTER_TYPE(DisableIfNoInputAuthority);

void DisableIfNoInputAuthority::Spawned() {
  if (!HasInputAuthority()) GetGameObject().SetActive(false);
}

void DisableOnRotation::Describe(Type<DisableOnRotation>& type) { type.Extends<Component>().FIELD(maxAngleAllowed); }
REGISTER_TYPE(DisableOnRotation);

void DisableOnRotation::OnEnable() {
  constexpr float kSettleSeconds = 0.1f;
  // Turns made in the first tenth of a second, such as those from placing the object, become part
  // of the reference. Until it is taken, isInitialized keeps OnUpdate from comparing with a stale
  // rotation.
  StartTimer(this, kSettleSeconds, [this] {
    initialRotation = GetTransform().Rotation();
    isInitialized = true;
  });
}

void DisableOnRotation::OnUpdate() {
  if (isInitialized && Angle(initialRotation, GetTransform().Rotation()) > maxAngleAllowed) {
    GetGameObject().SetActive(false);
  }
}

void FixedRotation::Describe(Type<FixedRotation>& type) {
  type.Extends<Component>().FIELD(isLocal).FIELD(targetRotation);
}
REGISTER_TYPE(FixedRotation);

// Runs in both OnUpdate and OnLateUpdate, so a turn made between the two is overwritten within the
// same frame.
void FixedRotation::Apply() {
  isLocal ? GetTransform().SetLocalRotation(targetRotation) : GetTransform().SetRotation(targetRotation);
}

void ParticlesStopper::Describe(Type<ParticlesStopper>& type) {
  type.Extends<Component>().FIELD(delay).FIELD(particles);
}
REGISTER_TYPE(ParticlesStopper);

void ParticlesStopper::Setup_FindParticles() {
  const std::vector<ParticleSystem*> found = GetComponentsInChildren<ParticleSystem>(true);
  particles.assign(found.begin(), found.end());
}

void ParticlesStopper::OnLoaded() {
  if (particles.empty()) Setup_FindParticles();
}

Routine ParticlesStopper::StopLater() {
  co_await WaitSeconds(delay);
  for (const Ref<ParticleSystem>& system : particles) {
    // Tested after the wait, because a system may be gone by then; empty entries are passed over.
    if (system) system->Stop(false);
  }
}

REGISTER_TYPE(CharacterSelectionAnimController);

}  // namespace tovake
