#include "framework/core/visuals/particle_controls.h"

#include "platform/data/describe.h"

namespace tovake {

void AutoDestroyParticleSystem::Describe(Type<AutoDestroyParticleSystem>& type) {
  type.Extends<Component>().OPTIONAL(targetParticleSystem);
}
REGISTER_TYPE(AutoDestroyParticleSystem);

void AutoDestroyParticleSystem::OnCreate() {
  if (!targetParticleSystem) targetParticleSystem = GetComponent<ParticleSystem>();
  StartTimer(this, targetParticleSystem->duration, [this] { Destroy(GetGameObject()); });
}

void ChildrenParticleSystemPropertyChanger::Describe(Type<ChildrenParticleSystemPropertyChanger>& type) {
  type.Extends<Component>().FIELD(targetProperty).METHOD(ChangeProperty).METHOD(ChangeParticleSystemProperty);
}
REGISTER_TYPE(ChildrenParticleSystemPropertyChanger);

template <class Class, class T>
int ChildrenParticleSystemPropertyChanger::Copy(T Class::* setting) {
  const Ref<ParticleSystem> reference = GetComponent<ParticleSystem>();
  const T wanted = (*reference).*setting;
  int changed = 0;
  for (ParticleSystem* system : GetAllParticlesInChild()) changed += std::exchange(system->*setting, wanted) != wanted;
  return changed;
}

int ChildrenParticleSystemPropertyChanger::CopyProperty(ParticleProperty type) {
  switch (type) {
    case ParticleProperty::None: break;
    case ParticleProperty::Looping: return Copy(&ParticleSystem::looping);
    case ParticleProperty::SimulationSpace: return Copy(&ParticleSystem::simulationSpace);
    case ParticleProperty::SimulationSpeed: return Copy(&ParticleSystem::simulationSpeed);
    case ParticleProperty::DeltaTime: return Copy(&ParticleSystem::useUnscaledTime);
    case ParticleProperty::ScalingMode: return Copy(&ParticleSystem::scalingMode);
    case ParticleProperty::PlayOnAwake: return Copy(&ParticleSystem::playOnAwake);
    case ParticleProperty::SortingLayerId: return Copy(&ParticleSystem::sortingLayer);
  }
  return 0;
}

void ChildrenParticleSystemPropertyChanger::ChangeParticleSystemProperty(ParticleProperty type) {
  LogInfo("{} particle systems updated.", CopyProperty(type));
}

void ResetParticleSystemOnEnable::Describe(Type<ResetParticleSystemOnEnable>& type) {
  type.Extends<Component>().FIELD(target);
}
REGISTER_TYPE(ResetParticleSystemOnEnable);

void UnscaledTimeParticleSystemSimulator::Describe(Type<UnscaledTimeParticleSystemSimulator>& type) {
  type.Extends<Component>().FIELD(target);
}
REGISTER_TYPE(UnscaledTimeParticleSystemSimulator);

void ParticleSystemReverseSimulationSuperSimple::Describe(Type<ParticleSystemReverseSimulationSuperSimple>& type) {
  type.Extends<Component>().FIELD(startTime).FIELD(simulationSpeedScale).METHOD(Initialize);
}
REGISTER_TYPE(ParticleSystemReverseSimulationSuperSimple);

void ParticleSystemReverseSimulationSuperSimple::Initialize() {
  const std::vector<ParticleSystem*> found = GetComponentsInChildren<ParticleSystem>();
  particleSystems.assign(found.begin(), found.end());
  simulationTimes.assign(found.size(), 0);
}

void ParticleSystemReverseSimulationSuperSimple::OnEnable() {
  if (particleSystems.empty()) Initialize();
  std::ranges::fill(simulationTimes, 0);
  particleSystems.at(0)->Simulate(startTime, true, false);
}

void ParticleSystemReverseSimulationSuperSimple::OnUpdate() {
  for (size_t i = 0; i < particleSystems.size(); ++i) {
    ParticleSystem& system = *particleSystems[i];
    const float frameTime = App().clock.Delta(system.useUnscaledTime ? TimeMode::Unscaled : TimeMode::Scaled);
    simulationTimes[i] -= frameTime * system.simulationSpeed * simulationSpeedScale;
    const float time = startTime + simulationTimes[i];

    const bool usedAutoSeed = std::exchange(system.useAutoRandomSeed, false);
    system.Simulate(time, false);
    system.useAutoRandomSeed = usedAutoSeed;
    if (time < 0) system.Stop(false, ParticleStop::StopEmittingAndClear);
  }
}

void VfxGraphPlayRateSetter::Describe(Type<VfxGraphPlayRateSetter>& type) {
  type.Extends<Component>().OPTIONAL(vfx).FIELD(playRate);
}
REGISTER_TYPE(VfxGraphPlayRateSetter);

void VfxGraphPlayRateSetter::OnCreate() {
  if (!vfx) return;
  for (ParticleSystem* system : vfx->GetComponentsInChildren<ParticleSystem>(true)) system->simulationSpeed = playRate;
}

void ClearTrailOnEnable::Describe(Type<ClearTrailOnEnable>& type) {
  type.Extends<Component>().OPTIONAL(trail).FIELD(delayClearTrail);
}
REGISTER_TYPE(ClearTrailOnEnable);

void ClearTrailOnEnable::OnEnable() {
  if (!trail) trail = GetComponent<TrailRenderer>();
  if (!trail) return;
  if (delayClearTrail) {
    StartRoutine(ClearNextFrame());
  } else {
    trail->Clear();
  }
}

Routine ClearTrailOnEnable::ClearNextFrame() {
  co_await NextFrame();
  if (trail) trail->Clear();
}

void TrailStopEmit::Describe(Type<TrailStopEmit>& type) { type.Extends<Component>().FIELD(trail).FIELD(delay); }
REGISTER_TYPE(TrailStopEmit);

void TrailStopEmit::OnEnable() {
  timer = StartTimer(this, delay, [this] { SetEmitting(false); });
}

void TrailStopEmit::OnDisable() {
  timer.Cancel();
  SetEmitting(true);
}

void TrailStopEmit::SetEmitting(bool emitting) {
  if (trail) trail->emitting = emitting;
}

}  // namespace tovake
