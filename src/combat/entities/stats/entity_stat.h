#pragma once

#include "combat/entities/combat_types.h"
#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class EntityStatusNetworked;
struct EntityStatDefinition;

// One number of an entity:
//   final = clamp(base * (product of the active statuses' percentages + additionalMultiplier) + additionalValue)
// Values are stored in thousandths, which a float holds exactly only up to 8388.
class EntityStatNetworked : public NetworkBehaviour {
 public:
  static void Describe(Type<EntityStatNetworked>& type);

  void Initialize(const EntityStatDefinition& def);
  // Back to the default, without modifiers.
  void ResetStat();

  float Value() const { return finalValue; }
  float Ratio() const { return maxValue == 0 ? 0 : finalValue / maxValue; }
  bool IsMin() const { return Approximately(finalValue, minValue); }
  bool IsMax() const { return Approximately(finalValue, maxValue); }

  // Does not clamp, as AddValue does.
  void SetBaseValue(float value);
  void SetMaxValue(float value);
  void AddValue(float amount);
  void SetToMin() { SetBaseValue(minValue); }
  void SetToMax() { SetBaseValue(maxValue); }
  void RecoverValue(EntityStatRecoverType recoverType, float recoverValue);
  float GetFinalRecoverValue(EntityStatRecoverType recoverType, float recoverValue) const;

  void ApplyModifier(StatModifierApplyType applyType, float value);
  void RemoveModifier(StatModifierApplyType applyType, float value) { ApplyModifier(applyType, -value); }
  void BindPercentMultiplyStatus(EntityStatusNetworked& status, float multiplier);
  float CalculateFinalValue() const;
  void Debug_LogFinalValue() const;

  Networked<float> minValue;
  Networked<float> maxValue;
  Networked<float> defaultValue;
  Networked<float> baseValue;
  Networked<float> additionalValue;
  Networked<float> additionalMultiplier;
  Networked<float> finalValue;

  EventList<> InitializedNetworkEvent;
  EventList<float> ValueUpdatedNetworkEvent;
  EventList<float> ValueUpdatedVisualEvent;
  EventList<float> RatioUpdatedVisualEvent;

 private:
  struct EntityStatPercentMultiplyModifierInfo {
    Ref<EntityStatusNetworked> status;
    float multiplier;
  };

  void Update();
  void OnChanged_FinalValue();

  std::vector<EntityStatPercentMultiplyModifierInfo> percentMultiplyModifierInfos;
};

}  // namespace tovake
