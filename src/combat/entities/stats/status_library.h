#pragma once

#include "combat/entities/combat_types.h"
#include "platform/data/asset.h"

namespace tovake {

class Sprite;

// What a second application does to the time left: Override keeps the longer of the two, Addition sums them.
NAMED_ENUM(EntityStatusApplyType, Override, Addition);
NAMED_ENUM(EntityStatusCategory, Neutral, Positive, Negative);

struct EntityStatusDefinition {
  static void Describe(Type<EntityStatusDefinition>& type);

  Sprite* GetIcon() const;
  GameObject* GetPrefab() const;

  EntityStatusType type = EntityStatusType::Undefined;
  std::string displayName;
  bool showDisplayNameInDescription = false;
  EntityStatusApplyType applyType = EntityStatusApplyType::Override;
  std::string description;
  EntityStatusCategory statusCategory = EntityStatusCategory::Neutral;
  bool isControl = false;
  std::vector<EntityStatModifierInfo> mods;
  std::vector<PercentMultiplyModifierInfo> percentMultiplyModifierInfos;
};

class EntityStatusLibrary : public Asset {
 public:
  static constexpr const char* ResourcePath = "EntityStatusLibrary";

  static void Describe(Type<EntityStatusLibrary>& type);
  static EntityStatusLibrary* instance();

  // Lasts as long as the Application. None, after an error line, for a type that it lacks.
  const EntityStatusDefinition* GetStatusDefinition(EntityStatusType statusType) const;
  // Empty for a status that descriptions do not name.
  std::string GetDisplayNameForAbilityDescription(EntityStatusType statusType) const;

  std::vector<EntityStatusDefinition> definitions;

 private:
  void OnLoaded() override;
};

}  // namespace tovake
