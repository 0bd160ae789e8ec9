#pragma once

#include <string>
#include <vector>

#include "platform/data/asset.h"
#include "platform/data/dictionary.h"
#include "platform/data/named_enum.h"

namespace tovake {

class GameObject;
class Sprite;

NAMED_ENUM(GameModeType, None = 0, Debug = 1, Deathmatch_3v3 = 2, GemGrab_3v3 = 3, ZoneCapture_3v3 = 4, Tutorial = 99);

inline constexpr GameModeType kOnlineGameModes[] = {GameModeType::Deathmatch_3v3, GameModeType::GemGrab_3v3,
                                                    GameModeType::ZoneCapture_3v3};

class GameModeDefinition : public Asset {
 public:
  static void Describe(Type<GameModeDefinition>& type);

  int MinPlayerAmountToStart() const { return minTeamAmount * minPlayerInEachTeam; }
  int MaxPlayerAmountInGame() const { return maxTeamAmount * maxPlayerAmountInTeam; }
  // Each is -1 when there is no such limit.
  int ScoreToWin() const { return hasScoreLimit ? scoreToWin : -1; }
  float TimeLimit() const { return hasTimeLimit ? timeLimit : -1; }
  // A template with a GameModeController on its root; none for an index outside the list.
  GameObject* GetMap(int index) const;

  GameModeType gameMode = GameModeType::None;
  int minTeamAmount = 0;
  int maxTeamAmount = 0;
  int minPlayerInEachTeam = 0;
  int maxPlayerAmountInTeam = 0;
  std::string displayName;
  std::string description;
  Ref<Sprite> icon;
  bool hasScoreLimit = false;
  int scoreToWin = 0;
  bool hasTimeLimit = false;
  float timeLimit = 0;
  std::vector<std::string> maps;  // paths, so that a menu which only names the modes loads no arena

 private:
  void OnLoaded() override;
};

class GameModeLibrary : public Asset {
 public:
  static constexpr const char* ResourcePath = "GameModeLibrary";

  static void Describe(Type<GameModeLibrary>& type);
  static GameModeLibrary* instance() { return Resources::Load<GameModeLibrary>(ResourcePath); }

  // None, after a log line, for a mode that it lacks.
  GameModeDefinition* GetDefinition(GameModeType gameMode) const;

  Dictionary<GameModeType, Ref<GameModeDefinition>> gameModeLookup;
};

}  // namespace tovake
