/*
 * Registers the fields of ValueCurve so that data can set them.
 */
#include "framework/core/base/value_curve.h"

#include "platform/data/describe.h"

namespace tovake {

void ValueCurve::Describe(Type<ValueCurve>& type) { type.FIELD(baseValue).FIELD(curve); }

}  // namespace tovake
