/*
 * Draws numbers from one 64-bit state that Next steps and mixes, so a result depends on the seed
 * and the draws before it.
 */
#include "platform/math/random.h"

namespace tovake {

uint64_t Random::Next() {
  uint64_t mixed = state += 0x9e3779b97f4a7c15;
  mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9;
  mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111eb;
  return mixed ^ (mixed >> 31);
}

float Random::Value() { return static_cast<float>(Next() >> 40) * 0x1p-24f; }

int Random::Range(int min, int max) {
  if (min == max) return min;
  // Taken in 64 bits, as the distance can overflow an int. Range(5, 2) steps down, giving 5, 4 or
  // 3.
  const auto step = static_cast<int64_t>(Next() % static_cast<uint64_t>(std::abs(int64_t{max} - min)));
  return static_cast<int>(max > min ? min + step : min - step);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 Random::InsideUnitCircle() {
  while (true) {
    // Braces draw x before y; parentheses would leave the order open.
    const Vec2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (SqrLength(point) <= 1) return point;
  }
}

Vec3 Random::InsideUnitSphere() {
  while (true) {
    const Vec3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (SqrLength(point) <= 1) return point;
  }
}

}  // namespace tovake
