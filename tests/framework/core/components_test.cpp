/*
 * Runs ready-made components and camera helpers for stretches of simulated time and compares where
 * they end up with values worked out by hand. Most tests spawn an object from scene text, advance
 * the clock and then read a transform, a material, a sprite or a call count. Several stop game
 * time first, to tell waits that follow the game clock from those that follow real time.
 */
#include "framework/core/components/event_invokers.h"
#include "framework/core/components/motion.h"
#include "framework/core/helpers/camera_helpers.h"
#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/images/sprite.h"
#include "platform/graphics/renderers.h"
#include "platform/graphics/screen.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using Components = EngineTest;

TEST_F(Components, ATimedInvokerKeepsItsCountAndCannotSpin) {
  const auto countOver = [&](const std::string& fields, double seconds) {
    // Spawned inactive so that the subscription is in place before the invoker starts; otherwise a
    // first call made on activation would be missed.
    GameObject& object = app.Spawn("{active: false, components: {TimedEventInvoker: {" + fields + "}}}");
    int count = 0;
    object.GetComponent<TimedEventInvoker>()->targetEvent.Subscribe(object, [&] { ++count; });
    object.SetActive(true);
    app.RunFor(seconds);
    // Stops the invoker so that it does not go on firing while later cases run the same clock.
    object.SetActive(false);
    return count;
  };
  EXPECT_EQ(countOver("", 1), 1);
  // Calls come at 0 and 1 second, so 1.5 seconds see two of the three. The first one does not wait
  // for an interval.
  EXPECT_EQ(countOver("invokeCount: 3, intervalRange: {min: 1, max: 1}", 1.5), 2);
  EXPECT_EQ(countOver("invokeCount: 3, intervalRange: {min: 1, max: 1}", 9), 3);
  EXPECT_EQ(countOver("startInvokeDelay: 2", 1), 0);
  // A count of -1 has no end. With no interval given, the invoker must still let a frame pass
  // between calls, which makes about 61 in a second instead of an endless loop within one frame.
  EXPECT_NEAR(countOver("invokeCount: -1", 1), 61, 1);
}

class Script : public Component {
 public:
  static void Describe(Type<Script>& type) { type.Extends<Component>().FIELD(sequence).METHOD(Say); }
  void Say(const std::string& word) { said += word; }

  EventListSequence sequence;
  std::string said;

 private:
  // The sequence starts as soon as the object is enabled, which for a spawned object is before the
  // test runs a frame.
  void OnEnable() override { StartRoutine(sequence.GetRoutine()); }
};
REGISTER_TYPE(Script);

TEST_F(Components, ASequenceWaitsInGameTimeOrRealTime) {
  const Script& script = *app.Spawn(R"(
components:
  Script:
    sequence:
      entries:
        - {waitSeconds: 0.5, waitInRealtime: true, action: [{call: Script.Say, with: a}]}
        - {waitSeconds: 0.5, action: [{call: Script.Say, with: b}]}
)")
                              .GetComponent<Script>();
  app.clock.timeScale = 0;
  // The first entry waits in real time and speaks. The second needs half a second of game time, so
  // it stays pending until the scale returns to 1.
  app.RunFor(2);
  EXPECT_EQ(script.said, "a");
  app.clock.timeScale = 1;
  app.RunFor(0.6);
  EXPECT_EQ(script.said, "ab");
}

TEST_F(Components, PlacementPinsAndStretchesToTheView) {
  // The aspect is 2 and the camera's half height 2.5, so the view is 10 units wide and 5 high,
  // centred on the origin.
  app.Get<Screen>().size = {1000, 500};
  app.LoadScene(R"(
children:
  Corner: {components: {ObjectPlacementController: {horizontalAlignment: Right, verticalAlignment: Top, margin: {right: 0.5}}}}
  Banner: {scale: [2, 1, 1], components: {ObjectPlacementController: {horizontalAlignment: Stretch}}}
  Camera: {tag: MainCamera, position: [0, 0, -10], components: {Camera: {orthographic: true, orthographicSize: 2.5}}}
)");
  app.RunFrames(1);
  // The right edge at 5 less the margin of 0.5 gives 4.5; the top edge is at 2.5.
  EXPECT_LT(Distance(FindObject("Corner")->GetTransform().Position(), Vec3(4.5f, 2.5f, 0)), 1e-3);
  // Stretching the width from 2 to 10 is a factor of 5, and the height takes the same factor to
  // keep the proportions.
  EXPECT_LT(Distance(FindObject("Banner")->GetTransform().LocalScale(), Vec3(10, 5, 1)), 1e-3);
  EXPECT_LT(
      Distance(PositionHelper::GetAnchorWorldPosition(*Camera::Main(), Anchor::LowerLeft, 1, 1), Vec3(-4, -1.5f, 0)),
      1e-3);
}

