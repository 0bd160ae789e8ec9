// The records of a player's last matches, as they are stored in the per-player data.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tovake {

class JsonMapper;

// Name and id are absent for a hero whose player was unknown when the round started. A bot's id is empty.
struct BattleLogPlayerEntry {
  void Map(JsonMapper& json);

  std::optional<std::string> playerName;
  std::optional<std::string> backendId;
  int teamId = 0;
  int characterIndex = 0;
  float performanceScore = 0;
  bool isMvp = false;
  bool isBot = false;  // never set: the log does not give bots away
};

struct BattleLogEntry {
  void Map(JsonMapper& json);

  int gameMode = 0;  // a GameModeType
  float matchDuration = 0;
  int winnerTeamId = 0;          // -1 for a draw
  std::string matchStartedDate;  // ISO 8601; in fact the time at which the round ended
  std::vector<BattleLogPlayerEntry> playerDatas;
};

struct BattleLogList {
  static constexpr const char* LogKey = "BattleLogs";
  static constexpr size_t kMaxEntries = 5;

  // The stored text "0" is an empty list. Nothing for text that is no list.
  static std::optional<BattleLogList> FromStoredText(std::string_view text);
  std::string ToStoredText() const;
  void Map(JsonMapper& json);

  // Drops the oldest records to make room.
  void Append(BattleLogEntry entry);

  std::vector<BattleLogEntry> logEntries;  // oldest first
};

}  // namespace tovake
