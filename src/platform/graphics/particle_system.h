#pragma once

#include <vector>

#include "platform/graphics/renderers.h"

namespace tovake {

NAMED_ENUM(SimulationSpace, Local, World);
// Which scale applies: that of all ancestors, the object's own, or that of all ancestors to the emitter alone.
NAMED_ENUM(ParticleScalingMode, Hierarchy, Local, Shape);
// Where particles start, and which way they fly. A circle lies on the ground; a cone and a box send them along +z.
NAMED_ENUM(EmitterShape, Sphere, Hemisphere, Circle, Cone, Box);
NAMED_ENUM(ParticleFacing, Camera, Ground, Velocity);
enum class ParticleStop { StopEmitting, StopEmittingAndClear };

// A number drawn anew for each particle. In data: one number, or [min, max].
struct Spread {
  float min = 0;
  float max = min;
};

struct Particle {
  Vec3 position;
  Vec3 velocity;
  Color color = kWhite;
  float startSize = 1;
  float startLifetime = 1;
  float remainingLifetime = 1;
  float angle = 0;
  float spin = 0;
};

// Emits and moves sprites. Where there is no device it emits nothing. "Children" are the systems on active descendants.
class ParticleSystem : public Renderer {
 public:
  static void Describe(Type<ParticleSystem>& type);

  // Goes on after Simulate; otherwise starts emitting from the beginning, unless it is emitting already.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStop how = ParticleStop::StopEmitting);
  void StopEmitting() { Stop(); }
  // Clears it and plays it from the beginning, with its children.
  void Restart();
  // Moves it on by `seconds` at once and leaves it paused.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);
  void Emit(int count);

  bool IsEmitting() const { return emitting; }
  // The live ones, oldest first, in the simulation's space. They may be changed.
  std::vector<Particle>& Particles() { return particles; }
  bool Draw(DrawList& list) override;

  float duration = 1;
  float startDelay = 0;
  bool looping = false;
  bool playOnAwake = true;  // whenever it is enabled
  SimulationSpace simulationSpace = SimulationSpace::Local;
  ParticleScalingMode scalingMode = ParticleScalingMode::Hierarchy;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  bool useAutoRandomSeed = true;  // else every play is the same
  int maxParticles = 200;

  int burst = 0;               // at the start of each loop
  float rate = 0;              // per second
  float rateOverDistance = 0;  // per unit moved
  EmitterShape shape = EmitterShape::Sphere;
  float radius = 0;
  bool fromEdge = false;
  float coneAngle = 20;
  Vec3 boxSize{1};
  Vec3 offset;

  Spread lifetime{1};
  Spread speed;
  Spread size{1};
  Spread angle;
  Spread spin;
  Vec3 velocity;  // added to each particle's own
  float gravity = 0;
  float drag = 0;
  float orbit = 0;  // degrees per second about the emitter's y axis

  Ref<Sprite> sprite;
  ParticleFacing facing = ParticleFacing::Camera;
  float stretch = 1;  // height over width
  float additive = 0;
  Color color = kWhite;
  // Factors spaced evenly over a particle's life.
  std::vector<Color> colorOverLife;
  std::vector<float> sizeOverLife;
  std::vector<float> alphaOverLife;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnPresent() override;

  template <class Action>
  void ForEach(bool withChildren, const Action& action);
  void Rewind();
  void Step(float seconds);
  void EmitFor(float seconds);
  void EmitAt(Vec3 origin);
  Ray DrawLaunch();
  float Pick(Spread spread) { return random.Range(spread.min, spread.max); }
  Vec3 ParticleScale() const;

  std::vector<Particle> particles;
  Random random;
  Vec3 lastPosition;
  float time = 0;  // negative during the start delay
  float owed = 0;  // the fraction of a particle not emitted yet
  bool emitting = false;
  bool paused = false;
  bool burstDue = false;
  bool hasStepped = false;
};

// The value at `t`, from 0 to 1, among evenly spaced ones.
template <class T>
T SampleEvenly(const std::vector<T>& values, float t, T whenEmpty) {
  if (values.size() < 2) return values.empty() ? whenEmpty : values[0];
  const float place = Clamp01(t) * static_cast<float>(values.size() - 1);
  const size_t before = std::min(static_cast<size_t>(place), values.size() - 2);
  return LerpUnclamped(values[before], values[before + 1], place - static_cast<float>(before));
}

}  // namespace tovake
