/*
 * Finds a hero's models and pictures by building resource paths from its entityId, and finds the
 * heroes themselves by id in one library asset. Paths are put together anew for each call, so
 * renaming a resource or an entityId breaks the link between them without any compile error. Both
 * asynchronous model loads go through LoadModel, which adds the hero's id to the result.
 */
#include "combat/entities/heroes/character_definition.h"

#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/scene/game_object.h"

namespace tovake {

void CharacterStatsInfo::Describe(Type<CharacterStatsInfo>& type) { type.FIELD(rangeType).FIELD(speedType); }

void CharacterDisplayInfo::Describe(Type<CharacterDisplayInfo>& type) {
  type.FIELD(displayName).FIELD(subDisplayName).FIELD(roleName).OPTIONAL(icon).FIELD(statsInfo);
}

void CharacterDefinition::Describe(Type<CharacterDefinition>& type) {
  type.Extends<EntityDefinition>().FIELD(characterId).FIELD(displayInfo).FIELD(MainColor).FIELD(isLockedInitially);
}
REGISTER_TYPE(CharacterDefinition);

// A plain, case-sensitive text search: "Giant,Lycan" unlocks Lycan but not Mantis, and an empty
// text unlocks just the heroes that are not locked at first. No hero's name may therefore be part
// of another's: one called Dragon would be found inside DragonGirl.
bool CharacterDefinition::IsUnlockedBy(std::string_view unlockedCharacterIds) const {
  return !isLockedInitially || unlockedCharacterIds.find(EnumName(characterId)) != std::string_view::npos;
}

GameObject* CharacterDefinition::GetDefaultSkinDisplayPrefab() const {
  return Resources::Load<GameObject>(DisplayModelPath());
}

void CharacterDefinition::GetDefaultSkinDisplayPrefabAsync(Owner host, CompletedAction completed) const {
  LoadModel(host, DisplayModelPath(), std::move(completed));
}

void CharacterDefinition::GetMatchEndDefaultSkinDisplayPrefabAsync(Owner host, CompletedAction completed) const {
  // The space belongs to the resource name: an entityId of Foo gives "ModelDisplay_Default_Foo
  // v1".
  LoadModel(host, DisplayModelPath() + " v1", std::move(completed));
}

void CharacterDefinition::LoadModel(Owner host, std::string modelPath, CompletedAction completed) const {
  // The id is copied into the callback, so that it does not reach back into this definition when
  // the load completes. It also lets a caller with several loads under way tell which hero a model
  // belongs to. With an empty callback the load still runs.
  Resources::LoadAsync<GameObject>(host, std::move(modelPath),
                                   [id = characterId, completed = std::move(completed)](GameObject* model) {
                                     if (completed) completed(id, model);
                                   });
}

Sprite* CharacterDefinition::GetMatchStartPortrait() const {
  return Resources::Load<Sprite>("Versus Screen/MatchStart_" + entityId);
}

Sprite* CharacterDefinition::GetMatchEndPortrait() const {
  return Resources::Load<Sprite>("Character_MatchEnd_" + entityId);
}

Sprite* CharacterDefinition::GetInGameIcon() const {
  return Resources::Load<Sprite>("Character_InGameIcon_" + entityId);
}

Sprite* CharacterDefinition::GetRoundIcon() const { return Resources::Load<Sprite>("RoundIcon_" + entityId); }

Sprite* CharacterDefinition::GetBattleLogIcon() const {
  return Resources::Load<Sprite>("Battle Logs Character Image/BattleLog_" + entityId);
}

void CharacterLibrary::Describe(Type<CharacterLibrary>& type) {
  type.Extends<Asset>().FIELD(characterDefinitionLookup).FIELD(characterDefaultStats);
}
REGISTER_TYPE(CharacterLibrary);

// The address of a reference, so callers have no null to test for.
CharacterLibrary* CharacterLibrary::instance() { return &Resources::LoadRequired<CharacterLibrary>(ResourcePath); }

// Callers have to be ready for null, since an unknown id is logged and not replaced by a default
// hero.
CharacterDefinition* CharacterLibrary::GetCharacterDefinition(GameCharacterId gameCharacterId) const {
  if (const auto* definition = characterDefinitionLookup.Find(gameCharacterId)) return *definition;
  LogError("Game character id invalid. GameCharacterId: {}", EnumName(gameCharacterId));
  return nullptr;
}

}  // namespace tovake
