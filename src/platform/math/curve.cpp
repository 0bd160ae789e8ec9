/*
 * Builds keyframe curves and evaluates them as cubic Hermite segments, with Smooth starting from
 * the slopes that Linear sets.
 */
#include "platform/math/curve.h"

#include <algorithm>

namespace tovake {

Curve Curve::Linear(std::vector<Key> keys) {
  for (size_t i = 1; i < keys.size(); ++i) {
    const float span = keys[i].time - keys[i - 1].time;
    keys[i - 1].outTangent = keys[i].inTangent = span > 0 ? (keys[i].value - keys[i - 1].value) / span : 0;
  }
  return {std::move(keys)};
}

Curve Curve::Smooth(std::vector<Key> keys) {
  Curve curve = Linear(std::move(keys));
  for (Key& key : curve.keys) {
    const float product = key.inTangent * key.outTangent;
    // The harmonic mean leans to the flatter side: slopes 1 and 3 give 1.5. Slopes of opposite
    // sign, or a 0 on either side, make the key level.
    key.inTangent = key.outTangent = product > 0 ? 2 * product / (key.inTangent + key.outTangent) : 0;
  }
  return curve;
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // Strictly later, so the span below is above 0 even when keys share a time; the last of those
  // keys then wins.
  const auto next = std::find_if(keys.begin(), keys.end(), [time](const Key& key) { return key.time > time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;

  const Key& from = next[-1];
  const float span = next->time - from.time;
  const float t = (time - from.time) / span;
  const float rest = 1 - t;
  // Scaling by span turns slopes into value per segment. For a straight rise from 0 to 1, t = 0.25
  // gives 0.15625 + 0.09375 = 0.25.
  const float bend = span * t * rest * (from.outTangent * rest - next->inTangent * t);
  return from.value + (next->value - from.value) * t * t * (3 - 2 * t) + bend;
}

}  // namespace tovake
