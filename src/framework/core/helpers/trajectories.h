// Ballistic flight. Gravity is a positive magnitude; a target out of reach gives nothing, or a zero velocity.
#pragma once

#include <optional>

#include "platform/math/math.h"

namespace tovake::ProjectileTrajectoryHelper {

// The higher of the two angles that reach the target.
std::optional<float> CalculateFiringAngleInDegree(float projectileSpeed, Vec3 firingPosition, Vec3 targetPosition,
                                                  float gravity);
std::optional<float> CalculateProjectileSpeed(float firingAngleInDegree, Vec3 firingPosition, Vec3 targetPosition,
                                              float gravity);

// The heading is measured from +x toward +z.
Vec3 CalculateProjectileVelocity(float firingAngleInDegree, float projectileSpeed, float yRotationAngleInDegree);
Vec3 CalculateProjectileVelocity(float firingAngleInDegree, float projectileSpeed, Vec3 firingPosition,
                                 Vec3 targetPosition);
Vec3 CalculateProjectileVelocityWithAngle(float firingAngleInDegree, Vec3 firingPosition, Vec3 targetPosition,
                                          float gravity);
Vec3 CalculateProjectileVelocityWithSpeed(float projectileSpeed, Vec3 firingPosition, Vec3 targetPosition,
                                          float gravity);

Vec3 CalculateProjectilePositionAtTime(float time, Vec3 initialPosition, Vec3 velocity, float gravity);

}  // namespace tovake::ProjectileTrajectoryHelper
