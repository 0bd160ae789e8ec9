// A player's trophies: one statistic, on which the service keeps a leaderboard.
#pragma once

#include "backend/reply.h"
#include "platform/online/wire/progress.h"

namespace tovake::BackendModule {

namespace BackendStatisticsManager {

inline constexpr const char* StatKey_RankScore = "RankScore";

inline AppLocal<Event<const wire::Statistics&>> SuccessGetStatisticsEvent;
inline AppLocal<Event<>> SuccessUpdateStatisticsEvent;

void UpdateStatistic(const std::string& statName, int value, Reply<wire::Empty> reply = {});
void UpdateStatistic(const std::vector<wire::Statistic>& stats, Reply<wire::Empty> reply = {});
void GetStatistic(const std::vector<std::string>& statNames, Reply<wire::Statistics> reply = {});

}  // namespace BackendStatisticsManager

namespace BackendLeaderboardManager {

inline constexpr int LeaderboardMaxResultsCount = 10;

inline AppLocal<Event<const wire::Leaderboard&>> SuccessGetLeaderboardEvent;
inline AppLocal<Event<const wire::Leaderboard&>> SuccessGetSelfInLeaderboardEvent;

void GetLeaderboard(Reply<wire::Leaderboard> reply = {});
void GetSelfInLeaderboard(Reply<wire::Leaderboard> reply = {});
// Reports nothing, not even a failure. Writes reach the service in the order of the calls. The rank score is only
// ever a match's stake or result, so each is sent until the service answers.
void SetRankScore(int value);

}  // namespace BackendLeaderboardManager
}  // namespace tovake::BackendModule
