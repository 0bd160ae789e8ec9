// Fills the placeholders of an ability's detailed description with the numbers of its definition:
// {value|id}, {value|id|%}, {shield} and {recover|id}. {dmg}, {heal}, {base} and {aff} stand for nothing.
#pragma once

#include <string>

#include "combat/abilities/ability_definition.h"

namespace tovake::AbilityActionDetailedDescriptionMapper {

// Stops at the first placeholder that it does not understand.
std::string GetFormattedDetailedDescription(const AbilityDefinition& abilityDefinition, std::string detailedDesc);
// What a screen shows: the text that was formatted by hand if there is one, else the detailed description filled in.
std::string GetShownDescription(const AbilityDefinition& abilityDefinition);

std::string GetPercentString(float value, bool withSign);
std::string GetShieldString(const ShieldApplicationInfo& shield);
std::string GetRecoverString(const EntityRecoverInfo& recover);
std::string GetStatusString(const StatusApplicationInfo& status);
std::string GetStatModString(const EntityStatModifierInfo& statMod);
inline std::string GetBaseStatsString(const AbilityActionStats&) { return {}; }
inline std::string GetDamageStatsString(const DamageStats&) { return {}; }
inline std::string GetHealStatsString(const HealStats&) { return {}; }
inline std::string GetAffectorString(const EntityAffectorInfo&) { return {}; }
inline bool HasValue(float f) { return !Approximately(f, 0); }

}  // namespace tovake::AbilityActionDetailedDescriptionMapper
