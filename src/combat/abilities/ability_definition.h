/*
 * Holds the data of one ability: costs, texts, damage, heal, affector, recover and shield numbers,
 * plus lists of extra entries that tasks and description placeholders pick by id. The small
 * structs pair an id with a payload or group related values, and AbilityDefinition gathers them
 * into one asset. Custom entries are meant to be read through its getters, since these handle an
 * id that is not in the list.
 */
#pragma once

#include <string>
#include <vector>

#include "combat/entities/combat_types.h"
#include "platform/data/asset.h"

namespace tovake {

class Sprite;

struct AbilityActionStats {
  static void Describe(Type<AbilityActionStats>& type);

  float cooldown = 0;
  float mpCost = 0;
  float mpConsumptionRate = 0;
  float mpRequired = 0;
  float ultimateChargeRequired = 0;
};

struct AbilityActionDisplayInfo {
  static void Describe(Type<AbilityActionDisplayInfo>& type);

  std::string displayName;
  std::string description;
  std::string detailedDescription;           // with placeholders; see ability_description.h
  std::string formattedDetailedDescription;  // shown in its place when it is not empty
  Ref<Sprite> icon;
  Ref<Sprite> glowIcon;  // for an ultimate that is ready
};

struct ShieldApplicationInfo {
  static void Describe(Type<ShieldApplicationInfo>& type);

  float amount = 0;
  float duration = 0;
};

struct CustomDamageStatsInfo {
  static void Describe(Type<CustomDamageStatsInfo>& type);

  std::string id;
  DamageStats damageStats;
};

struct CustomAffectorInfo {
  static void Describe(Type<CustomAffectorInfo>& type);

  std::string id;
  EntityAffectorInfo affectorInfo;
};

struct CustomRecoverInfo {
  static void Describe(Type<CustomRecoverInfo>& type);

  std::string id;
  EntityRecoverInfo recoverInfo;
};

struct CustomValueInfo {
  static void Describe(Type<CustomValueInfo>& type);

  std::string id;
  float value = 0;
};

// One ability's numbers and texts. A custom entry that is missing is logged, and gives something harmless.
class AbilityDefinition : public Asset {
 public:
  static void Describe(Type<AbilityDefinition>& type);

  // Falls back on `damageStats`.
  const DamageStats& GetDamageStats(bool useCustom, std::string_view customId) const;
  // There are no custom heals.
  const HealStats& GetHealStats(bool /*useCustom*/, std::string_view /*customId*/) const { return healStats; }
  const EntityAffectorInfo& GetCustomAffectorInfo(const CustomAffector& customAffector) const;
  // Refers into this definition or, for an unknown id, to one empty info shared by all
  // definitions.
  const EntityAffectorInfo& GetCustomAffectorInfo(std::string_view customId) const;
  EntityRecoverInfo GetCustomRecoverInfo(std::string_view customId) const;
  // An unknown id gives 0, which the caller can't tell from a stored 0.
  float GetCustomValue(std::string_view customId) const;
  Sprite* GetIcon() const;

  // Also forms the icon's path and tags the damage of AbilityActionTask_Damaging, so a new id
  // needs an icon of the same name.
  std::string id;
  AbilityActionStats stats;
  AbilityActionDisplayInfo displayInfo;
  DamageStats damageStats;
  std::vector<CustomDamageStatsInfo> customDamageStats;
  HealStats healStats;
  // Serves the self affector task, {aff|self} and custom affectors that set useSelfAffectorInfo.
  EntityAffectorInfo selfAffectorInfo;
  bool applySelfAffectorOnExecution = false;
  std::vector<CustomAffectorInfo> customAffectorInfos;
  std::vector<CustomRecoverInfo> customRecoverInfos;
  std::vector<CustomValueInfo> customValueInfos;
  ShieldApplicationInfo shieldApplicationInfo;
  bool shouldDisplayDetails = true;
};

}  // namespace tovake
