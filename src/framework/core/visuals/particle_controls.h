// Components that steer particle systems and trails.
#pragma once

#include <vector>

#include "platform/graphics/particle_system.h"
#include "platform/graphics/trail_renderer.h"
#include "platform/scene/timers.h"

namespace tovake {

// Destroys its object once the system's duration has passed.
class AutoDestroyParticleSystem : public Component {
 public:
  static void Describe(Type<AutoDestroyParticleSystem>& type);

  Ref<ParticleSystem> targetParticleSystem;

 private:
  void OnCreate() override;
};

// Copies one setting from its object's system to those on the active objects below.
class ChildrenParticleSystemPropertyChanger : public Component {
 public:
  NAMED_MEMBER_ENUM(ParticleProperty, None, Looping, SimulationSpace, SimulationSpeed, DeltaTime, ScalingMode,
                    PlayOnAwake, SortingLayerId);

  static void Describe(Type<ChildrenParticleSystemPropertyChanger>& type);

  void ChangeProperty() { ChangeParticleSystemProperty(targetProperty); }
  void ChangeParticleSystemProperty(ParticleProperty type);
  std::vector<ParticleSystem*> GetAllParticlesInChild() const { return GetComponentsInChildren<ParticleSystem>(); }

  ParticleProperty targetProperty = ParticleProperty::None;

 private:
  // Gives the number of systems that differed.
  int CopyProperty(ParticleProperty type);
  template <class Class, class T>
  int Copy(T Class::* setting);
};

class ResetParticleSystemOnEnable : public Component {
 public:
  static void Describe(Type<ResetParticleSystemOnEnable>& type);

  Ref<ParticleSystem> target;

 private:
  void OnEnable() override { target->Restart(); }
};

// Keeps a system running while the game is paused.
class UnscaledTimeParticleSystemSimulator : public Component {
 public:
  static void Describe(Type<UnscaledTimeParticleSystemSimulator>& type);

  Ref<ParticleSystem> target;

 private:
  void OnUpdate() override { target->Simulate(App().clock.unscaledDeltaTime, true, false); }
};

// Shows an effect running backwards from `startTime`, by playing it anew up to an ever earlier time each frame.
class ParticleSystemReverseSimulationSuperSimple : public Component {
 public:
  static void Describe(Type<ParticleSystemReverseSimulationSuperSimple>& type);

  void Initialize();

  float startTime = 2;
  float simulationSpeedScale = 1;

 private:
  void OnEnable() override;
  void OnUpdate() override;

  std::vector<Ref<ParticleSystem>> particleSystems;
  std::vector<float> simulationTimes;  // at most 0: how far each has been wound back
};

// Sets the speed of a whole effect: a system and those below it.
class VfxGraphPlayRateSetter : public Component {
 public:
  static void Describe(Type<VfxGraphPlayRateSetter>& type);

  Ref<ParticleSystem> vfx;
  float playRate = 1;

 private:
  void OnCreate() override;
};

// Keeps a pooled object from drawing a trail from where its last life ended.
class ClearTrailOnEnable : public Component {
 public:
  static void Describe(Type<ClearTrailOnEnable>& type);

  Ref<TrailRenderer> trail;
  bool delayClearTrail = false;

 private:
  void OnEnable() override;
  Routine ClearNextFrame();
};

// Lets a trail emit for only the first `delay` seconds after each enabling.
class TrailStopEmit : public Component {
 public:
  static void Describe(Type<TrailStopEmit>& type);

  Ref<TrailRenderer> trail;
  float delay = 1;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void SetEmitting(bool emitting);

  TimerHandle timer;
};

}  // namespace tovake
