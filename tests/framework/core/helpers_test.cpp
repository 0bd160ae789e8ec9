/*
 * Pins down the edge cases of the general helpers: ranges that wrap round, throws with no
 * solution, picks from lists that are too short, text that does not fit, dates in the future and
 * waits of no length. Most tests call plain functions and compare the results with small tables or
 * literals. The waits and the scene tree also need the engine to run frames, because their effect
 * depends on when it happens.
 */
#include "framework/core/helpers/collections.h"
#include "framework/core/helpers/dates.h"
#include "framework/core/helpers/file_helpers.h"
#include "framework/core/helpers/math_helpers.h"
#include "framework/core/helpers/ranges.h"
#include "framework/core/helpers/routines.h"
#include "framework/core/helpers/string_helpers.h"
#include "framework/core/helpers/trajectories.h"
#include "framework/core/helpers/transform_helpers.h"
#include "platform/files/files.h"
#include "platform/text/utf8.h"
#include "support/engine/test_app.h"
#include "support/temporary_folder.h"

namespace tovake {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using Helpers = EngineTest;

TEST_F(Helpers, WrappingAndMapping) {
  using namespace MathHelper;
  // A wrapped range leaves out its upper end, so 360 becomes 0. WrapLerp takes the short way over
  // the seam: from 10 to 350 is 20 backwards, three quarters of that is 15, which ends at 355.
  // InverseLerpAngle falls from 1 back to 0 over the arc outside the range: 180 is 90 into the
  // remaining 270, giving 2/3. IsAngleBetween gives 0 for an angle inside. Map does not clamp, and
  // an empty source range yields 1 instead of dividing by zero.
  const std::pair<float, float> cases[] = {
      {Wrap(370.0f, 0.0f, 360.0f), 10},
      {Wrap(-10.0f, 0.0f, 360.0f), 350},
      {Wrap(360.0f, 0.0f, 360.0f), 0},
      {Wrap(-1, 0, 3), 2},
      {WrapLerp(350, 10, 0, 360, 0.5f), 0},
      {WrapLerp(10, 350, 0, 360, 0.75f), 355},
      {WrapLerp(10, 20, 0, 360, 2), 20},
      {GetWrapDistance(350, 10, 0, 360), 20},
      {InverseLerpAngle(0, 90, 45), 0.5f},
      {InverseLerpAngle(0, 90, 180), 2 / 3.0f},
      {InverseLerpAngle(0, 90, 270), 1 / 3.0f},
      {IsAngleBetween(45, 0, 90), 0},
      {IsAngleBetween(200, 0, 90), 1},
      {Map(15, 0, 10, 0, 100), 150},
      {Map(5, 5, 5, 0, 1), 1},
  };
  for (const auto& [actual, expected] : cases) EXPECT_NEAR(actual, expected, 1e-4);
}

TEST_F(Helpers, ScreenAndWorldDirectionsAreInverses) {
  using namespace Vector3Helper;
  // With the view turned by 90 degrees, pushing the stick up means going right in the world.
  EXPECT_LT(Distance(GetWorldDirectionFromScreenDirection({0, 1}, 90), kRight), 1e-5);
  for (const float yaw : {-45.0f, 0.0f, 135.0f}) {
    for (const Vec2 stick : {Vec2(1, 0), Vec2(-0.6f, 0.8f), Vec2(0.6f, -0.8f)}) {
      const Vec3 world = GetWorldDirectionFromScreenDirection(stick, yaw);
      EXPECT_LT(Distance(GetScreenDirectionFromWorldDirectionUpwardAngle(world, yaw), stick), 1e-4);
    }
  }
  // The distance is exactly 5, and the limit itself does not count as within.
  EXPECT_FALSE(IsWithinDistanceIgnoreY({}, {3, 0, 4}, 5));
  EXPECT_TRUE(IsWithinDistanceIgnoreY({}, {3, 99, 3.9f}, 5));
}

TEST_F(Helpers, AThrowLandsOnItsTargetOrHasNoSolution) {
  using namespace ProjectileTrajectoryHelper;
  const Vec3 from(1, 0, 1), to(4, 1, 5);
  for (const Vec3 velocity : {CalculateProjectileVelocityWithAngle(50, from, to, 10),
                              CalculateProjectileVelocityWithSpeed(12, from, to, 10)}) {
    // Nothing slows the throw sideways, so covering the 3 units in x takes 3 / velocity.x; at that
    // moment the height must fit as well.
    EXPECT_LT(Distance(CalculateProjectilePositionAtTime(3 / velocity.x, from, velocity, 10), to), 1e-3);
  }
  // At speed 5 and gravity 10 a throw carries at most 25 / 10 = 2.5 units on level ground, and the
  // target is 5 away and higher.
  EXPECT_FALSE(CalculateFiringAngleInDegree(5, from, to, 10));
  // A flat throw drops at once, so no speed reaches a target at the same height.
  EXPECT_FALSE(CalculateProjectileSpeed(0, {}, {5, 0, 0}, 10));
}

TEST_F(Helpers, RandomPicks) {
  const std::vector<int> list{1, 2, 3};
  // Asking for more than there is gives the whole list, here from last to first, with no chance
  // involved.
  EXPECT_THAT(IListExtension::ChooseSet(list, 5), ElementsAre(3, 2, 1));
  EXPECT_THAT(ListExtension::GetRandomElements(list, 9), UnorderedElementsAre(1, 2, 3));
  EXPECT_THAT(ListExtension::GetRandomElementsSeeded(list, 3, 7), UnorderedElementsAre(1, 2, 3));
  EXPECT_EQ(ListExtension::GetRandomElementsSeeded(list, 2, 7), ListExtension::GetRandomElementsSeeded(list, 2, 7));
  EXPECT_THAT(RandomHelper::GetRandomArrayIndexes(5, 3), UnorderedElementsAre(0, 1, 2));
  // An entry of weight 0 must never be drawn; a hundred draws make a slip likely to show.
  for (int i = 0; i < 100; ++i) EXPECT_NE(RandomHelper::ChooseProbability({1, 0, 3}), 1);
  // Announced before the call that logs it. The pick from an empty list then gives a default
  // value, 0 for int.
  app.ExpectError("The list is empty");
  EXPECT_EQ(IListExtension::RandomOne(std::vector<int>()), 0);
}

TEST_F(Helpers, SortingIsStableBothWays) {
  const auto tens = [](int n) { return n / 10; };
  // Descending by tens, yet 21 stays before 22 and 12 before 11, as they came in.
  EXPECT_THAT(LinqExtensions::SortBy<int>({12, 21, 11, 22}, tens, -1), ElementsAre(21, 22, 12, 11));
  // A direction of 0 is refused even for an empty list, where nothing would be sorted.
  EXPECT_THROW(LinqExtensions::SortBy<int>({}, tens, 0), std::invalid_argument);
  int keysTaken = 0;
  const auto countedTens = [&](int n) { return ++keysTaken, n / 10; };
  // 12 and 11 share the lowest key, 1, and the earlier one wins.
  EXPECT_EQ(ListExtension::GetMinEntry<int>({21, 12, 11}, countedTens), 12);
  EXPECT_EQ(keysTaken, 3 + 2);  // every element for the minimum, then 21 and 12 while searching
  EXPECT_EQ(ListExtension::GetMinEntry<int>({}, countedTens), 0);
  EXPECT_EQ(StringHelper::Implode({"a", std::nullopt, "b"}, ","), "a,,b");
}

TEST_F(Helpers, Versions) {
  // Parts compare as numbers, so 10 beats 9, and missing parts count as 0. A part that is not a
  // plain number is skipped, so 1.2b.3 reads as 1.3.
  const std::tuple<const char*, const char*, int> cases[] = {{"1.2.3", "1.2", 1},  {"1.0", "1.0.0", 0},
                                                             {"1.10", "1.9", 1},   {"0.9", "1", -1},
                                                             {"1.2b.3", "1.3", 0}, {"", "0.0", 0}};
  for (const auto& [a, b, order] : cases) EXPECT_EQ(VersionUtility::CompareVersion(a, b), order) << a << " " << b;
}

TEST_F(Helpers, WordWrap) {
  // The long word has 7 letters but 14 bytes; it is cut after 5 letters, never inside one. The
  // empty line is kept.
  EXPECT_EQ(StringHelper::WrapWord("four five\n\nåäöåäöå", 5), "four\nfive\n\nåäöåä\nöå\n");

  const auto wrap = [](const char* text, float width, int lines = INT_MAX) {
    // Each character measures 1, so the widths below can be read as character counts.
    const auto measure = [](std::string_view piece) { return static_cast<float>(CountCodePoints(piece)); };
    return StringHelper::WrapMeasured(measure, text, width, lines, true);
  };
  EXPECT_EQ(wrap("one two three", 8), "one two \nthree");
  EXPECT_EQ(wrap("abcdefghij", 4), "abcd\nefgh\nij");
  // The dots count towards the width: six characters and three dots fill the 9.
  EXPECT_EQ(wrap("one two three", 9, 1), "one tw...");
  // Nothing fits in half a character, yet each line still takes one, or the wrapping would never
  // get on.
  EXPECT_EQ(wrap("abc", 0.5f), "a\nb\nc");
}

TEST_F(Helpers, Dates) {
  const DateTime now = *DateTime::FromIso8601("2026-03-01T18:00:00.25+01:00");
  // 18:00 at an offset of one hour is 17:00 in UTC, and the fraction .25 gives the last 250
  // milliseconds.
  EXPECT_EQ(now.unixMilliseconds, 1772384400250);
  EXPECT_EQ(DateTime::FromIso8601(now.ToIso8601()), now);
  EXPECT_FALSE(DateTime::FromIso8601("2026-03-01T18:00:00 or so"));

  const auto pretty = [&](int64_t age) {
    return DateTimeHelper::GetPrettyDate({now.unixMilliseconds - age * 1000}, now);
  };
  // Ages are in seconds, and a negative one lies in the future: five hours ahead still reads as
  // just now. Minutes and hours round down, but weeks round up, so 8 days make 2 weeks.
  const std::pair<int, const char*> cases[] = {
      {-18000, "Just now"}, {119, "1 minute ago"},     {3599, "59 minutes ago"},  {86399, "23 hours ago"},
      {86400, "Yesterday"}, {6 * 86400, "6 days ago"}, {8 * 86400, "2 weeks ago"}};
  for (const auto& [age, text] : cases) EXPECT_EQ(pretty(age), text);
  // Two days ahead is too far for a phrase, so there is no result.
  EXPECT_FALSE(pretty(-2 * 86400));
}

TEST_F(Helpers, WaitsLoseNoFrameWhenThereIsNothingToWaitFor) {
  Component& host = app.Spawn("{}").GetTransform();
  const auto framesOf = [&](Routine routine) {
    const RoutineHandle handle = host.StartRoutine(std::move(routine));
    int frames = 0;
    // The limit of 99 ends a wait that never finishes. A frame of 0.0625 is exact in binary, so
    // 0.25 seconds take 4 frames with no rounding error.
    for (; handle.IsRunning() && frames < 99; ++frames) app.RunFrame(0.0625);
    return frames;
  };
  // The routine finishes while it is being started, before a frame is run.
  EXPECT_EQ(framesOf(YieldHelper::WaitForSeconds(0)), 0);
  EXPECT_EQ(framesOf(YieldHelper::WaitUntil([] { return true; })), 0);
  EXPECT_EQ(framesOf(YieldHelper::WaitForSeconds(0.25f)), 4);
  // The condition never turns false, so the time limit ends the wait after 0.5 / 0.0625 = 8
  // frames.
  EXPECT_EQ(framesOf(YieldHelper::WaitWhileSafe([] { return true; }, 0.5f)), 8);
  app.clock.timeScale = 0;
  EXPECT_EQ(framesOf(YieldHelper::WaitForSeconds(0.25f, true)), 4);
  EXPECT_EQ(framesOf(YieldHelper::WaitForSeconds(0.25f)), 99);
}

TEST_F(Helpers, LayersAndChildren) {
  // The unknown name adds nothing to the mask, and the text comes back in the helper's own order,
  // not the order given here.
  const LayerMask mask = LayerHelper::LayerNamesToMask({"Obstacle", "Unknown", "Ground", "UI"});
  EXPECT_EQ(LayerHelper::MaskToString(LayerHelper::RemoveFromMask(mask, {"UI"})), "Ground, Obstacle");

  GameObject& root = app.Spawn("children: {A: {children: {B: {}}}, C: {}}");
  LayerHelper::SetLayerRecursively(root, mask);
  // An object has one layer, so a mask of several comes down to one, here Ground; it reaches the
  // grandchild too.
  EXPECT_EQ(root.GetTransform().Find("A/B")->GetGameObject().layer, FindLayer("Ground"));
  TransformExtensions::ClearChildren(root.GetTransform());
  // The children are destroyed with the frame, so they still count until one has run.
  EXPECT_EQ(root.GetTransform().ChildCount(), 2);
  app.RunFrames(1);
  EXPECT_EQ(root.GetTransform().ChildCount(), 0);
}

TEST_F(Helpers, FileNames) {
  const TemporaryFolder folder;
  for (const char* name : {"a[1].png", "b.txt", "sub/c.png"})
    ASSERT_TRUE(WriteFileAtomically(folder.path + "/" + name, ""));
  // Square brackets stand for themselves in a pattern. Read as a character set, they would not
  // match this name.
  EXPECT_THAT(FileHelper::GetFileNamesInDirectory(folder.path, "?[1]*"), ElementsAre("a[1]"));
  // Names come without their extension, and files in subfolders are left out.
  EXPECT_THAT(FileHelper::GetFileNamesInDirectory(folder.path, "*"), UnorderedElementsAre("a[1]", "b"));
  EXPECT_TRUE(FileHelper::HasImageExtension("a.JPG"));
  EXPECT_FALSE(FileHelper::HasImageExtension("a.png.zip"));
}

}  // namespace
}  // namespace tovake
