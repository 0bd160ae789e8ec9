#pragma once

#include <optional>

#include "platform/math/math.h"

namespace tovake {

// A convex solid in world space: every point within `radius` of a box. A sphere's box is a point, and a capsule's is a
// line along its own y axis.
struct ConvexShape {
  Vec3 center;
  Quat rotation;
  Vec3 halfExtents;
  float radius = 0;

  static ConvexShape Sphere(Vec3 center, float radius) { return {center, {}, {}, radius}; }
  static ConvexShape Box(Vec3 center, Vec3 halfExtents, Quat rotation = {}) {
    return {center, rotation, halfExtents, 0};
  }
  // `height` includes both caps.
  static ConvexShape Capsule(Vec3 center, float radius, float height, Quat rotation = {});

  // Half the size of the axis-aligned box around it.
  Vec3 BoundsExtents() const;
  // The point itself when it is inside.
  Vec3 ClosestPoint(Vec3 point) const;
};

struct Separation {
  float distance = 0;  // between the surfaces; negative by the depth of an overlap
  Vec3 normal;         // the direction in which the first shape moves away from the second
};

Separation Separate(const ConvexShape& shape, const ConvexShape& other);

// Where `shape`, moved along the unit `direction`, first touches `other`: the distance travelled and the normal of
// `other` there. A shape that starts inside `other` does not hit it.
std::optional<Separation> Sweep(ConvexShape shape, Vec3 direction, float maxDistance, const ConvexShape& other);

}  // namespace tovake
