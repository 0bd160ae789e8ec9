/*
 * Runs two timed effects as routines that wait between steps: one spawns flames from the pool, the
 * other releases particles that it emitted together. Both start when their object is created and
 * can be started again through their methods.
 */
#include "combat/abilities/kits/kit_effects.h"

#include "framework/core/pooling/object_pool.h"
#include "platform/data/describe.h"
#include "platform/graphics/particle_system.h"

namespace tovake {

void DragonGirlFlameVFXController::Describe(Type<DragonGirlFlameVFXController>& type) {
  type.Extends<Component>().FIELD(dragonGirlFlame).FIELD(duration).FIELD(durationBetweenEachWave).METHOD(PlayParticles);
}
REGISTER_TYPE(DragonGirlFlameVFXController);

Routine DragonGirlFlameVFXController::SpawnWaves() {
  // The defaults give 20 waves, at 0 to 4.75 seconds. The interval must be above 0 for the timer
  // to reach the duration.
  for (float timer = 0; timer < duration; timer += durationBetweenEachWave) {
    Vec3 angles = EulerAngles(dragonGirlFlame->GetTransform().LocalRotation());
    // Only the heading comes from this object; the other angles are the flame's own. It is read
    // per wave, so turning the object turns later waves.
    angles.y = EulerAngles(GetTransform().Rotation()).y;
    ObjectPool::Spawn(dragonGirlFlame, GetTransform().Position(), Euler(angles));
    co_await WaitSeconds(durationBetweenEachWave);
  }
}

void ParticleObjectMove::Describe(Type<ParticleObjectMove>& type) {
  type.Extends<Component>().FIELD(emitAmount).FIELD(durationBetweenEach).METHOD(ObjectMove);
}
REGISTER_TYPE(ParticleObjectMove);
REGISTER_TYPE(ParticleObjectMoveController);

Routine ParticleObjectMove::Launch() {
  constexpr float kShortestLife = 2;
  constexpr float kLaunchedSize = 1.8f;
  constexpr Vec3 kLaunchVelocity{0, 0, -10};

  const Ref<ParticleSystem> ps = GetComponent<ParticleSystem>();
  ps->Emit(emitAmount);
  float lifetime = kShortestLife;
  for (Particle& particle : ps->Particles()) {
    // Size 0 both hides a particle and marks it as not yet launched, which the search below relies
    // on.
    particle.startSize = 0;
    particle.startLifetime = particle.remainingLifetime = lifetime;
    // By default the lifetimes run from 2 seconds through 2.05 up to 6.95 for the 100th particle.
    lifetime += durationBetweenEach;
  }

  // Particles die meanwhile, so the next one is looked for each time.
  for (;;) {
    std::vector<Particle>& particles = ps->Particles();
    const auto next =
        std::find_if(particles.rbegin(), particles.rend(), [](const Particle& p) { return p.startSize == 0; });
    if (next == particles.rend()) co_return;
    next->startSize = kLaunchedSize;
    next->velocity = kLaunchVelocity;
    co_await WaitSeconds(durationBetweenEach);
  }
}

}  // namespace tovake
