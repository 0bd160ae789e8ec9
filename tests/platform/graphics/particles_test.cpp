/*
 * Follows particles and trails over simulated time, reading their lists directly or the batches
 * recorded for drawing. Particles appear only where a graphics device is present, so the tests
 * that expect them install the recording one before they add a system.
 */
#include "platform/graphics/particle_system.h"
#include "platform/graphics/trail_renderer.h"
#include "support/engine/recording_graphics.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

class Particles : public EngineTest {
 protected:
  ParticleSystem& Add(const std::string& settings) {
    return *app.Spawn("components: {ParticleSystem: {sprite: art/particles/dot, " + settings + "}}")
                .GetComponent<ParticleSystem>();
  }
};

TEST_F(Particles, NothingIsEmittedWithoutADevice) {
  ParticleSystem& system = Add("burst: 5, rate: 50");
  // Neither the burst, the rate nor a direct call gets past the missing device.
  system.Emit(3);
  app.RunFor(0.5);
  EXPECT_TRUE(system.Particles().empty());
}

TEST_F(Particles, EmitsForItsDurationAndAgainWhenReused) {
  RecordingGraphics::Install();
  ParticleSystem& system = Add("startDelay: 0.5, duration: 1, burst: 4, rate: 10, lifetime: 2, speed: [1, 2]");
  // A copy taken before anything is emitted. Its next number matches that of the app only if
  // neither life drew from the shared generator, though the range of speeds calls for random
  // values.
  Random untouched = app.random;
  for (int life = 0; life < 2; ++life) {
    app.RunFor(0.4);
    EXPECT_TRUE(system.Particles().empty());
    // This is 1.9 s into the life, past the end of emission at 0.5 + 1 = 1.5 s. The burst of 4 and
    // 10 more from the rate make 14, and with a lifetime of 2 s the oldest lasts until 2.5 s.
    app.RunFor(1.5);
    EXPECT_EQ(system.Particles().size(), 14u);
    EXPECT_FALSE(system.IsEmitting());
    system.GetGameObject().SetActive(false);
    system.GetGameObject().SetActive(true);
  }
  // Or peers that draw would come to differ from those that do not.
  EXPECT_EQ(app.random.Next(), untouched.Next());
}

TEST_F(Particles, OnlyWorldSpaceOnesStayBehindAndAllShareOneBatch) {
  auto& graphics = RecordingGraphics::Install();
  app.Spawn("components: {Camera: {}}");
  // With size 0 the four corners of a particle fall on its centre, so vertices 0 and 4 give the
  // positions of the two particles.
  ParticleSystem* systems[] = {&Add("burst: 1, size: 0"), &Add("burst: 1, size: 0, simulationSpace: World")};
  app.RunFrames(1);
  for (ParticleSystem* system : systems) system->GetTransform().SetPosition({5, 0, 0});

  const DrawList& list = graphics.Capture();
  ASSERT_EQ(list.batches.size(), 1u);
  ASSERT_EQ(list.batches[0].vertices.size(), 8u);
  EXPECT_EQ(list.batches[0].vertices[0].position.x, 5);
  EXPECT_EQ(list.batches[0].vertices[4].position.x, 0);
}

TEST_F(Particles, TrailReachesAsFarBackAsItsTime) {
  RecordingGraphics::Install();
  auto& trail = *app.Spawn("components: {TrailRenderer: {time: 0.5}}").GetComponent<TrailRenderer>();
  for (int frame = 1; frame <= 60; ++frame) {
    // Moves 1/6 of a unit a frame and ends at 10. Half a second is 30 frames, or 5 units, so the
    // oldest point should lie near 5.
    trail.GetTransform().SetPosition(kRight * (frame / 6.0f));
    app.RunFrames(1);
  }
  EXPECT_EQ(trail.points.front().x, 10);
  EXPECT_NEAR(trail.points.back().x, 5, 0.4f);
  trail.emitting = false;
  // Longer than the trail's time, so the last point has expired as well.
  app.RunFor(0.6);
  EXPECT_TRUE(trail.points.empty());
}

}  // namespace
}  // namespace tovake
