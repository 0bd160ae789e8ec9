/*
 * Checks two visual effects on small objects spawned from text, without a match: how a spawned
 * flame wave is turned, and how particles are sent off over time.
 */
#include "platform/graphics/particle_system.h"
#include "support/engine/recording_graphics.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using KitEffects = EngineTest;

TEST_F(KitEffects, FlameWavesKeepTheirOwnTiltAndTakeTheEmittersHeading) {
  app.AddFile("templates/test_wave", "{tag: Wave, rotation: [20, 0, 0]}");
  app.Spawn(
      "{rotation: [45, 90, 0], components: {DragonGirlFlameVFXController: {dragonGirlFlame: templates/test_wave}}}");
  app.RunFor(7);
  const std::vector<GameObject*> waves = FindObjectsWithTag("Wave");
  ASSERT_EQ(waves.size(), 20);
  // The tilt of 20 is the wave's own and the heading of 90 is the emitter's; the emitter's tilt of
  // 45 must not come through.
  EXPECT_LT(Angle(waves.back()->GetTransform().Rotation(), Euler(20, 90, 0)), 0.1f);
}

TEST_F(KitEffects, ParticlesAreLaunchedOneByOne) {
  RecordingGraphics::Install();
  auto& system = *app.Spawn(
                         "components: {ParticleSystem: {sprite: art/particles/star}, ParticleObjectMove: {emitAmount: "
                         "5, durationBetweenEach: 0.2}}")
                      .GetComponent<ParticleSystem>();
  const auto launched = [&] {
    // A particle counts as launched once it moves toward -z.
    return std::ranges::count_if(system.Particles(), [](const Particle& p) { return p.velocity.z < 0; });
  };
  app.RunFor(0.5);
  // One leaves at once and one every 0.2 s, so 0, 0.2 and 0.4 make three. The last two follow at
  // 0.6 and 0.8.
  EXPECT_EQ(launched(), 3);
  app.RunFor(0.5);
  EXPECT_EQ(launched(), 5);
}

}  // namespace
}  // namespace tovake
