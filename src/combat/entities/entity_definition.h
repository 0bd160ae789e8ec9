#pragma once

#include "combat/entities/combat_types.h"
#include "platform/data/asset.h"
#include "platform/data/dictionary.h"

namespace tovake {

class AbilityDefinition;

// A stat's range and starting value. In data, a lone number n is a stat from 0 to n that starts full.
struct EntityStatDefinition {
  NAMED_MEMBER_ENUM(DefaultValueType, MinValue, MaxValue, One, Custom);

  static void Describe(Type<EntityStatDefinition>& type);
  void ReadShortForm(const Node& node, Reader& reader);
  float DefaultValue() const;

  float minValue = 0;
  float maxValue = 0;
  DefaultValueType defaultValueType = DefaultValueType::MinValue;
  float customDefaultValue = 0;
};

using EntityStatDefinitionLookup = Dictionary<EntityStatType, EntityStatDefinition>;

// The stats of a hero whose own definition does not give them.
class EntityStatsSettings : public Asset {
 public:
  static void Describe(Type<EntityStatsSettings>& type);

  const EntityStatDefinition* GetDefaultInfo(EntityStatType statType) const;

  EntityStatDefinitionLookup statDefaultDefinitionLookup;
};

class EntityDefinition : public Asset {
 public:
  static void Describe(Type<EntityDefinition>& type);

  GameObject* GetInGamePrefab() const;

  std::string entityId;  // also ends the names of its pictures and models
  EntityStatDefinitionLookup baseStatLookup;
  std::vector<Ref<AbilityDefinition>> abilityDefinitions;  // a hero's: normal, skill, ultimate, secondary skill
  std::string entityInGamePrefabResourcesPath;
};

}  // namespace tovake
