/*
 * Describes game modes as data assets and finds them by type. A definition checks its map names
 * when it is loaded, but loads a map only when GetMap asks for it.
 */
#include "match/modes/game_mode.h"

#include "platform/data/asset_folder.h"
#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/scene/game_object.h"

namespace tovake {

void GameModeDefinition::Describe(Type<GameModeDefinition>& type) {
  type.Extends<Asset>().FIELD(gameMode).FIELD(minTeamAmount).FIELD(maxTeamAmount);
  type.FIELD(minPlayerInEachTeam).FIELD(maxPlayerAmountInTeam).FIELD(displayName).FIELD(description).OPTIONAL(icon);
  type.FIELD(hasScoreLimit).FIELD(scoreToWin).FIELD(hasTimeLimit).FIELD(timeLimit).FIELD(maps);
}
REGISTER_TYPE(GameModeDefinition);

void GameModeDefinition::OnLoaded() {
  for (const std::string& map : maps) {
    // Names are listed without their extension, so "arena" needs "arena.yaml". A wrong name stops
    // the loading here instead of surfacing when the map is picked.
    if (!App().settings.assets->Has(map + ".yaml")) throw DataError("there is no map '" + map + "'");
  }
}

GameObject* GameModeDefinition::GetMap(int index) const {
  // With three maps, 0 to 2 are valid; other indices give null.
  return index >= 0 && index < std::ssize(maps) ? LoadAsset<GameObject>(maps[index]) : nullptr;
}

void GameModeLibrary::Describe(Type<GameModeLibrary>& type) { type.Extends<Asset>().FIELD(gameModeLookup); }
REGISTER_TYPE(GameModeLibrary);

GameModeDefinition* GameModeLibrary::GetDefinition(GameModeType gameMode) const {
  // A mode without an entry is logged and gives null, which callers must handle.
  if (const auto* found = gameModeLookup.Find(gameMode)) return *found;
  LogInfo("Game mode definition not found. {}", EnumName(gameMode));
  return nullptr;
}

}  // namespace tovake
