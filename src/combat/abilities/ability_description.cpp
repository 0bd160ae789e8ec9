/*
 * Turns an ability's description with placeholders in braces into text with numbers.
 * GetShownDescription prefers the text formatted by hand; otherwise
 * GetFormattedDetailedDescription takes the first placeholder, has Replacement split it at the
 * bars and build its text from the definition, and repeats until none is left, one can't be
 * resolved or the round limit is reached. The small string functions format one kind of number
 * each and keep no state.
 */
#include "combat/abilities/ability_description.h"

#include <optional>

#include "combat/entities/stats/status_library.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace tovake::AbilityActionDetailedDescriptionMapper {
namespace {

// Counts rounds, not occurrences: a round replaces all copies of one placeholder.
constexpr int kMaxPlaceholders = 100;

// An empty string and nullopt differ: an empty string removes the placeholder and the loop goes
// on, while nullopt leaves it in the text and ends the loop. A {value} or {recover} without an id
// falls through to nullopt.
std::optional<std::string> Replacement(const AbilityDefinition& definition, std::string_view inside) {
  auto parts = Split(inside, '|');
  // Makes parts[1] and parts[2] valid for short placeholders: "shield" becomes "shield", "", "".
  parts.resize(3);
  const std::string_view kind = parts[0];
  const std::string_view id = parts[1];
  const bool hasId = !IsBlank(id);

  // {value|x|%} with 0.25 stored under x gives "+25%".
  if (kind == "value" && hasId) {
    const float value = definition.GetCustomValue(id);
    return parts[2] == "%" ? GetPercentString(value, true) : ToText(value);
  }
  if (kind == "shield") return GetShieldString(definition.shieldApplicationInfo);
  if (kind == "recover" && hasId) return GetRecoverString(definition.GetCustomRecoverInfo(id));
  if (kind == "dmg") return GetDamageStatsString(definition.GetDamageStats(hasId, id));
  if (kind == "heal") return GetHealStatsString(definition.GetHealStats(hasId, id));
  if (kind == "base") return GetBaseStatsString(definition.stats);
  if (kind == "aff") {
    return GetAffectorString(hasId && id != "self" ? definition.GetCustomAffectorInfo(id)
                                                   : definition.selfAffectorInfo);
  }
  return std::nullopt;
}

const char* LabelOf(EntityStatType type) {
  switch (type) {
    case EntityStatType::MpRegenAmount: return "Mp Regen";
    case EntityStatType::UltimateChargeRegenAmount: return "UC Regen";
    case EntityStatType::MoveSpeedMultiplier: return "Move Speed";
    case EntityStatType::DamageDealtMultiplier: return "Damage Dealt";
    case EntityStatType::DamageReceivedMultiplier: return "Damage Taken";
    case EntityStatType::DamageDealtToUltimateChargeMultiplier: return "Damage Dealt to UC";
    case EntityStatType::DamageReceivedToUltimateChargeMultiplier: return "Damage Taken to UC";
    case EntityStatType::CriticalRate: return "Crit. Rate";
    case EntityStatType::CriticalAdditionalDamageMultiplier: return "Crit. Dmg";
    case EntityStatType::CooldownMultiplier: return "CD";
    case EntityStatType::AttackSpeedMultiplier: return "Attack Speed";
    case EntityStatType::ShieldMultiplier: return "Shield";
    default: return "";
  }
}

}  // namespace

std::string GetFormattedDetailedDescription(const AbilityDefinition& abilityDefinition, std::string detailedDesc) {
  for (int round = 0; round < kMaxPlaceholders; ++round) {
    const size_t start = detailedDesc.find('{');
    const size_t end = detailedDesc.find('}');
    // Without an opening brace start is npos, so end < start covers that case too. In "Deals
    // {value|a}" start is 6 and end is 14, which cuts out the 7 characters "value|a".
    if (end == std::string::npos || end < start) break;
    const auto replacement = Replacement(abilityDefinition, detailedDesc.substr(start + 1, end - start - 1));
    if (!replacement) break;
    detailedDesc = ReplaceAll(detailedDesc, detailedDesc.substr(start, end + 1 - start), *replacement);
  }
  return detailedDesc;
}

std::string GetShownDescription(const AbilityDefinition& abilityDefinition) {
  const AbilityActionDisplayInfo& info = abilityDefinition.displayInfo;
  if (!IsBlank(info.formattedDetailedDescription)) return info.formattedDetailedDescription;
  return GetFormattedDetailedDescription(abilityDefinition, info.detailedDescription);
}

std::string GetPercentString(float value, bool withSign) {
  // The sign is chosen after rounding: 0.256 gives "+26%", while -0.001 rounds to 0 and gives
  // "+0%". A negative number brings its own minus.
  const int percent = RoundToInt(value * 100);
  return FormatText("{0}{1}%", withSign && percent >= 0 ? "+" : "", percent);
}

std::string GetShieldString(const ShieldApplicationInfo& shield) { return FormatText("Shield : {0}", shield.amount); }

std::string GetRecoverString(const EntityRecoverInfo& recover) {
  std::vector<std::string> parts;
  // A fixed amount is shown as it is; other types are read as a fraction, so 0.25 becomes "+25%".
  if (recover.hpRecoverType == EntityStatRecoverType::FixedAmount) {
    parts.push_back(FormatText("Hp recover{0}", recover.hpRecoverValue));
  } else if (recover.HasRecoverHp()) {
    parts.push_back("Hp recover" + GetPercentString(recover.hpRecoverValue, true));
  }
  if (HasValue(recover.mpRecoverValue)) parts.push_back(FormatText("Mp recover{0}", recover.mpRecoverValue));
  if (HasValue(recover.ultimateChargeRecoverValue)) {
    parts.push_back(FormatText("UC recover{0}", recover.ultimateChargeRecoverValue));
  }
  return Join(parts, " | ");
}

std::string GetStatusString(const StatusApplicationInfo& status) {
  const std::string name = EntityStatusLibrary::instance()->GetDisplayNameForAbilityDescription(status.statusType);
  return (IsBlank(name) ? "" : name + " ") + FormatText("{0}s", status.duration);
}

std::string GetStatModString(const EntityStatModifierInfo& statMod) {
  const bool hasEffect = statMod.applyType != StatModifierApplyType::None;
  // A modifier type without a label leaves just the percentage, and an apply type of None leaves
  // just the label.
  return LabelOf(statMod.type) + (hasEffect ? GetPercentString(statMod.value, true) : "");
}

}  // namespace tovake::AbilityActionDetailedDescriptionMapper
