/*
 * Solves flight without drag in a vertical plane through both points, then turns the result into a
 * 3D velocity. The solvers find a missing angle or speed, and the WithAngle and WithSpeed
 * functions feed that answer into the velocity builder. Nothing is stored between calls.
 */
#include "framework/core/helpers/trajectories.h"

namespace tovake::ProjectileTrajectoryHelper {
namespace {

// The target as (distance along the ground, height).
Vec2 SideView(Vec3 from, Vec3 to) { return {std::hypot(to.x - from.x, to.z - from.z), to.y - from.y}; }

// An unreachable target shows up as NaN or infinity in the formulas, so this one test replaces
// separate checks before each root and division.
std::optional<float> IfFinite(float value) { return std::isfinite(value) ? std::optional(value) : std::nullopt; }

}  // namespace

std::optional<float> CalculateFiringAngleInDegree(float projectileSpeed, Vec3 firingPosition, Vec3 targetPosition,
                                                  float gravity) {
  const Vec2 target = SideView(firingPosition, targetPosition);
  const float v2 = projectileSpeed * projectileSpeed;
  // A negative value under the root means the speed is too low, and the NaN ends as nullopt. With
  // speed 10, gravity 10 and a level target 5 away, the root is about 86.6, giving atan(186.6 /
  // 50), about 75 degrees; subtracting the root would give 15.
  const float root = std::sqrt(v2 * v2 - gravity * (gravity * target.x * target.x + 2 * target.y * v2));
  return IfFinite(std::atan((v2 + root) / (gravity * target.x)) * kRadToDeg);
}

std::optional<float> CalculateProjectileSpeed(float firingAngleInDegree, Vec3 firingPosition, Vec3 targetPosition,
                                              float gravity) {
  const Vec2 target = SideView(firingPosition, targetPosition);
  const float t = std::tan(firingAngleInDegree * kDegToRad);
  // The target must lie below the line of aim, so x * t must exceed y. At 45 degrees, gravity 10
  // and a level target 10 away, the speed is 10.
  return IfFinite(std::sqrt(target.x * target.x * gravity * (t * t + 1) / (2 * (target.x * t - target.y))));
}

Vec3 CalculateProjectileVelocity(float firingAngleInDegree, float projectileSpeed, float yRotationAngleInDegree) {
  const float elevation = firingAngleInDegree * kDegToRad;
  // Turning about the down axis makes a positive heading lead from +x toward +z, matching the
  // atan2(z, x) in the overload below.
  const Vec3 direction = AngleAxis(yRotationAngleInDegree, -kUp) * Vec3(std::cos(elevation), std::sin(elevation), 0);
  return Normalized(direction) * projectileSpeed;
}

Vec3 CalculateProjectileVelocity(float firingAngleInDegree, float projectileSpeed, Vec3 firingPosition,
                                 Vec3 targetPosition) {
  const Vec3 way = targetPosition - firingPosition;
  return CalculateProjectileVelocity(firingAngleInDegree, projectileSpeed, std::atan2(way.z, way.x) * kRadToDeg);
}

Vec3 CalculateProjectileVelocityWithAngle(float firingAngleInDegree, Vec3 firingPosition, Vec3 targetPosition,
                                          float gravity) {
  const auto speed = CalculateProjectileSpeed(firingAngleInDegree, firingPosition, targetPosition, gravity);
  return speed ? CalculateProjectileVelocity(firingAngleInDegree, *speed, firingPosition, targetPosition) : Vec3();
}

Vec3 CalculateProjectileVelocityWithSpeed(float projectileSpeed, Vec3 firingPosition, Vec3 targetPosition,
                                          float gravity) {
  const auto angle = CalculateFiringAngleInDegree(projectileSpeed, firingPosition, targetPosition, gravity);
  return angle ? CalculateProjectileVelocity(*angle, projectileSpeed, firingPosition, targetPosition) : Vec3();
}

Vec3 CalculateProjectilePositionAtTime(float time, Vec3 initialPosition, Vec3 velocity, float gravity) {
  // Only here does the sign of gravity not matter. With gravity 10, the drop after 2 seconds is
  // 20.
  return initialPosition + velocity * time - kUp * (std::abs(gravity) / 2 * time * time);
}

}  // namespace tovake::ProjectileTrajectoryHelper
