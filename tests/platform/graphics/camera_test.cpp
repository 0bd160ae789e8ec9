/*
 * Checks the conversions of a camera against figures worked out by hand, then runs a rig frame by
 * frame to see how the main camera follows a target.
 */
#include "platform/graphics/camera.h"

#include "platform/graphics/camera_rig.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using Cameras = EngineTest;

TEST_F(Cameras, ScreenAndWorldPointsConvertBothWays) {
  Camera& camera =
      *app.Spawn("{position: [3, 9, -4], rotation: [50, -45, 0], components: {Camera: {}}}").GetComponent<Camera>();
  // The rectangle is 800 by 600 about (500, 350). As it does not start at zero, a forgotten offset
  // would show.
  camera.SetPixelRect({{100, 50}, {900, 650}});
  const Transform& eye = camera.GetTransform();
  const Vec3 point = eye.Position() + eye.Forward() * 10.0f + eye.Right() * 2.0f + eye.Up();

  for (const bool orthographic : {false, true}) {
    camera.orthographic = orthographic;
    // Half the height, 300 pixels, covers 5 units in the orthographic view, so 60 pixels each. In
    // perspective, at depth 10, it covers 10 * tan(20°), about 3.64 units, so some 82 pixels each.
    const float pixelsPerUnit = 300 / (orthographic ? 5 : 10 * std::tan(20 * kDegToRad));
    const Vec3 screen = camera.WorldToScreenPoint(point);
    EXPECT_LT(Distance(screen, Vec3(500 + 2 * pixelsPerUnit, 350 + pixelsPerUnit, 10)), 0.01f);
    EXPECT_LT(Distance(camera.ScreenToWorldPoint(screen), point), 0.001f);
    const Ray ray = camera.ScreenPointToRay(screen);
    // The start of the ray is left open; it only has to pass through the point.
    EXPECT_LT(Distance(ray.GetPoint(Distance(ray.origin, point)), point), 0.001f);
  }
}

TEST_F(Cameras, RigJumpsToItsTargetThenTrailsItAndSettlesAfterAShake) {
  app.LoadScene(R"(
    children:
      Hero: {position: [4, 0, 0], components: {ImpulseSource: {}}}
      View: {components: {VirtualCamera: {follow: /Hero, distance: 10, fieldOfView: 25}}}
      Eye: {tag: MainCamera, components: {Camera: {}, CameraRig: {}}})");
  GameObject& hero = *FindObject("Hero");
  const Transform& eye = Camera::Main()->GetTransform();
  app.RunFrames(1);
  EXPECT_EQ(eye.Position(), Vec3(4, 0, -10));
  EXPECT_EQ(Camera::Main()->fieldOfView, 25);

  hero.GetTransform().SetPosition({8, 0, 0});
  app.RunFrames(2);
  // Two frames after a jump of 4 units the camera has set off but covered less than half the way.
  EXPECT_THAT(eye.Position().x, testing::AllOf(testing::Gt(4), testing::Lt(6)));

  hero.GetComponent<ImpulseSource>()->GenerateImpulseWithVelocity(kUp);
  app.RunFrames(1);
  EXPECT_GT(eye.Position().y, 0.1f);
  // Two seconds are enough for both the shake to die away and the trailing to end.
  app.RunFor(2);
  EXPECT_LT(Distance(eye.Position(), Vec3(8, 0, -10)), 0.001f);
}

}  // namespace
}  // namespace tovake
