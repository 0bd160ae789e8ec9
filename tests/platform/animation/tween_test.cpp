/*
 * Tweens move a plain number, an object's rotation or its scale while app time is run forward, and
 * the results are compared with values worked out by hand. Linear easing keeps those sums simple:
 * after a quarter of the time, a quarter of the way is done. Tolerances allow for the frame in
 * which a sample falls, while end values are compared exactly. Callbacks only raise a counter, so
 * a missing call and a repeated one both show.
 */
#include "platform/animation/tween.h"

#include "support/engine/test_app.h"

namespace tovake {
namespace {

class Tweens : public EngineTest {
 protected:
  // The tween reads and writes the fixture's number through these functions but belongs to the
  // object, so completing the object's tweens or destroying it reaches this one too.
  Tween To(float end, float seconds) {
    const auto get = [this] { return value; };
    return TweenProperty(object, get, [this](float next) { value = next; }, end, seconds).SetEase(Ease::Linear);
  }

  GameObject& object = GameObject::Create("Box");
  float value = 0;
  int completions = 0;
};

TEST(Eases, RunFromZeroToOneWithoutAJump) {
  for (const Ease ease : EnumValues<Ease>()) {
    float last = 0;
    for (int i = 1; i <= 2000; ++i) {
      const float now = ApplyEase(ease, static_cast<float>(i) / 2000);
      // The exchange compares each step with the one before and stores the new value in one go.
      // Starting from 0 also catches an ease that jumps at its very beginning. Values above 1 are
      // allowed on the way, as OutBack overshoots, but the last must be exactly 1.
      ASSERT_NEAR(std::exchange(last, now), now, 0.04f) << EnumName(ease) << " at " << i;
    }
    EXPECT_EQ(last, 1) << EnumName(ease);
  }
  // OutCubic is 1 - (1 - t)^3, so at one half it gives 1 - 0.125 = 0.875.
  EXPECT_FLOAT_EQ(ApplyEase(Ease::OutCubic, 0.5f), 0.875f);
  EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1);
}

TEST_F(Tweens, StartsFromTheValueFoundAfterItsDelayAndCompletesOnce) {
  const Tween tween = To(10, 1).SetDelay(0.5f).OnComplete([this] { ++completions; });
  // The number changes after the tween is made but before its delay is over. Half a second of
  // delay and half of the tween then lead from 6 to 8; a start read at creation would give 5.
  value = 6;
  app.RunFor(1);
  EXPECT_NEAR(value, 8, 0.1f);
  app.RunFor(1);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweens, EndsWithoutItsCallbackWhenKilledOrOrphaned) {
  // Three yoyo loops run 0 to 10, back to 0 and to 10 again, so completing them must end at 10; an
  // even number would end at 0. The next tween then starts from 10 and is orphaned halfway, at 5.
  To(10, 1).SetLoops(3, LoopType::Yoyo).OnComplete([this] { ++completions; });
  CompleteTweens(object);
  EXPECT_EQ(value, 10);

  To(0, 1).OnComplete([this] { ++completions; });
  app.RunFor(0.5);
  Destroy(object);
  app.RunFor(1);
  EXPECT_NEAR(value, 5, 0.3f);
  EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, OnlyUnscaledOnesRunWhileTimeStandsStill) {
  app.clock.timeScale = 0;
  To(10, 0.1f);
  // Even a delay of 0 does not run the call at once, so the counter is still 0 on the next line.
  // It runs in a later frame although the time scale is 0.
  DelayedCall(object, 0, [this] { ++completions; });
  EXPECT_EQ(completions, 0);
  app.RunFor(1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(completions, 1);
}

// Each part of the frame skips its tweens while none of them plays, so a tween must be found again once it plays.
TEST_F(Tweens, APausedOrMovedTweenGoesOnWhereItIsPlayedAgain) {
  // KeepAlive lets the handle be used after the end has been reached, which PlayBackwards below
  // depends on.
  const Tween tween = To(10, 1).SetUpdate(TweenUpdate::Late).KeepAlive();
  tween.Pause();
  app.RunFor(0.5);
  EXPECT_EQ(value, 0);
  tween.PlayForward();
  app.RunFor(0.25);
  EXPECT_NEAR(value, 2.5f, 0.2f);

  // Manual tweens ignore the frames and move only by the time handed to AdvanceManualTweens: 2.5
  // stays 2.5, then 0.25 seconds more make 5.
  tween.SetUpdate(TweenUpdate::Manual);
  app.RunFor(0.25);
  EXPECT_NEAR(value, 2.5f, 0.2f);
  AdvanceManualTweens(0.25f);
  EXPECT_NEAR(value, 5, 0.2f);

  tween.SetUpdate(TweenUpdate::Fixed);
  ASSERT_TRUE(app.RunUntil([&] { return !tween.IsPlaying(); }));
  EXPECT_EQ(value, 10);
  tween.PlayBackwards();
  app.RunFor(0.5);
  EXPECT_NEAR(value, 5, 0.3f);
}

// Ended tweens are swept out of the list, which closes up; those left must still play in their own update.
TEST_F(Tweens, PlayOnOnceThoseBeforeThemHaveEnded) {
  // This call is made first and ends first, so the late tween moves up in the list while it is
  // playing. It must then also survive a pause: 0.5 + 0.25 seconds played give 7.5.
  DelayedCall(object, 0.1f, [this] { ++completions; });
  const Tween late = To(10, 1).SetUpdate(TweenUpdate::Late).KeepAlive();
  app.RunFor(0.5);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(value, 5, 0.3f);
  late.Pause();
  app.RunFor(0.25);
  late.PlayForward();
  app.RunFor(0.25);
  EXPECT_NEAR(value, 7.5f, 0.3f);
}

TEST_F(Tweens, ASequenceLoopsItsWholeTimeLine) {
  // One pass lasts 3 seconds: a wait at 0, then 0 to 10, then 10 to 30, as the second tween starts
  // where the first ended. Samples at 0.5, 1.5 and 2.5 seconds give 0, 5 and 20. Six passes would
  // show a loop that loses a little time at each turn.
  const Sequence sequence = Sequence(object).AppendInterval(1).Append(To(10, 1)).Append(To(30, 1));
  sequence.SetLoops(Tween::kEndless);
  for (int pass = 0; pass < 6; ++pass) {
    app.RunFor(0.5);
    for (const float expected : {0.0f, 5.0f}) {
      EXPECT_NEAR(value, expected, 0.2f) << "pass " << pass;
      app.RunFor(1);
    }
    EXPECT_NEAR(value, 20, 0.4f) << "pass " << pass;
    app.RunFor(0.5);
  }
}

TEST_F(Tweens, RotationTakesTheShortWay) {
  // From 350 to 30 degrees the short way is 40 degrees through 0, with its middle at 10; the long
  // way would be at 190.
  object.GetTransform().SetLocalRotation(Euler(0, 350, 0));
  TweenLocalRotate(object.GetTransform(), {0, 30, 0}, 1).SetEase(Ease::Linear);
  app.RunFor(0.5);
  EXPECT_LT(Angle(object.GetTransform().LocalRotation(), Euler(0, 10, 0)), 1);
}

TEST_F(Tweens, AnAnimationFromDataPlaysBothWays) {
  // With isFrom the given value is the start and the object's own scale, 1, is the end, so playing
  // forward grows it from 0 to 1.
  auto& pop = *app.Spawn("components: {TweenAnimation: {value: 0, isFrom: true, duration: 0.2}}")
                   .GetComponent<TweenAnimation>();
  const Transform& transform = pop.GetTransform();
  pop.Rewind();
  EXPECT_EQ(transform.LocalScale(), Vec3(0));
  pop.PlayForward();
  ASSERT_TRUE(app.RunUntil([&] { return !pop.IsPlaying(); }));
  EXPECT_EQ(transform.LocalScale(), Vec3(1));
  pop.PlayBackwards();
  ASSERT_TRUE(app.RunUntil([&] { return !pop.IsPlaying(); }));
  EXPECT_EQ(transform.LocalScale(), Vec3(0));
}

}  // namespace
}  // namespace tovake
