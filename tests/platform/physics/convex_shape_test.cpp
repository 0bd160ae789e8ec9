/*
 * Checks Separate and Sweep on spheres, capsules and boxes against distances and directions that
 * follow from the shapes' own sizes.
 */
#include "platform/physics/convex_shape.h"

#include <gtest/gtest.h>

namespace tovake {
namespace {

TEST(ConvexShape, SeparationGivesTheGapAndTheWayOut) {
  const ConvexShape wall = ConvexShape::Box({0, 1, 0}, {1, 1, 3});
  const Quat lying = Euler(0, 0, 90);
  // The normal points from the second shape towards the first, so putting the wall first turns it
  // to -kRight. A negative distance is the depth of an overlap: the sphere's centre at x = -0.8 is
  // 0.2 inside the face at -1, and its radius adds 0.5, which gives -0.7.
  const struct {
    const char* name;
    ConvexShape shape;
    ConvexShape other;
    float distance;
    Vec3 normal;
  } cases[] = {
      {"spheres", ConvexShape::Sphere({3, 0, 0}, 1), ConvexShape::Sphere({}, 0.5f), 1.5f, kRight},
      {"centre inside a box", ConvexShape::Sphere({-0.8f, 1, 0}, 0.5f), wall, -0.7f, -kRight},
      {"capsule on top", ConvexShape::Capsule({0, 3.1f, 0}, 0.5f, 2), wall, 0.1f, kUp},
      {"turned box", ConvexShape::Capsule({4, 1, 0}, 0.5f, 2), ConvexShape::Box({0, 1, 0}, {1, 1, 3}, Euler(0, 90, 0)),
       0.5f, kRight},
      {"box first", wall, ConvexShape::Sphere({2, 1, 0}, 0.5f), 0.5f, -kRight},
      {"lying capsule", ConvexShape::Capsule({3, 1, 0}, 0.5f, 2, lying), wall, 1, kRight},
      {"boxes apart", ConvexShape::Box({3, 1, 0}, Vec3(1), Euler(0, 45, 0)), wall, 2 - std::sqrt(2.0f), kRight},
      {"boxes overlapping", ConvexShape::Box({2, 1, 0}, Vec3(1), Euler(0, 45, 0)), wall, 1 - std::sqrt(2.0f), kRight},
  };
  for (const auto& c : cases) {
    const Separation gap = Separate(c.shape, c.other);
    EXPECT_NEAR(gap.distance, c.distance, 0.005f) << c.name;
    EXPECT_LT(Distance(gap.normal, c.normal), 0.01f) << c.name;
  }
}

TEST(ConvexShape, SweepStopsAtTheFirstTouch) {
  const ConvexShape wall = ConvexShape::Box({5, 0, 0}, Vec3(1));
  EXPECT_NEAR(Sweep(ConvexShape::Sphere({}, 0), kRight, 10, wall).value().distance, 4, 1e-3f);
  // The wall's near face is at x = 4 and its edge at z = 1. The centre passes 0.3 beside that
  // edge, so a radius of 0.5 touches it 0.4 early, at 3.6.
  EXPECT_NEAR(Sweep(ConvexShape::Sphere({0, 0, 1.3f}, 0.5f), kRight, 10, wall).value().distance, 3.6f, 1e-3f);
  EXPECT_FALSE(Sweep(ConvexShape::Sphere({0, 0, 1.51f}, 0.5f), kRight, 10, wall)) << "passes beside it";
  EXPECT_FALSE(Sweep(ConvexShape::Sphere({}, 0), kRight, 3.9f, wall)) << "too short";
  EXPECT_FALSE(Sweep(ConvexShape::Sphere({4.5f, 0, 0}, 0), kRight, 10, wall)) << "starts inside";
}

}  // namespace
}  // namespace tovake
