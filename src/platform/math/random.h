#pragma once

#include <cstdint>

#include "platform/math/math.h"

namespace tovake {

// A small seeded generator that gives the same numbers on every machine. Not for secrets.
class Random {
 public:
  explicit Random(uint64_t seed = 0) : state(seed) {}

  uint64_t Next();
  // In [0, 1).
  float Value();
  // From `min` up to but excluding `max`; `min` when the two are equal.
  int Range(int min, int max);
  float Range(float min, float max);
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();

 private:
  uint64_t state;
};

}  // namespace tovake
