#pragma once

#include <vector>

namespace tovake {

// A function of time through keyframes, level before the first key and after the last. With no keys it is 0.
struct Curve {
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slopes, in value per unit of time
    float outTangent = 0;

    bool operator==(const Key&) const = default;
  };

  // Straight lines between the keys, whose tangents are replaced.
  static Curve Linear(std::vector<Key> keys);
  // Rounded at each key, level at both ends and at every peak, so that it never overshoots.
  static Curve Smooth(std::vector<Key> keys);
  static Curve Constant(float value) { return {{{0, value}}}; }

  float Evaluate(float time) const;
  bool operator==(const Curve&) const = default;

  std::vector<Key> keys;  // by rising time
};

}  // namespace tovake
