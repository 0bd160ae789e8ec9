/*
 * Writes and reads player statistics and the leaderboard built on the rank score. Each call sends
 * one request; on success the caller's reply runs first, and then the matching event tells
 * everyone else. SetRankScore stands apart, with neither reply nor event.
 */
#include "backend/account/statistics.h"

namespace tovake::BackendModule {

using BackendErrorHandler::ReplyThenLog;
using BackendStatisticsManager::StatKey_RankScore;

void BackendStatisticsManager::UpdateStatistic(const std::string& statName, int value, Reply<wire::Empty> reply) {
  // Naming the vector type selects the overload below, which does the sending for both.
  UpdateStatistic(std::vector{wire::Statistic{statName, value}}, std::move(reply));
}

void BackendStatisticsManager::UpdateStatistic(const std::vector<wire::Statistic>& stats, Reply<wire::Empty> reply) {
  Send(
      wire::UpdateStatistics{{stats}},
      [reply](const wire::Empty& result) {
        reply.Succeed(result);
        SuccessUpdateStatisticsEvent->Raise();
      },
      ReplyThenLog(reply));
}

void BackendStatisticsManager::GetStatistic(const std::vector<std::string>& statNames, Reply<wire::Statistics> reply) {
  Send(
      wire::GetStatistics{statNames},
      [reply](const wire::Statistics& result) {
        reply.Succeed(result);
        SuccessGetStatisticsEvent->Raise(result);
      },
      ReplyThenLog(reply));
}

void BackendLeaderboardManager::GetLeaderboard(Reply<wire::Leaderboard> reply) {
  Send(
      wire::GetLeaderboard{StatKey_RankScore, LeaderboardMaxResultsCount},
      [reply](const wire::Leaderboard& result) {
        LogInfo("Get leaderboard success!");
        reply.Succeed(result);
        SuccessGetLeaderboardEvent->Raise(result);
      },
      ReplyThenLog(reply));
}

// The answer has the same type as the full leaderboard's, so it has an event of its own; listeners
// could not otherwise tell the two apart.
void BackendLeaderboardManager::GetSelfInLeaderboard(Reply<wire::Leaderboard> reply) {
  Send(
      wire::GetOwnLeaderboardEntry{StatKey_RankScore},
      [reply](const wire::Leaderboard& result) {
        LogInfo("Get player in leaderboard success!");
        reply.Succeed(result);
        SuccessGetSelfInLeaderboardEvent->Raise(result);
      },
      ReplyThenLog(reply));
}

void BackendLeaderboardManager::SetRankScore(int value) {
  LogInfo("SetRankScore {}", value);
  wire::UpdateStatistics request;
  request.statistics.push_back({StatKey_RankScore, value});
  // Sent directly because UpdateStatistic offers no choice of delivery. The empty handlers also
  // mean that SuccessUpdateStatisticsEvent is not raised for a rank score.
  Send(request, {}, {}, Delivery::UntilAnswered);
}

}  // namespace tovake::BackendModule
