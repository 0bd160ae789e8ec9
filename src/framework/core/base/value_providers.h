// Values that data either fixes or takes from another component each time they are read.
//
// Besides the map of its fields, each has a short form: `speed: 4`, `speed: Stats/Stat.finalValue`, or for conditions
// `canAct: [GameCharacter.IsAlive, Stun/Status.IsInactive]`.
#pragma once

#include <vector>

#include "platform/data/wiring.h"

namespace tovake {

class Reader;
struct Node;

// Stored is what data can hold; T is what a reader gets.
template <class T, class Stored = T>
struct ValueProvider {
  static void Describe(Type<ValueProvider>& type);
  void ReadShortForm(const Node& node, Reader& reader);

  T Value() const { return useProvider && provider ? provider.Get() : T(defaultValue); }

  Stored defaultValue{};
  bool useProvider = false;
  MemberRef<T> provider;
};

using FloatProvider = ValueProvider<float>;
using IntProvider = ValueProvider<int>;
using ObjectProvider = ValueProvider<Object*, Ref<Object>>;

// Gives `targetValue` while all conditions hold, and its opposite from the first that does not.
struct ConditionsProvider {
  static void Describe(Type<ConditionsProvider>& type);
  void ReadShortForm(const Node& node, Reader& reader);

  bool Value() const;

  bool targetValue = true;
  bool useConditions = false;
  std::vector<MemberRef<bool>> conditions;
};

// Maps one range onto another. For a falling map invert the reference range: clamping needs a rising target range.
struct FloatMapper {
  static void Describe(Type<FloatMapper>& type);

  float GetMappedValue(float refValue, bool clamp = true) const;
  float GetMappedValueUnclamped(float refValue) const;

  float minTargetValue = 0;
  float maxTargetValue = 0;
  float minReferenceValue = 0;
  float maxReferenceValue = 0;
};

}  // namespace tovake
