/*
 * Reads the short forms of the providers and works out their values. The form of the data decides,
 * while it is read, whether a value is fixed or taken from other components, and a flag keeps that
 * choice for later reads.
 */
#include "framework/core/base/value_providers.h"

#include "framework/core/helpers/math_helpers.h"
#include "platform/data/describe.h"
#include "platform/text/strings.h"

namespace tovake {

template <class T, class Stored>
void ValueProvider<T, Stored>::Describe(Type<ValueProvider>& type) {
  type.OPTIONAL(defaultValue).FIELD(useProvider).OPTIONAL(provider);
}

template <class T, class Stored>
void ValueProvider<T, Stored>::ReadShortForm(const Node& node, Reader& reader) {
  const std::string& text = node.Scalar();
  // Only the part after the last slash counts, so a dot in a folder name does not make a member.
  // Without a slash, npos + 1 wraps to 0 and the whole text is searched.
  const bool namesMember = text.substr(text.rfind('/') + 1).find('.') != text.npos;
  // "0.5" has a dot too, but parses as a number and stays a fixed value.
  useProvider = namesMember && !ParseDouble(text) && !text.ends_with('.');
  useProvider ? ReadValue(provider, node, reader) : ReadValue(defaultValue, node, reader);
}

// The members are defined in this file, so a provider of another type needs its own line here.
template struct ValueProvider<float>;
template struct ValueProvider<int>;
template struct ValueProvider<Object*, Ref<Object>>;

void ConditionsProvider::Describe(Type<ConditionsProvider>& type) {
  type.FIELD(targetValue).FIELD(useConditions).FIELD(conditions);
}

void ConditionsProvider::ReadShortForm(const Node& node, Reader& reader) {
  useConditions = node.IsList();
  useConditions ? ReadValue(conditions, node, reader) : ReadValue(targetValue, node, reader);
}

// An empty list gives targetValue. With targetValue false, one failing condition gives true.
bool ConditionsProvider::Value() const {
  if (!useConditions) return targetValue;
  for (const MemberRef<bool>& condition : conditions) {
    if (!condition.Get()) return !targetValue;
  }
  return targetValue;
}

void FloatMapper::Describe(Type<FloatMapper>& type) {
  type.FIELD(minTargetValue).FIELD(maxTargetValue).FIELD(minReferenceValue).FIELD(maxReferenceValue);
}

float FloatMapper::GetMappedValue(float refValue, bool clamp) const {
  const float value = GetMappedValueUnclamped(refValue);
  if (!clamp) return value;
  return value < minTargetValue ? minTargetValue : std::min(value, maxTargetValue);
}

float FloatMapper::GetMappedValueUnclamped(float refValue) const {
  return MathHelper::Map(refValue, minReferenceValue, maxReferenceValue, minTargetValue, maxTargetValue);
}

}  // namespace tovake
