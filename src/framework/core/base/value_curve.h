#pragma once

#include "platform/math/curve.h"

namespace tovake {

template <class T>
class Type;

// A value that grows with a level, counted from 1.
struct ValueCurve {
  static void Describe(Type<ValueCurve>& type);

  float GetValue(int level) const { return baseValue + curve.Evaluate(static_cast<float>(level - 1)); }

  float baseValue = 0;
  Curve curve;
};

}  // namespace tovake
