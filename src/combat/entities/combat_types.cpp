/*
 * Lists the fields of the combat records by name, and turns ability ids into small numbers and
 * back. The table behind the numbers is built once, on the first lookup, from the definitions in
 * one folder, and both directions of lookup read that same list. The record of a hit relies on it:
 * it keeps the number when the table knows the id and the id's text otherwise, and reads back
 * whichever of the two it holds.
 */
#include "combat/entities/combat_types.h"

#include "platform/data/asset_folder.h"
#include "platform/data/describe.h"
#include "platform/data/node.h"
#include "platform/scene/application.h"
#include "platform/scene/object.h"

namespace tovake {

void EntityStatModifierInfo::Describe(Type<EntityStatModifierInfo>& type) {
  type.FIELD(type).FIELD(applyType).FIELD(value);
}

void PercentMultiplyModifierInfo::Describe(Type<PercentMultiplyModifierInfo>& type) {
  type.FIELD(statType).FIELD(multiplier);
}

void StatusApplicationInfo::Describe(Type<StatusApplicationInfo>& type) { type.FIELD(statusType).FIELD(duration); }

void EntityAffectorInfo::Describe(Type<EntityAffectorInfo>& type) { type.FIELD(enabled).FIELD(statusApplicationInfos); }

void CustomAffector::Describe(Type<CustomAffector>& type) { type.FIELD(useSelfAffectorInfo).FIELD(customAffectorId); }

void DamageStats::Describe(Type<DamageStats>& type) {
  type.FIELD(damage).FIELD(applyForceWithStartPosition).FIELD(damageForce).FIELD(forceLevel);
  type.FIELD(additionalCriticalRate).FIELD(affectorInfo);
}

void DamageProfileInfo::Describe(Type<DamageProfileInfo>& type) { type.FIELD(abilityId).FIELD(damageStats); }

void HealStats::Describe(Type<HealStats>& type) { type.FIELD(healType).FIELD(healAmount); }

void EntityRecoverInfo::Describe(Type<EntityRecoverInfo>& type) {
  type.FIELD(hpRecoverType).FIELD(hpRecoverValue).FIELD(mpRecoverValue).FIELD(ultimateChargeRecoverValue);
}

const std::vector<std::string>& AbilityIdTable::Ids() {
  if (ids) return *ids;
  constexpr std::string_view kFolder = "abilities/";
  constexpr std::string_view kExtension = ".yaml";
  // The list exists from here on, even if nothing is added to it, so a folder without abilities is
  // not searched again on the next call.
  ids.emplace();
  // Only the ids are read, so that a host does not load the abilities that nobody in its match has.
  AssetFolder& assets = *App().settings.assets;
  for (const std::string& file : assets.List(kFolder)) {
    if (!file.ends_with(kExtension)) continue;
    const Node* document = nullptr;
    // The document is asked for without the extension, so a listed "dash.yaml" becomes "dash". The
    // pointer stays null if nothing is found, and the file is then skipped.
    Guarded(nullptr,
            [&] { document = assets.FindDocument(std::string_view(file).substr(0, file.size() - kExtension.size())); });
    const Node* type = document ? document->Find("type") : nullptr;
    const Node* id = document ? document->Find("id") : nullptr;
    if (!type || !type->IsScalar() || type->Scalar() != "AbilityDefinition" || !id || !id->IsScalar()) continue;
    // A repeated id keeps its first place and takes no second one, so ids read as a, b, a, c get
    // the numbers 1, 2 and 3.
    if (std::ranges::find(*ids, id->Scalar()) == ids->end()) ids->push_back(id->Scalar());
  }
  return *ids;
}

int AbilityIdTable::NumberOf(std::string_view id) {
  const auto& known = Ids();
  const auto found = std::ranges::find(known, id);
  return found == known.end() ? 0 : static_cast<int>(found - known.begin()) + 1;
}

std::string_view AbilityIdTable::IdOf(int number) {
  const auto& known = Ids();
  // With three known ids, 1 to 3 give an id, while 0, 4 and negative numbers give an empty view.
  // The view points into the table's own list.
  return number >= 1 && number <= std::ssize(known) ? std::string_view(known[number - 1]) : std::string_view();
}

EntityDamageVisualInfo::EntityDamageVisualInfo(int damage, std::string_view abilityId, AbilityIdTable& abilities,
                                               Vec3 hitPosition, int damageTick)
    : damage(damage), abilityNumber(abilities.NumberOf(abilityId)), hitPosition(hitPosition), damageTick(damageTick) {
  if (abilityNumber == 0) otherAbilityId = abilityId;
}

// The result can point into this record's own text, so it must not outlive the record.
std::string_view EntityDamageVisualInfo::AbilityId(AbilityIdTable& abilities) const& {
  return abilityNumber == 0 ? otherAbilityId.View() : abilities.IdOf(abilityNumber);
}

}  // namespace tovake
