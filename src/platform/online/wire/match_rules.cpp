/*
 * Turns match results into rank scores and counters, by rules loaded from a JSON file. Load
 * rejects a file whose loss would raise the score, and Stake relies on that. Scores and counters
 * that change here pass through Clamped, so they stay between 0 and INT32_MAX.
 */
#include "platform/online/wire/match_rules.h"

#include <algorithm>

#include "platform/files/files.h"

namespace tovake::wire {
namespace {

// Takes 64 bits so that the sum is made before it can overflow: a counter at INT32_MAX stays there
// when counted up.
int Clamped(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, INT32_MAX)); }

void CountUp(int& counter) { counter = Clamped(int64_t{counter} + 1); }

}  // namespace

MatchResult ResultOfTeam(int teamId, int winnerTeamId) {
  // Tested first, so that team 0 does not win a match whose winner is 0.
  if (winnerTeamId <= 0) return MatchResult::Draw;
  return winnerTeamId == teamId ? MatchResult::Win : MatchResult::Lose;
}

MatchCounters MatchCounters::From(const TextTable& data) {
  return {.gamesPlayed = FindNumber(data, kGamesPlayedKey),
          .victories = FindNumber(data, kVictoriesKey),
          .winStreak = FindNumber(data, kWinStreakKey),
          .longestWinStreak = FindNumber(data, kLongestWinStreakKey)};
}

TextTable MatchCounters::ToData() const {
  return {{kWinStreakKey, std::to_string(winStreak)},
          {kLongestWinStreakKey, std::to_string(longestWinStreak)},
          {kGamesPlayedKey, std::to_string(gamesPlayed)},
          {kVictoriesKey, std::to_string(victories)}};
}

MatchRules MatchRules::Load(const std::string& path) {
  const std::optional<std::string> text = ReadFile(path);
  if (!text) throw std::runtime_error(path + ": cannot read it");
  try {
    MatchRules rules = FromJson<MatchRules>(Json::Parse(*text));
    // Thrown inside the try, so this message gets the file's path in front like a parse error.
    if (rules.lose.rankChange > 0) throw JsonError("lose.rankChange: a loss may not raise the rank score");
    return rules;
  } catch (const JsonError& error) {
    throw std::runtime_error(path + ": " + error.what());
  }
}

const MatchPayout& MatchRules::For(MatchResult result) const {
  switch (result) {
    case MatchResult::Win: return win;
    case MatchResult::Lose: return lose;
    case MatchResult::Draw: break;
  }
  return draw;
}

// Taken from the clamped score: with a loss of -20, a score of 100 stakes 20, but a score of 15
// stakes only 15.
int MatchRules::Stake(int rankScore) const { return rankScore - RankScoreAfter(rankScore, MatchResult::Lose); }

int MatchRules::RankScoreAfter(int rankScoreAtStart, MatchResult result) const {
  return Clamped(int64_t{rankScoreAtStart} + For(result).rankChange);
}

MatchCounters MatchRules::CountersAfter(MatchCounters counters, MatchResult result) const {
  CountUp(counters.gamesPlayed);
  // Only a loss breaks the streak; a draw counts as a game played and leaves the streak as it was.
  if (result == MatchResult::Lose) counters.winStreak = 0;
  if (result != MatchResult::Win) return counters;
  CountUp(counters.victories);
  CountUp(counters.winStreak);
  // Must follow the count above: a streak of 4 that equals the longest becomes 5, and so does the
  // longest.
  counters.longestWinStreak = std::max(counters.longestWinStreak, counters.winStreak);
  return counters;
}

}  // namespace tovake::wire
