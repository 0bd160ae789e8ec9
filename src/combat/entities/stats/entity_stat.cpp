/*
 * Derives one networked number from a base value, additive modifiers and the multipliers of active
 * statuses. Changes to these inputs end in Update, which stores the clamped result and raises the
 * network event; the change callback of finalValue then raises the visual events. Status
 * multipliers are not kept as a running total but read from the bound statuses at each
 * calculation, so a status that switches has merely to trigger Update.
 */
#include "combat/entities/stats/entity_stat.h"

#include "combat/entities/entity_definition.h"
#include "combat/entities/stats/statuses.h"
#include "platform/net/describe_network.h"

namespace tovake {
namespace {

// Unlike std::clamp, it bears a maximum that has been set below the minimum.
float Limited(float value, float min, float max) { return value < min ? min : std::min(value, max); }

}  // namespace

void EntityStatNetworked::Describe(Type<EntityStatNetworked>& type) {
  type.Extends<NetworkBehaviour>().FIELD(InitializedNetworkEvent).FIELD(ValueUpdatedNetworkEvent);
  type.FIELD(ValueUpdatedVisualEvent).FIELD(RatioUpdatedVisualEvent);
  type.NETWORKED(minValue).NETWORKED(maxValue).NETWORKED_FOR_OWNER(defaultValue).NETWORKED_FOR_OWNER(baseValue);
  type.NETWORKED_FOR_OWNER(additionalValue).NETWORKED_FOR_OWNER(additionalMultiplier);
  type.NETWORKED(finalValue, OnChanged_FinalValue);
  type.METHOD(Value).METHOD(Ratio).METHOD(IsMin).METHOD(IsMax).METHOD(AddValue).METHOD(RecoverValue);
  type.METHOD(SetBaseValue).METHOD(SetMaxValue).METHOD(SetToMin).METHOD(SetToMax).METHOD(Debug_LogFinalValue);
}
REGISTER_TYPE(EntityStatNetworked);

// The limits are set before the base value, because Update clamps with them. The event comes last,
// so that its listeners find a finished finalValue.
void EntityStatNetworked::Initialize(const EntityStatDefinition& def) {
  minValue = def.minValue;
  maxValue = def.maxValue;
  defaultValue = def.DefaultValue();
  SetBaseValue(defaultValue);
  InitializedNetworkEvent.Raise();
}

// Bound statuses stay bound, so one that is still active goes on multiplying after the reset.
void EntityStatNetworked::ResetStat() {
  additionalValue = 0;
  additionalMultiplier = 0;
  SetBaseValue(defaultValue);
}

void EntityStatNetworked::SetBaseValue(float value) {
  baseValue = value;
  Update();
}

void EntityStatNetworked::SetMaxValue(float value) {
  maxValue = value;
  Update();
}

// Clamping the base keeps a surplus from piling up unseen: at 90 of 100, adding 30 stores 100, so
// a later loss of 30 leads to 70 and not to 90.
void EntityStatNetworked::AddValue(float amount) { SetBaseValue(Limited(baseValue + amount, minValue, maxValue)); }

void EntityStatNetworked::RecoverValue(EntityStatRecoverType recoverType, float recoverValue) {
  // A negative amount passes even at the maximum, so that it can drain a full stat. A positive one
  // is dropped there, which also spares an update event.
  if (recoverValue < 0 || !IsMax()) AddValue(GetFinalRecoverValue(recoverType, recoverValue));
}

float EntityStatNetworked::GetFinalRecoverValue(EntityStatRecoverType recoverType, float recoverValue) const {
  // Ratios are fractions, not percentages: 0.1 by maximum on a stat with maximum 500 gives 50.
  switch (recoverType) {
    case EntityStatRecoverType::FixedAmount: return recoverValue;
    case EntityStatRecoverType::RatioByMaximum: return maxValue * recoverValue;
    case EntityStatRecoverType::RatioByCurrentValue: return baseValue * recoverValue;
    default: return 0;
  }
}

void EntityStatNetworked::ApplyModifier(StatModifierApplyType applyType, float value) {
  if (applyType == StatModifierApplyType::AdditionalValue) additionalValue += value;
  if (applyType == StatModifierApplyType::AdditionalMultiplier) additionalMultiplier += value;
  Update();
}

void EntityStatNetworked::BindPercentMultiplyStatus(EntityStatusNetworked& status, float multiplier) {
  // A second binding of the same status is ignored and the first multiplier stands; otherwise the
  // status would multiply twice.
  for (const auto& bound : percentMultiplyModifierInfos) {
    if (bound.status == &status) return;
  }
  percentMultiplyModifierInfos.push_back({status, multiplier});
  status.ActivatedNetworkEvent.Subscribe(this, &EntityStatNetworked::Update);
  status.DeactivatedNetworkEvent.Subscribe(this, &EntityStatNetworked::Update);
}

float EntityStatNetworked::CalculateFinalValue() const {
  float percent = 1;
  for (const auto& bound : percentMultiplyModifierInfos) {
    if (bound.status->IsActivated()) percent *= bound.multiplier;
  }
  // With base 100, active multipliers 0.5 and 1.2, additionalMultiplier 0.1 and additionalValue 5,
  // this is 100 * (0.6 + 0.1) + 5 = 75 before clamping.
  return Limited(baseValue * (percent + additionalMultiplier) + additionalValue, minValue, maxValue);
}

void EntityStatNetworked::Debug_LogFinalValue() const { LogInfo("{}", finalValue); }

void EntityStatNetworked::Update() {
  finalValue = CalculateFinalValue();
  ValueUpdatedNetworkEvent.Raise(finalValue);
}

void EntityStatNetworked::OnChanged_FinalValue() {
  ValueUpdatedVisualEvent.Raise(finalValue);
  RatioUpdatedVisualEvent.Raise(Ratio());
}

}  // namespace tovake