TEST_F(Components, AProjectionBlendEndsOnItsTarget) {
  Camera& camera = *app.Spawn("components: {Camera: {}}").GetComponent<Camera>();
  camera.StartRoutine(CameraProjectionSwitcher::SwitchOrthographic(camera, 5, 1));
  app.RunFor(0.5);
  // This element is 0 in a perspective matrix and 1 in an orthographic one. Half the time gives
  // 0.95, so the blend is eased, not linear.
  EXPECT_NEAR(camera.ProjectionMatrix()[3][3], 0.95f, 0.01f);
  app.RunFor(0.6);
  EXPECT_EQ(camera.ProjectionMatrix()[3][3], 1);
}

TEST_F(Components, MoversFollowTheirPaths) {
  const Transform& shuttle = app.Spawn("components: {AutoMoving: {duration: 2, yoyoDelay: 0.5}}").GetTransform();
  CurveMover& lob =
      *app.Spawn("components: {CurveMover: {curve: [[0, 0], [0.5, 1], [1, 0]], curveMultiplier: 2, curveDuration: 2}}")
           .GetComponent<CurveMover>();
  const Transform& pulse = app.Spawn("components: {AutoResize: {tweenEase: Linear, tweenDuration: 2}}").GetTransform();
  int arrivals = 0;
  lob.StartMove({4, 0, 0}, 0, [&] { ++arrivals; });

  app.RunFor(1);
  EXPECT_NEAR(shuttle.Position().z, 0.5f, 0.02f);
  // Halfway to x = 4 is 2, and the curve's peak of 1 times the multiplier gives a height of 2.
  EXPECT_LT(Distance(lob.GetTransform().Position(), Vec3(2, 2, 0)), 0.1f);
  app.RunFor(1.9);
  // The shuttle arrives at 2 seconds and is still there at 2.9: it rests for two delays of 0.5,
  // one second in all. Leaving at 3, it is a quarter of the way back at 3.5, hence 0.75 below.
  EXPECT_EQ(shuttle.Position().z, 1);
  EXPECT_EQ(arrivals, 1);
  app.RunFor(0.6);
  EXPECT_NEAR(shuttle.Position().z, 0.75f, 0.03f);
  EXPECT_NEAR(pulse.LocalScale().x, 0.25f, 0.03f);
}

TEST_F(Components, FrameAnimatorsLoopOrStop) {
  const auto frameAfter = [&](const std::string& loop) {
    const GameObject& object = app.Spawn(R"(
components:
  SpriteRenderer: {sprite: art/ui/icons/star}
  SimpleSpriteAnimator: {targetSpriteRenderer: ., frameRate: 10, frames: [art/ui/icons/coin, art/ui/icons/gem], loop: )" +
                                         loop + "}");
    // At 10 frames a second, 0.25 seconds make two steps from coin: looping goes to gem and back
    // to coin, while without a loop the last frame, gem, stays.
    app.RunFor(0.25);
    return object.GetComponent<SpriteRenderer>()->sprite->name;
  };
  EXPECT_EQ(frameAfter("true"), "coin");
  EXPECT_EQ(frameAfter("false"), "gem");
}

TEST_F(Components, AJointPicksTheAtlasFrame) {
  // The strip is four times as wide as it is high, which makes four square frames, each 0.25 of
  // the width.
  app.AddFile("strip.svg", R"(<svg width="512" height="128"></svg>)");
  const GameObject& object = app.Spawn(R"(
components:
  MeshRenderer: {mesh: {shapes: [quad 1 1]}, materials: [{mainTexture: strip}]}
  AnimatedTextureOffset: {jointController: Joint}
children:
  Joint: {scale: [2.5, 1, 1]}
)");
  app.RunFrames(1);
  const Material& shown = *object.GetComponent<Renderer>()->materials[0];
  EXPECT_EQ(shown.textureScale, Vec2(0.25f, 1));
  // A joint scale of 2.5 selects frame 2, which starts at 2 * 0.25 = 0.5.
  EXPECT_EQ(shown.textureOffset, Vec2(0.5f, 0));
}

TEST_F(Components, AClipPlaysInRealTimeWhileTheGameIsPaused) {
  app.AddFile("rise", "{type: AnimationClip, tracks: {Limb: {ease: Linear, position: {0: 0, 1: [0, 1, 0]}}}}");
  const GameObject& object = app.Spawn(R"(
components: {ClipPlayer: {clip: rise}, TimeScaleIgnoreAnimationController: {animationTarget: ., clip: rise}}
children: {Limb: {}}
)");
  app.clock.timeScale = 0;
  app.RunFor(0.5);
  // The track moves the limb by 1 over one second, so half a second of real time brings it to 0.5
  // although game time stands still.
  EXPECT_NEAR(object.GetTransform().GetChild(0).Position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace tovake
