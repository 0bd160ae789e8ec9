/*
 * Turns entity data into starting stat values and a prefab to load. A stat entry can be read field
 * by field or from a single value through ReadShortForm, and DefaultValue then applies its rule
 * for the start.
 */
#include "combat/entities/entity_definition.h"

#include "combat/abilities/ability_definition.h"
#include "platform/data/describe.h"
#include "platform/scene/game_object.h"

namespace tovake {

void EntityStatDefinition::Describe(Type<EntityStatDefinition>& type) {
  type.FIELD(minValue).FIELD(maxValue).FIELD(defaultValueType).FIELD(customDefaultValue);
}

// The whole struct is replaced first, so nothing from an earlier read survives. A lone 150 gives
// minValue 0, maxValue 150 and a DefaultValue of 150.
void EntityStatDefinition::ReadShortForm(const Node& node, Reader& reader) {
  *this = {.defaultValueType = DefaultValueType::MaxValue};
  ReadValue(maxValue, node, reader);
}

float EntityStatDefinition::DefaultValue() const {
  switch (defaultValueType) {
    case DefaultValueType::MinValue: return minValue;
    case DefaultValueType::MaxValue: return maxValue;
    // One and Custom are not held to the range: with a maxValue of 0.5, One still gives 1.
    case DefaultValueType::One: return 1;
    case DefaultValueType::Custom: return customDefaultValue;
  }
  return 0;
}

void EntityStatsSettings::Describe(Type<EntityStatsSettings>& type) {
  type.Extends<Asset>().FIELD(statDefaultDefinitionLookup);
}
REGISTER_TYPE(EntityStatsSettings);

const EntityStatDefinition* EntityStatsSettings::GetDefaultInfo(EntityStatType statType) const {
  // A stat without an entry gives null after the log line, so callers must check the result.
  const EntityStatDefinition* definition = statDefaultDefinitionLookup.Find(statType);
  if (!definition) LogError("Get Entity stat default definition failed. Type: {}", EnumName(statType));
  return definition;
}

void EntityDefinition::Describe(Type<EntityDefinition>& type) {
  type.Extends<Asset>().FIELD(entityId).FIELD(baseStatLookup).FIELD(abilityDefinitions);
  type.FIELD(entityInGamePrefabResourcesPath);
}
REGISTER_TYPE(EntityDefinition);

GameObject* EntityDefinition::GetInGamePrefab() const {
  return Resources::Load<GameObject>(entityInGamePrefabResourcesPath);
}

}  // namespace tovake
