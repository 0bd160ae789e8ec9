/*
 * Keeps the status definitions in one loaded asset and finds them by type. Loading refuses
 * duplicates, which lets the search stop at the first match. Icons and prefabs are not stored in a
 * definition but loaded from paths built from the name of its type.
 */
#include "combat/entities/stats/status_library.h"

#include <set>

#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/scene/game_object.h"

namespace tovake {

void EntityStatusDefinition::Describe(Type<EntityStatusDefinition>& type) {
  type.FIELD(type).FIELD(displayName).FIELD(showDisplayNameInDescription).FIELD(applyType).FIELD(description);
  type.FIELD(statusCategory).FIELD(isControl).FIELD(mods).FIELD(percentMultiplyModifierInfos);
}

Sprite* EntityStatusDefinition::GetIcon() const {
  // The file name must equal the enum value's name, so renaming one means renaming the other; the
  // same goes for the prefab below.
  return Resources::Load<Sprite>("CharacterStatuses/Icons/" + EnumName(type));
}

GameObject* EntityStatusDefinition::GetPrefab() const {
  return Resources::Load<GameObject>("CharacterStatuses/Prefabs/" + EnumName(type));
}

void EntityStatusLibrary::Describe(Type<EntityStatusLibrary>& type) { type.Extends<Asset>().FIELD(definitions); }
REGISTER_TYPE(EntityStatusLibrary);

EntityStatusLibrary* EntityStatusLibrary::instance() {
  return &Resources::LoadRequired<EntityStatusLibrary>(ResourcePath);
}

void EntityStatusLibrary::OnLoaded() {
  std::set<EntityStatusType> seen;
  for (const EntityStatusDefinition& definition : definitions) {
    // The insertion fails for a type already seen. Throwing at load time brings up the mistake
    // before a lookup can silently pass over the second entry.
    if (!seen.insert(definition.type).second) throw DataError(EnumName(definition.type) + " is defined twice");
  }
}

const EntityStatusDefinition* EntityStatusLibrary::GetStatusDefinition(EntityStatusType statusType) const {
  for (const EntityStatusDefinition& definition : definitions) {
    // The pointer leads into the vector, so definitions must not grow or shrink while callers hold
    // on to it.
    if (definition.type == statusType) return &definition;
  }
  LogError("Type not found. Type: {}", EnumName(statusType));
  return nullptr;
}

std::string EntityStatusLibrary::GetDisplayNameForAbilityDescription(EntityStatusType statusType) const {
  const EntityStatusDefinition* definition = GetStatusDefinition(statusType);
  // An unknown type gives the same empty text as a hidden name, but GetStatusDefinition has logged
  // an error for it.
  return definition && definition->showDisplayNameInDescription ? definition->displayName : "";
}

}  // namespace tovake
