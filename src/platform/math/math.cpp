/*
 * Vector, angle and rotation helpers on top of glm, with set answers for directions too short to
 * use. Such vectors normalize to exactly zero, and AngleAxis and LookRotation test for that zero
 * to return the identity. Euler and EulerAngles rely on the same turn order, so they must change
 * together.
 */
#include "platform/math/math.h"

#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace tovake {
namespace {

constexpr float kShortestDirection = 1e-5f;

template <class V>
V NormalizedOrZero(V v) {
  const float length = Length(v);
  return length > kShortestDirection ? v / length : V(0);
}

template <class V>
V Shortened(V v, float maxLength) {
  const float length = Length(v);
  return length > maxLength ? v * (maxLength / length) : v;
}

}  // namespace

float MoveTowards(float current, float target, float maxDelta) {
  // Lands exactly on the target once it is within reach, so repeated calls settle instead of
  // swinging around it.
  return std::abs(target - current) <= maxDelta ? target : current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float value, float length) {
  // Floor wraps negatives upward: -30 with length 360 gives 330. The clamp catches rounding just
  // outside the range.
  return std::clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float DeltaAngle(float from, float to) {
  // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes
  // -20.
  const float delta = Repeat(to - from, 360);
  return delta > 180 ? delta - 360 : delta;
}

Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
Vec2 Normalized(Vec2 v) { return NormalizedOrZero(v); }
Vec3 Normalized(Vec3 v) { return NormalizedOrZero(v); }
Vec2 ClampLength(Vec2 v, float maxLength) { return Shortened(v, maxLength); }
Vec3 ClampLength(Vec3 v, float maxLength) { return Shortened(v, maxLength); }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  const float distance = Distance(current, target);
  // The test for 0 matters when maxDistance is negative, where equal points would otherwise divide
  // 0 by 0.
  return distance <= maxDistance || distance == 0 ? target : current + (target - current) * (maxDistance / distance);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
  const Vec3 normal = Normalized(planeNormal);
  return v - normal * Dot(v, normal);
}

float Angle(Vec3 from, Vec3 to) {
  const float lengths = std::sqrt(SqrLength(from) * SqrLength(to));
  // Rounding can push the cosine just past 1, where acos gives NaN.
  return lengths < 1e-15f ? 0 : std::acos(std::clamp(Dot(from, to) / lengths, -1.0f, 1.0f)) * kRadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  // Turning kForward to kRight about kUp gives +90, in line with a positive yaw.
  return Dot(axis, Cross(from, to)) >= 0 ? Angle(from, to) : -Angle(from, to);
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Quat Euler(Vec3 degrees) {
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

Vec3 EulerAngles(Quat rotation) {
  const glm::mat3 axes = glm::mat3_cast(rotation);
  const Vec3 right = axes[0], up = axes[1], forward = axes[2];
  const float level = std::hypot(forward.x, forward.z);
  // Both roll arguments carry the cosine of the pitch, which cancels until it nears 0. Pitch comes
  // out between -90 and 90, so Euler(100, 0, 0) reads back as (80, 180, 180).
  Vec3 radians(std::atan2(-forward.y, level), std::atan2(forward.x, forward.z), std::atan2(right.y, up.y));
  // Looking straight up or down, yaw and roll turn about one axis: call it all yaw.
  if (level < 1e-4f) radians = Vec3(radians.x, std::atan2(-right.z, right.x), 0);

  // -30 becomes 330, but a rounding error such as -0.00005 becomes 0 instead of almost 360.
  const auto wrap = [](float angle) { return angle < -1e-4f ? angle + 360 : std::max(angle, 0.0f); };
  return {wrap(radians.x * kRadToDeg), wrap(radians.y * kRadToDeg), wrap(radians.z * kRadToDeg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 direction = Normalized(axis);
  return direction == Vec3(0) ? Quat() : glm::angleAxis(degrees * kDegToRad, direction);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 z = Normalized(forward);
  if (z == Vec3(0)) return {};
  Vec3 x = Normalized(Cross(up, z));
  // With forward along up the cross product vanishes, so another axis serves, chosen so as not to
  // lie along z itself.
  if (x == Vec3(0)) x = Normalized(ProjectOnPlane(std::abs(z.x) < 0.9f ? kRight : kForward, z));
  return glm::quat_cast(glm::mat3(x, Cross(z, x), z));
}

// The conjugate is the inverse just for unit quaternions.
Quat Inverse(Quat rotation) { return glm::conjugate(rotation); }

Quat Slerp(Quat from, Quat to, float t) { return glm::normalize(glm::slerp(from, to, Clamp01(t))); }

float Angle(Quat a, Quat b) {
  // Near 1 the arc cosine turns a rounding error in the product into a tenth of a degree, so nearly equal is equal.
  constexpr float kSameRotation = 0.999999f;
  // A quaternion and its negative are the same rotation, hence the absolute value. The product is
  // the cosine of half the angle: about 0.707 means 2 * 45 = 90 degrees.
  const float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return dot > kSameRotation ? 0 : 2 * std::acos(dot) * kRadToDeg;
}

Mat4 ComposeMatrix(Vec3 position, Quat rotation, Vec3 scale) {
  const glm::mat3 axes = glm::mat3_cast(rotation);
  return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

}  // namespace tovake
