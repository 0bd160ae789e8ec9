/*
 * Checks rotations, rounding, curves and random ranges against known values. The tests share no
 * state, and rotations are mostly compared by the angle between them, so one turn written in two
 * ways still matches.
 */
#include "platform/math/math.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/math/curve.h"
#include "platform/math/random.h"

namespace tovake {
namespace {

TEST(Rotations, AreLeftHandedAndSurviveARoundTripThroughAngles) {
  EXPECT_LT(Distance(Euler(0, 90, 0) * kForward, kRight), 1e-5f);
  EXPECT_LT(Distance(Euler(90, 0, 0) * kForward, -kUp), 1e-5f);
  EXPECT_FLOAT_EQ(SignedAngle(kForward, kRight, kUp), 90);

  // At a pitch of 90 or 270 many angle triples name one rotation, so the round trip compares
  // rotations, not angles.
  for (const Vec3 angles : {Vec3(10, 200, 30), Vec3(300, 45, 181), Vec3(90, 70, 20), Vec3(270, 5, 40)}) {
    const Quat rotation = Euler(angles);
    EXPECT_LT(Angle(Euler(EulerAngles(rotation)), rotation), 0.1f);
    EXPECT_LT(Angle(LookRotation(rotation * kForward, rotation * kUp), rotation), 0.1f);
  }
  EXPECT_LT(Distance(LookRotation(kUp) * kForward, kUp), 1e-5f);
}

TEST(Rotations, DifferByNoAngleWithinRounding) {
  const Quat turned = Euler(10, 200, 30);
  EXPECT_EQ(Angle(turned, turned), 0);
  // Half of 0.1 degrees has a cosine of about 0.9999996, which counts as no turn; 0.2 degrees
  // gives 0.9999985 and is measured.
  EXPECT_EQ(Angle(turned, turned * AngleAxis(0.1f, kUp)), 0) << "past a product of 0.999999";
  EXPECT_NEAR(Angle(turned, turned * AngleAxis(0.2f, kUp)), 0.2f, 0.01f);
  EXPECT_NEAR(Angle(turned, turned * AngleAxis(31, kRight)), 31, 0.01f);
  EXPECT_NEAR(Angle(turned, -turned), 0, 1e-3f) << "the same rotation, written negated";
}

TEST(Rounding, HalfAwayFromZeroAsTheLibraryDoes) {
  for (const double value : {0.0, 0.4999999, 0.5, 1.5, 2.5, -0.5, -1.5, -2.4999999, 1e9 + 0.5, -4095.5, 123456.75}) {
    EXPECT_EQ(RoundHalfAway(value), std::llround(value)) << value;
  }
}

TEST(Curves, HoldTheirEndsAndSmoothOnesDoNotOvershoot) {
  const std::vector<Curve::Key> keys{{0, 0}, {1, 9}, {2, 10}, {4, 0}};
  // A quarter of the way from 10 at time 2 to 0 at time 4: 10 - 2.5 = 7.5.
  EXPECT_FLOAT_EQ(Curve::Linear(keys).Evaluate(2.5f), 7.5f);
  EXPECT_EQ(Curve::Linear(keys).Evaluate(9), 0);
  for (float time = -1; time < 5; time += 0.05f) EXPECT_LE(Curve::Smooth(keys).Evaluate(time), 10.0001f);
}

TEST(Random, AWholeNumberRangeExcludesItsEnd) {
  Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) seen.insert(random.Range(-1, 2));
  // Fails if 2 is drawn and also if a value never comes up; the seed is fixed.
  EXPECT_EQ(seen, (std::set{-1, 0, 1}));
  EXPECT_EQ(random.Range(4, 4), 4);
}

}  // namespace
}  // namespace tovake
