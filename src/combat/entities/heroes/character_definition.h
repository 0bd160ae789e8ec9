#pragma once

#include <functional>

#include "combat/entities/entity_definition.h"
#include "combat/entities/heroes/character_id.h"
#include "platform/math/color.h"

namespace tovake {

class Component;
class Sprite;

NAMED_ENUM(RangeType, Undefined, Short, Medium, Far);
NAMED_ENUM(SpeedType, Undefined, Slow, Medium, Fast);

struct CharacterStatsInfo {
  static void Describe(Type<CharacterStatsInfo>& type);

  RangeType rangeType = RangeType::Undefined;
  SpeedType speedType = SpeedType::Undefined;
};

struct CharacterDisplayInfo {
  static void Describe(Type<CharacterDisplayInfo>& type);

  std::string displayName;
  std::string subDisplayName;
  std::string roleName;
  Ref<Sprite> icon;
  CharacterStatsInfo statsInfo;
};

// One hero. Its pictures and models are resources named after its entityId; a missing one is none.
class CharacterDefinition : public EntityDefinition {
 public:
  using CompletedAction = std::function<void(GameCharacterId, GameObject*)>;

  static void Describe(Type<CharacterDefinition>& type);

  GameObject* GetDefaultSkinDisplayPrefab() const;
  void GetDefaultSkinDisplayPrefabAsync(Owner host, CompletedAction completed) const;
  void GetMatchEndDefaultSkinDisplayPrefabAsync(Owner host, CompletedAction completed) const;
  Sprite* GetMatchStartPortrait() const;
  Sprite* GetMatchEndPortrait() const;
  Sprite* GetInGameIcon() const;
  Sprite* GetRoundIcon() const;
  Sprite* GetBattleLogIcon() const;
  // Whether a player may play this hero, by the stored text that names each hero the player has unlocked. A hero that
  // is not locked at first is everyone's.
  bool IsUnlockedBy(std::string_view unlockedCharacterIds) const;

  GameCharacterId characterId = GameCharacterId::GunBoy;
  CharacterDisplayInfo displayInfo;
  Color MainColor;
  bool isLockedInitially = false;

 private:
  std::string DisplayModelPath() const { return "ModelDisplay_Default_" + entityId; }
  void LoadModel(Owner host, std::string modelPath, CompletedAction completed) const;
};

class CharacterLibrary : public Asset {
 public:
  static constexpr const char* ResourcePath = "CharacterLibrary";
  static constexpr int CharacterCount = kHeroCount;

  static void Describe(Type<CharacterLibrary>& type);
  static CharacterLibrary* instance();

  // None, after an error line, for an id that it lacks. To ask quietly, use the lookup.
  CharacterDefinition* GetCharacterDefinition(GameCharacterId gameCharacterId) const;

  Dictionary<GameCharacterId, Ref<CharacterDefinition>> characterDefinitionLookup;
  Ref<EntityStatsSettings> characterDefaultStats;
};

}  // namespace tovake
