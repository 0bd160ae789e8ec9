/*
 * Measures the gap between convex shapes and sweeps one towards another. A shape is a core box,
 * which may be flattened to a line or a point, wrapped in a radius. SeparateCores handles the
 * cores, by simple arithmetic where it can and by Bullet's solver elsewhere, and Separate then
 * takes off both radii. A negative distance means overlap, and the normal points from the second
 * shape towards the first.
 */
#include "platform/physics/convex_shape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <glm/common.hpp>

namespace tovake {
namespace {

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

btTransform PlacementOf(const ConvexShape& shape) {
  const Quat& q = shape.rotation;
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(shape.center));
}

Separation SeparatePoint(Vec3 point, const ConvexShape& box, Vec3 halfExtents) {
  const Vec3 local = Inverse(box.rotation) * (point - box.center);
  const Vec3 outside = local - glm::clamp(local, -halfExtents, halfExtents);
  if (const float distance = Length(outside); distance > 1e-6f) return {distance, box.rotation * (outside / distance)};

  // The point is inside, so the nearest face gives the way out. With half extents (1, 2, 3) and a
  // local point (0.9, 0, 0) the depths are (0.1, 2, 3), which gives distance -0.1 along +x.
  const Vec3 depth = halfExtents - glm::abs(local);
  int axis = depth.x <= depth.z ? 0 : 2;
  if (depth.y < depth[axis]) axis = 1;
  Vec3 normal;
  normal[axis] = local[axis] < 0 ? -1.0f : 1.0f;
  return {-depth[axis], box.rotation * normal};
}

// A sphere against anything, or a capsule against a shape that stands the same way up, is a point against a taller box.
bool ReducesToPoint(const ConvexShape& shape, const ConvexShape& other) {
  if (shape.halfExtents.x != 0 || shape.halfExtents.z != 0) return false;
  // The sign is dropped because a line turned upside down is the same line.
  return shape.halfExtents.y == 0 || std::abs(Dot(shape.rotation * kUp, other.rotation * kUp)) > 0.99999f;
}

Separation SeparateCores(const ConvexShape& shape, const ConvexShape& other) {
  if (ReducesToPoint(shape, other)) return SeparatePoint(shape.center, other, other.halfExtents + shape.halfExtents);
  if (ReducesToPoint(other, shape)) {
    // Measured with the roles swapped, so the normal is turned round to point at `shape` again.
    const Separation reverse = SeparatePoint(other.center, shape, shape.halfExtents + other.halfExtents);
    return {reverse.distance, -reverse.normal};
  }

  // The solver needs some volume, so a capsule's line is given a little.
  constexpr Vec3 kThinnest{1e-3f};
  btBoxShape a(ToBullet(glm::max(shape.halfExtents, kThinnest)));
  btBoxShape b(ToBullet(glm::max(other.halfExtents, kThinnest)));
  // No half extent is below kThinnest, so a margin of that size fits inside either box.
  a.setMargin(kThinnest.x);
  b.setMargin(kThinnest.x);
  const Vec3 apart = shape.center - other.center;
  btGjkEpaSolver2::sResults result;
  const btTransform placeA = PlacementOf(shape);
  const btTransform placeB = PlacementOf(other);
  // Distance answers for cores that are apart; when it fails, Penetration is tried for overlapping
  // ones.
  if (btGjkEpaSolver2::Distance(&a, placeA, &b, placeB, ToBullet(apart), result) ||
      btGjkEpaSolver2::Penetration(&a, placeA, &b, placeB, ToBullet(apart), result)) {
    // The solver gives the normal in the first shape's frame, so it is rotated into the world.
    return {result.distance, shape.rotation * FromBullet(result.normal)};
  }
  return {0, Normalized(apart)};
}

}  // namespace

ConvexShape ConvexShape::Capsule(Vec3 center, float radius, float height, Quat rotation) {
  // Height includes both round ends: height 2 with radius 0.5 leaves a core half extent of 0.5. A
  // height of twice the radius or less makes a sphere.
  return {center, rotation, {0, std::max(height / 2 - radius, 0.0f), 0}, radius};
}

// Sums how far each rotated half edge reaches along the world axes: a half edge of 1 on x, turned
// 45 degrees about z, adds about 0.71 to both x and y.
Vec3 ConvexShape::BoundsExtents() const {
  Vec3 extents(radius);
  for (int axis = 0; axis < 3; ++axis) {
    if (halfExtents[axis] == 0) continue;
    Vec3 edge;
    edge[axis] = halfExtents[axis];
    extents += glm::abs(rotation * edge);
  }
  return extents;
}

Vec3 ConvexShape::ClosestPoint(Vec3 point) const {
  // A sphere of radius 0 stands in for the point; a point inside the shape is its own closest
  // point.
  const Separation gap = Separate(Sphere(point, 0), *this);
  return gap.distance > 0 ? point - gap.normal * gap.distance : point;
}

Separation Separate(const ConvexShape& shape, const ConvexShape& other) {
  Separation gap = SeparateCores(shape, other);
  // Rounding moves the surfaces but not the normal: cores 1.5 apart with radii of 0.5 each leave a
  // gap of 0.5.
  gap.distance -= shape.radius + other.radius;
  return gap;
}

// Each step goes as far as the plane that separates the two, which a convex shape never crosses.
std::optional<Separation> Sweep(ConvexShape shape, Vec3 direction, float maxDistance, const ConvexShape& other) {
  constexpr float kTouching = 1e-4f;
  constexpr int kMaxSteps = 24;
  const Vec3 start = shape.center;
  float travelled = 0;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Separation gap = Separate(shape, other);
    const float approach = -Dot(direction, gap.normal);
    // A sweep that starts in overlap, or does not head towards the other shape, hits nothing, so a
    // shape can always move out of contact.
    if (step == 0 && (gap.distance < 0 || approach <= 0)) break;
    if (gap.distance < kTouching) return Separation{travelled, gap.normal};
    if (approach <= 0) break;
    // Approach is the gap closed per unit travelled: a gap of 1 met at 0.5 allows a step of 2.
    travelled += gap.distance / approach;
    if (travelled > maxDistance) break;
    // Placed from the start each time, so rounding does not build up in the centre.
    shape.center = start + direction * travelled;
  }
  return std::nullopt;
}

}  // namespace tovake
