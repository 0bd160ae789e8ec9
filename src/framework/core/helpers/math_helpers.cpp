/*
 * Implements arithmetic on ranges that wrap round, comparisons of angles, and rotations in the
 * plane and in space. The range functions choose the shorter way by comparing the direct gap with
 * half the span. The angle functions share one measure of how far two angles are apart, and the
 * ground direction functions share one plane rotation.
 */
#include "framework/core/helpers/math_helpers.h"

#include "platform/scene/game_object.h"

namespace tovake {
namespace {

float AngleApart(float a, float b) { return std::abs(DeltaAngle(a, b)); }

}  // namespace

float MathHelper::Wrap(float value, float min, float max) {
  const float range = std::abs(max - min);
  // Floor rounds down for negatives too, so in [0, 10) -1 becomes -1 + 10 = 9, and 23 becomes 3.
  return range == 0 ? min : value - range * std::floor((value - min) / range);
}

int MathHelper::Wrap(int value, int min, int max) {
  return static_cast<int>(Wrap(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max)));
}

float MathHelper::WrapLerp(float from, float to, float min, float max, float t) {
  const float span = max - min;
  // From 350 to 10 in 0 to 360 the gap of 340 exceeds 180, so the path goes up by 20: halfway is
  // 360, which wraps to 0. The next case mirrors this downwards.
  if (from - to > span / 2) return Wrap(from + (span + to - from) * t, min, max);
  if (from - to < -span / 2) return Wrap(from - (span + from - to) * t, min, max);
  return Lerp(from, to, t);
}

float MathHelper::GetWrapDistance(float from, float to, float min, float max) {
  const float span = max - min;
  const float direct = std::abs(from - to);
  // Both values must already lie in the range; 350 and 10 then are 360 - 340 = 20 apart.
  return direct > span / 2 ? span - direct : direct;
}

bool MathHelper::IsAngleBetween(float angle, float from, float to) {
  // For ends 0 and 90, 180 gives true and 45 false, as do the ends themselves.
  return std::max(AngleApart(angle, from), AngleApart(angle, to)) > AngleApart(from, to);
}

float MathHelper::InverseLerpAngle(float from, float to, float value) {
  if (from == to) return 0;
  float span = AngleApart(from, to);
  float covered = AngleApart(value, from);
  // A value off the short arc is measured along the long one. AngleApart gives the short way, so
  // past the half turn the distance is counted back from the far end: for 0 to 90, the value 135
  // has covered 270 - 45 = 225, or 0.83 of the way.
  if (IsAngleBetween(value, from, to)) {
    span = 360 - span;
    if (const float left = AngleApart(value, to); covered > left) covered = span - left;
  }
  return InverseLerp(0, span, covered);
}

float MathHelper::Map01(float value, float min, float max) { return min == max ? 0 : (value - min) / (max - min); }

float MathHelper::MapFromEmptyRange(float rightMax) {
  LogInfo("Left min and Left max are equal. This result in Nan, Returning rightMax");
  return rightMax;
}

bool Vector3Helper::IsWithinDistance(const GameObject* start, const GameObject* end, float distance) {
  if (start && end) return IsWithinDistance(start->GetTransform().Position(), end->GetTransform().Position(), distance);
  LogInfo("Invalide check distance. Start : {}End : {}", start ? start->name : "", end ? end->name : "");
  return false;
}

Vec3 Vector3Helper::RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angle) {
  // Rotation acts about the origin, so the pivot is moved there first and back afterwards.
  return Euler(angle) * (point - pivot) + pivot;
}

Vec3 Vector3Helper::RotatePointAroundPivotOnAxisY(Vec3 point, Vec3 pivot, float angle) {
  return RotatePointAroundPivot(point, pivot, {0, angle, 0});
}

Vec3 Vector3Helper::GetWorldDirectionFromScreenDirection(Vec2 screenDirection, float camAngle) {
  // Screen y becomes world z. With a yaw of 90, stick up (0, 1) turns by -90 into (1, 0, 0).
  const Vec2 turned = Vector2Extension::Rotate(screenDirection, -camAngle);
  return Normalized(Vec3(turned.x, 0, turned.y));
}

Vec2 Vector3Helper::GetScreenDirectionFromWorldDirectionUpwardAngle(Vec3 worldDirection, float camAngle) {
  // Screen up is turned by the angle between the direction and the camera's heading, so the
  // heading itself gives (0, 1).
  return Vector2Extension::Rotate({0, 1}, SignedAngle(worldDirection, Euler(0, camAngle, 0) * kForward, kUp));
}

Vec2 Vector2Extension::Rotate(Vec2 v, float degrees) {
  const float sine = std::sin(degrees * kDegToRad);
  const float cosine = std::cos(degrees * kDegToRad);
  return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}

float Vector2Extension::RandomRange(Vec2 v) { return App().random.Range(v.x, v.y); }

}  // namespace tovake
