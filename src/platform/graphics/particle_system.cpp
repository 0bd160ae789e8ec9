/*
 * Simulates sprites as particles on the CPU and adds them to a quad batch for drawing. OnPresent
 * drives Step, which ages and moves the living particles and then lets EmitFor decide how many to
 * add and where along the emitter's way; EmitAt builds each from DrawLaunch and the random
 * spreads. Play, Stop and Simulate steer this through the flags `emitting`, `paused` and
 * `burstDue`, for descendants too if asked. Positions are kept in the simulation's space, so
 * EmitAt and Draw must agree on which of them applies the emitter's transform.
 */
#include "platform/graphics/particle_system.h"

#include "platform/data/describe.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_device.h"

namespace tovake {

template <>
struct Codec<Spread> {
  // Borrows the reader of Vec2: [2, 5] gives a spread from 2 to 5.
  static void Read(Spread& spread, const Node& node, Reader& reader) {
    Vec2 ends;
    ReadValue(ends, node, reader);
    spread = {ends.x, ends.y};
  }
};

void ParticleSystem::Describe(Type<ParticleSystem>& type) {
  type.Extends<Renderer>().FIELD(duration).FIELD(startDelay).FIELD(looping).FIELD(playOnAwake);
  type.FIELD(simulationSpace).FIELD(scalingMode).FIELD(simulationSpeed).FIELD(useUnscaledTime);
  type.FIELD(useAutoRandomSeed).FIELD(maxParticles).FIELD(burst).FIELD(rate).FIELD(rateOverDistance);
  type.FIELD(shape).FIELD(radius).FIELD(fromEdge).FIELD(coneAngle).FIELD(boxSize).FIELD(offset);
  type.FIELD(lifetime).FIELD(speed).FIELD(size).FIELD(angle).FIELD(spin);
  type.FIELD(velocity).FIELD(gravity).FIELD(drag).FIELD(orbit);
  type.FIELD(sprite).FIELD(facing).FIELD(stretch).FIELD(additive);
  type.FIELD(color).FIELD(colorOverLife).FIELD(sizeOverLife).FIELD(alphaOverLife);
  type.METHOD(Restart).METHOD(StopEmitting).METHOD(Emit);
}
REGISTER_TYPE(ParticleSystem);

template <class Action>
void ParticleSystem::ForEach(bool withChildren, const Action& action) {
  action(*this);
  if (!withChildren) return;
  // A lambda cannot name itself, so it is handed itself as `self` to recurse.
  const auto visit = [&](const auto& self, const Transform& parent) -> void {
    for (const Transform* child : parent.Children()) {
      // Skips the whole branch: systems below an inactive object are not reached, even if they are
      // active themselves.
      if (!child->GetGameObject().IsActiveSelf()) continue;
      if (auto* system = child->GetComponent<ParticleSystem>()) action(*system);
      self(self, *child);
    }
  };
  visit(visit, GetTransform());
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& system) {
    // A paused system keeps its clock and its random sequence, so that playing after Simulate
    // carries on from there. Rewinding does not clear living particles.
    if (!system.emitting && !system.paused) system.Rewind();
    system.paused = false;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStop how) {
  ForEach(withChildren, [how](ParticleSystem& system) {
    // Living particles still move and age, since Step runs whether or not the system is emitting.
    // Clearing `paused` as well makes the next Play start from the beginning.
    system.emitting = system.paused = false;
    if (how == ParticleStop::StopEmittingAndClear) system.particles.clear();
  });
}

void ParticleSystem::Restart() {
  // Has to come before Play, which leaves a system that is still emitting where it is.
  Stop(true, ParticleStop::StopEmittingAndClear);
  Play();
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  constexpr float kStep = 1 / 60.0f;
  if (restart) Stop(withChildren, ParticleStop::StopEmittingAndClear);
  ForEach(withChildren, [&](ParticleSystem& system) {
    if (restart) system.Rewind();
    system.paused = true;
    if (!App().Find<GraphicsDevice>()) return;
    // Long spans are cut up so that moving and emitting come out much as they would frame by
    // frame: 0.04 seconds makes two steps of 1/60 and one of about 0.0067. `simulationSpeed` is
    // not applied here.
    for (float left = seconds; left > 0; left -= kStep) system.Step(std::min(left, kStep));
  });
}

void ParticleSystem::Emit(int count) {
  if (!App().Find<GraphicsDevice>()) return;
  for (int i = 0; i < count; ++i) EmitAt(GetTransform().Position());
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // Without children, because each system below has its own OnEnable and its own `playOnAwake`.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  Stop(false, ParticleStop::StopEmittingAndClear);
}

void ParticleSystem::OnPresent() {
  if (paused) return;
  Step(App().clock.Delta(useUnscaledTime ? TimeMode::Unscaled : TimeMode::Scaled) * simulationSpeed);
}

void ParticleSystem::Rewind() {
  // A new seed for each play, or the same one each time. With a fixed seed, the look of a play
  // depends on the number and order of the random draws below.
  random = Random(useAutoRandomSeed ? ++App().Get<Graphics>().lastEffectSeed : 0);
  time = -startDelay;
  owed = 0;
  emitting = burstDue = true;
  // Makes the next step forget `lastPosition`, or particles would be strewn from where the last
  // play ended to where this one begins.
  hasStepped = false;
}

// Moves first and emits last, so new particles are not aged in the step that creates them.
void ParticleSystem::Step(float seconds) {
  if (!particles.empty()) {
    // Exponential, so the loss does not depend on how time is cut up: with a drag of 2, one step
    // of 0.5 seconds keeps exp(-1), about 0.37, and so do two steps of 0.25.
    const float kept = std::exp(-drag * seconds);
    const Quat swing = AngleAxis(orbit * seconds, kUp);
    // Local particles already have the emitter at their origin; those in world space must be
    // turned about where it is now.
    const Vec3 axis = simulationSpace == SimulationSpace::World ? GetTransform().Position() : Vec3();
    for (Particle& particle : particles) {
      particle.remainingLifetime -= seconds;
      particle.velocity = particle.velocity * kept - kUp * (gravity * seconds);
      particle.position += particle.velocity * seconds;
      if (orbit != 0) particle.position = axis + swing * (particle.position - axis);
      particle.angle += particle.spin * seconds;
    }
    std::erase_if(particles, [](const Particle& particle) { return particle.remainingLifetime <= 0; });
  }
  if (emitting) EmitFor(seconds);
}

void ParticleSystem::EmitFor(float seconds) {
  const Vec3 to = GetTransform().Position();
  const Vec3 from = std::exchange(hasStepped, true) ? lastPosition : to;
  // Kept up to date during the start delay too, so that the way covered while waiting yields no
  // particles.
  lastPosition = to;
  time += seconds;
  if (time < 0) return;

  if (std::exchange(burstDue, false)) Emit(burst);
  // At a rate of 50 and steps of 1/60 second, the first step owes 0.83 and emits none; the second
  // owes 1.67, emits one and carries 0.67 over.
  owed += rate * seconds + rateOverDistance * Distance(from, to);
  const int count = static_cast<int>(std::min(owed, static_cast<float>(maxParticles)));
  // Drops the whole part even where the cap cut the count, so no backlog builds up: 500.5 owed
  // with a maximum of 200 emits 200 and keeps 0.5.
  owed -= std::floor(owed);
  // Spread along the way, so that a fast emitter leaves no clumps.
  for (int i = 1; i <= count; ++i) EmitAt(Lerp(from, to, static_cast<float>(i) / count));

  if (time < duration) return;
  // Back to 0 and not to -startDelay: the delay comes before the first loop only. If looping, the
  // burst falls due again in the next step.
  time = 0;
  emitting = burstDue = looping;
}

Ray ParticleSystem::DrawLaunch() {
  if (shape == EmitterShape::Box) {
    return {Vec3{random.Value() - 0.5f, random.Value() - 0.5f, random.Value() - 0.5f} * boxSize, kForward};
  }
  // Drawn for circles and cones as well, though they replace it. Moving it into a branch would
  // shift the random sequence, and so change plays with a fixed seed.
  Vec3 point = random.InsideUnitSphere();
  if (shape == EmitterShape::Hemisphere) point.y = std::abs(point.y);
  if (shape == EmitterShape::Circle || shape == EmitterShape::Cone) {
    const Vec2 flat = random.InsideUnitCircle();
    point = shape == EmitterShape::Circle ? Vec3(flat.x, 0, flat.y) : Vec3(flat, 0);
  }
  if (fromEdge) point = Normalized(point);
  // The heading comes from the point before `radius` is applied, so a radius of 0 still spreads.
  // With a cone angle of 45 the tangent is 1: a point on the rim flies 45 degrees off +z, one in
  // the centre straight ahead.
  const Vec3 heading = shape == EmitterShape::Cone ? kForward + point * std::tan(coneAngle * kDegToRad) : point;
  return {point * radius, Normalized(heading)};
}

void ParticleSystem::EmitAt(Vec3 origin) {
  // When full, new particles are dropped and the old ones live on.
  if (std::ssize(particles) >= maxParticles) return;
  const Ray launch = DrawLaunch();
  const Transform& transform = GetTransform();
  // Braced initialisers run in the order written, which fixes the order of the random draws.
  Particle particle{.position = launch.origin + offset,
                    .velocity = launch.direction * Pick(speed) + velocity,
                    .color = color,
                    .startSize = Pick(size),
                    .startLifetime = Pick(lifetime),
                    .angle = Pick(angle),
                    .spin = Pick(spin)};
  particle.remainingLifetime = particle.startLifetime;
  if (scalingMode == ParticleScalingMode::Shape) particle.position *= transform.WorldScale();
  // World particles get the emitter's transform once, at birth, and stay behind when it moves.
  // Local ones ignore `origin` and get the transform in Draw.
  if (simulationSpace == SimulationSpace::World) {
    particle.position = origin + transform.Rotation() * (particle.position * ParticleScale());
    particle.velocity = transform.Rotation() * (particle.velocity * ParticleScale());
  }
  particles.push_back(particle);
}

Vec3 ParticleSystem::ParticleScale() const {
  // EmitAt has already scaled the start position in this mode; size and speed stay unscaled.
  if (scalingMode == ParticleScalingMode::Shape) return Vec3(1);
  return scalingMode == ParticleScalingMode::Local ? GetTransform().LocalScale() : GetTransform().WorldScale();
}

bool ParticleSystem::Draw(DrawList& list) {
  if (particles.empty()) return false;
  const View& view = list.view;
  const Vec3 scale = ParticleScale();
  const Mat4 toWorld = simulationSpace == SimulationSpace::World
                           ? Mat4()
                           : ComposeMatrix(GetTransform().Position(), GetTransform().Rotation(), scale);
  QuadBatch& batch = list.Quads(sprite, sortingLayer);
  for (const Particle& particle : particles) {
    Vec3 right = facing == ParticleFacing::Ground ? kRight : view.right;
    Vec3 up = facing == ParticleFacing::Ground ? kForward : view.up;
    float radians = particle.angle * kDegToRad;
    if (facing == ParticleFacing::Velocity) {
      // The zero leaves out the translation, as this is a direction. The angle found replaces the
      // particle's own: a heading along `right` gives 90 degrees, which turns the sprite's top to
      // the right.
      const Vec3 heading = toWorld * Vec4(particle.velocity, 0);
      radians = std::atan2(Dot(heading, right), Dot(heading, up));
    }
    // Runs from 0 at birth towards 1: with 0.5 of 2 seconds left it is 0.75.
    const float age = 1 - particle.remainingLifetime / particle.startLifetime;
    const float half = particle.startSize * SampleEvenly(sizeOverLife, age, 1.0f) * scale.x / 2;
    const float cos = std::cos(radians) * half, sin = std::sin(radians) * half;
    Color tint = particle.color * SampleEvenly(colorOverLife, age, kWhite);
    tint.a *= SampleEvenly(alphaOverLife, age, 1.0f);
    Vec3 center = toWorld * Vec4(particle.position, 1);
    // Drawn nearer by its own radius, or the ground would cut a straight edge off it.
    if (facing != ParticleFacing::Ground) center += Normalized(view.position - center) * half;
    batch.Add(center, right * cos - up * sin, (up * cos + right * sin) * stretch, Premultiplied(tint, additive));
  }
  return true;
}

}  // namespace tovake
