// What a ranked match takes and pays. The game settles its own player's match by these rules, and the service accepts
// exactly what they give, so both read them from one file: assets/service/match_rewards.json.
#pragma once

#include "platform/online/wire/protocol.h"

namespace tovake::wire {

// In the order of the game's own results.
enum class MatchResult { Draw, Win, Lose };

// The result of team `teamId` when `winnerTeamId` won; 0 or less is a draw.
MatchResult ResultOfTeam(int teamId, int winnerTeamId);

struct MatchPayout {
  int coins = 0;
  int rankChange = 0;

  void Map(JsonMapper& json) { json.Required("coins", coins).Required("rankChange", rankChange); }
};

// The four counters of a player's per-player data, under the keys named here.
struct MatchCounters {
  static constexpr const char* kGamesPlayedKey = "GamePlayedCount";
  static constexpr const char* kVictoriesKey = "VictoryCount";
  static constexpr const char* kWinStreakKey = "CurrentWinStreak";
  static constexpr const char* kLongestWinStreakKey = "MaxWinStreak";
  static constexpr const char* kKeys[] = {kWinStreakKey, kLongestWinStreakKey, kGamesPlayedKey, kVictoriesKey};

  int gamesPlayed = 0;
  int victories = 0;
  int winStreak = 0;
  int longestWinStreak = 0;

  // A value that is absent or not a whole number counts as 0.
  static MatchCounters From(const TextTable& data);
  TextTable ToData() const;
  bool operator==(const MatchCounters&) const = default;
};

struct MatchRules {
  std::string currency;  // the code of the coins that a match pays
  MatchPayout draw;
  MatchPayout win;
  MatchPayout lose;

  // Throws with the file's name and what is wrong in it.
  static MatchRules Load(const std::string& path);

  const MatchPayout& For(MatchResult result) const;
  // The points held back at the round's start: what a loss costs, and never more than the player has.
  int Stake(int rankScore) const;
  // The rank score after a match, from the one before its stake was taken.
  int RankScoreAfter(int rankScoreAtStart, MatchResult result) const;
  MatchCounters CountersAfter(MatchCounters counters, MatchResult result) const;

  void Map(JsonMapper& json) {
    json.Required("currency", currency).Required("draw", draw).Required("win", win).Required("lose", lose);
  }
};

}  // namespace tovake::wire
