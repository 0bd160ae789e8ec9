// Wrapping, mapping, and geometry on the ground plane. Angles are in degrees, and distance tests are strict.
#pragma once

#include "platform/math/math.h"

namespace tovake {

class Camera;
class GameObject;

namespace MathHelper {

// Into [min, max); `min` when the range is empty.
float Wrap(float value, float min, float max);
int Wrap(int value, int min, int max);
// Takes the shorter way round the range.
float WrapLerp(float from, float to, float min, float max, float t);
float GetWrapDistance(float from, float to, float min, float max);

// True when the angle is farther from either end than the ends are from each other: it lies on the long way round.
bool IsAngleBetween(float angle, float from, float to);
float InverseLerpAngle(float from, float to, float value);

// Neither clamps.
float Map01(float value, float min, float max);
// Gives rightMax for an empty left range.
float MapFromEmptyRange(float rightMax);
inline float Map(float value, float leftMin, float leftMax, float rightMin, float rightMax) {
  if (Approximately(leftMin, leftMax)) return MapFromEmptyRange(rightMax);
  return (value - leftMin) * (rightMax - rightMin) / (leftMax - leftMin) + rightMin;
}

}  // namespace MathHelper

namespace CustomMathf {
inline bool Approximately(float a, float b) { return std::abs(a - b) <= 0.0001f; }
}  // namespace CustomMathf

namespace Vector3Helper {

inline constexpr float kIsometricYaw = -45;

inline bool IsWithinDistance(Vec3 start, Vec3 end, float distance) {
  return SqrLength(end - start) < distance * distance;
}
bool IsWithinDistance(const GameObject* start, const GameObject* end, float distance);
inline bool IsWithinDistanceIgnoreY(Vec3 start, Vec3 end, float distance) {
  return SqrLength(Vec2(end.x - start.x, end.z - start.z)) < distance * distance;
}
inline bool IsApproximatelySame(Vec3 start, Vec3 end) { return IsWithinDistance(start, end, 0.0001f); }

inline Vec3 GetPlanarDirection(Vec3 start, Vec3 end) { return Normalized(Vec3(end.x - start.x, 0, end.z - start.z)); }
inline float GetPlanarDistance(Vec3 start, Vec3 end) { return Length(Vec2(end.x - start.x, end.z - start.z)); }

Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angle);
Vec3 RotatePointAroundPivotOnAxisY(Vec3 point, Vec3 pivot, float angle);

// The mouse on the plane z = 0, for a camera that looks along z.
Vec3 GetPointerWorldPosition(const Camera& mainCam);

// Between stick directions and directions on the ground, for a camera whose yaw is `camAngle`.
Vec3 GetWorldDirectionFromScreenDirection(Vec2 screenDirection, float camAngle);
Vec2 GetScreenDirectionFromWorldDirectionUpwardAngle(Vec3 worldDirection, float camAngle);
inline Vec3 GetWorldDirectionFromScreenDirectionInIsometric(Vec2 screenDirection) {
  return GetWorldDirectionFromScreenDirection(screenDirection, kIsometricYaw);
}
inline Vec2 GetScreenDirectionFromWorldDirectionUpwardAngleInIsometric(Vec3 worldDirection) {
  return GetScreenDirectionFromWorldDirectionUpwardAngle(worldDirection, kIsometricYaw);
}

}  // namespace Vector3Helper

namespace Vector2Extension {

// Counter-clockwise.
Vec2 Rotate(Vec2 v, float degrees);
// A random value from v.x to v.y.
float RandomRange(Vec2 v);

}  // namespace Vector2Extension

namespace PhysicsUtils {

// Orders hits nearest first; a distance that is not a number comes before all others.
struct RaycastHitDistanceComparer {
  static int Compare(const auto& x, const auto& y) {
    if (std::isnan(x.distance) || std::isnan(y.distance)) return std::isnan(y.distance) - std::isnan(x.distance);
    return (x.distance > y.distance) - (x.distance < y.distance);
  }
  bool operator()(const auto& x, const auto& y) const { return Compare(x, y) < 0; }
};

}  // namespace PhysicsUtils
}  // namespace tovake
