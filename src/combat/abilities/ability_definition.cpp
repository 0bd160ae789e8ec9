/*
 * Finds an ability's custom entries by id and describes its data types field by field. The custom
 * lookups share one linear search, which logs a miss and returns null; the caller then picks the
 * substitute, such as the plain damage stats or 0. Nothing is cached, so a lookup costs a walk
 * through its list.
 */
#include "combat/abilities/ability_definition.h"

#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/scene/log.h"

namespace tovake {
namespace {

// Compares ids exactly and returns the first match, so a second entry with the same id is never
// reached. The pointer leads into the vector and holds until that vector is changed.
template <class Entry>
const Entry* FindEntry(const std::vector<Entry>& entries, std::string_view id, std::string_view kind) {
  for (const Entry& entry : entries) {
    if (entry.id == id) return &entry;
  }
  LogInfo("Custom {} not found. Id: {}", kind, id);
  return nullptr;
}

}  // namespace

void AbilityActionStats::Describe(Type<AbilityActionStats>& type) {
  type.FIELD(cooldown).FIELD(mpCost).FIELD(mpConsumptionRate).FIELD(mpRequired).FIELD(ultimateChargeRequired);
}

void AbilityActionDisplayInfo::Describe(Type<AbilityActionDisplayInfo>& type) {
  type.FIELD(displayName).FIELD(description).FIELD(detailedDescription).FIELD(formattedDetailedDescription);
  type.OPTIONAL(icon).OPTIONAL(glowIcon);
}

void ShieldApplicationInfo::Describe(Type<ShieldApplicationInfo>& type) { type.FIELD(amount).FIELD(duration); }

void CustomDamageStatsInfo::Describe(Type<CustomDamageStatsInfo>& type) { type.FIELD(id).FIELD(damageStats); }

void CustomAffectorInfo::Describe(Type<CustomAffectorInfo>& type) { type.FIELD(id).FIELD(affectorInfo); }

void CustomRecoverInfo::Describe(Type<CustomRecoverInfo>& type) { type.FIELD(id).FIELD(recoverInfo); }

void CustomValueInfo::Describe(Type<CustomValueInfo>& type) { type.FIELD(id).FIELD(value); }

void AbilityDefinition::Describe(Type<AbilityDefinition>& type) {
  type.Extends<Asset>().FIELD(id).FIELD(stats).FIELD(displayInfo).FIELD(damageStats).FIELD(customDamageStats);
  type.FIELD(healStats).FIELD(selfAffectorInfo).FIELD(applySelfAffectorOnExecution).FIELD(customAffectorInfos);
  type.FIELD(customRecoverInfos).FIELD(customValueInfos).FIELD(shieldApplicationInfo).FIELD(shouldDisplayDetails);
}
REGISTER_TYPE(AbilityDefinition);

const DamageStats& AbilityDefinition::GetDamageStats(bool useCustom, std::string_view customId) const {
  // With useCustom off there is no search, so customId is ignored and nothing is logged.
  const auto* entry = useCustom ? FindEntry(customDamageStats, customId, "damage stats") : nullptr;
  return entry ? entry->damageStats : damageStats;
}

const EntityAffectorInfo& AbilityDefinition::GetCustomAffectorInfo(const CustomAffector& customAffector) const {
  // The flag beats the id, which is then not even looked up.
  return customAffector.useSelfAffectorInfo ? selfAffectorInfo : GetCustomAffectorInfo(customAffector.customAffectorId);
}

const EntityAffectorInfo& AbilityDefinition::GetCustomAffectorInfo(std::string_view customId) const {
  // The result is a reference, so the empty info has to outlive the call; a local object would
  // leave it dangling.
  static const EntityAffectorInfo kNothing;
  const auto* entry = FindEntry(customAffectorInfos, customId, "affector info");
  return entry ? entry->affectorInfo : kNothing;
}

EntityRecoverInfo AbilityDefinition::GetCustomRecoverInfo(std::string_view customId) const {
  const auto* entry = FindEntry(customRecoverInfos, customId, "recover info");
  return entry ? entry->recoverInfo : EntityRecoverInfo();
}

float AbilityDefinition::GetCustomValue(std::string_view customId) const {
  const auto* entry = FindEntry(customValueInfos, customId, "value");
  return entry ? entry->value : 0;
}

// The icon is found by the ability's id, not through displayInfo.icon: an id of "dash" loads
// "Icons/dash".
Sprite* AbilityDefinition::GetIcon() const { return Resources::Load<Sprite>("Icons/" + id); }

}  // namespace tovake
