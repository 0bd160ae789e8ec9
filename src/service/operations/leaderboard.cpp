// Counting the players above a score would take time in proportion to their number. So `score_counts` keeps them
// counted in a tree of four levels, one for each byte of a score, and a position is the sum of at most 4 x 255 rows.
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

constexpr int kLevels = 4;
constexpr int kMaxEntries = 100;
// Whoever reached a score first ranks higher. Past this many, the rest of a tie share one position.
constexpr int kMaxOrderedTies = 1000;

int64_t Bucket(int score, int level) { return (int64_t{score} - INT32_MIN) >> (8 * level); }

void Count(Call& call, const std::string& statistic, int level, int score, int change) {
  call.db.Run(
      "INSERT INTO score_counts VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (statistic, level, bucket) DO UPDATE SET players = score_counts.players + $4",
      statistic, level, Bucket(score, level), change);
}

int64_t PlayersInBuckets(Call& call, const std::string& statistic, int level, int64_t first, int64_t last) {
  return call.db.Integer(
      "SELECT SUM(players) FROM score_counts WHERE statistic = $1 AND level = $2 AND bucket BETWEEN $3 AND $4",
      statistic, level, first, last);
}

int64_t Position(Call& call, const std::string& statistic, int score, int64_t reachedAt) {
  int64_t ahead = call.db.Integer(
      "SELECT COUNT(*) FROM (SELECT 1 FROM scores WHERE statistic = $1 AND value = $2 "
      "AND (reached_at, player) < ($3, $4) LIMIT $5) AS ties",
      statistic, score, reachedAt, call.caller, kMaxOrderedTies);
  for (int level = 0; level < kLevels; ++level) {
    const int64_t bucket = Bucket(score, level);
    ahead += PlayersInBuckets(call, statistic, level, bucket + 1, bucket | 0xFF);
  }
  return ahead;
}

void RequireKnown(Call& call, const std::string& statistic) {
  Require(Contains(call.settings.rules.statistics, statistic), ErrorCode::NotFound, "There is no such statistic.");
}

std::optional<Row> ScoreOf(Call& call, const std::string& player, const std::string& statistic) {
  RequireKnown(call, statistic);
  return call.db.First("SELECT value, reached_at FROM scores WHERE player = $1 AND statistic = $2", player, statistic);
}

wire::LeaderboardEntry Entry(Call& call, const std::string& player, int score, int64_t position) {
  const wire::AccountInfo account = ReadAccount(call, player);
  return {player, account.displayName, account.avatarUrl, score, static_cast<int>(position)};
}

}  // namespace

int StoredScore(Call& call, const std::string& player, const std::string& statistic) {
  const std::optional<Row> score = ScoreOf(call, player, statistic);
  return score ? score->Int(0) : 0;
}

void StoreScore(Call& call, const std::string& player, const wire::Statistic& score) {
  const std::optional<Row> old = ScoreOf(call, player, score.name);
  if (old && old->Int(0) == score.value) return;
  call.db.Run(
      "INSERT INTO scores VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (player, statistic) DO UPDATE SET value = $3, reached_at = $4",
      player, score.name, score.value, call.now);
  for (int level = 0; level < kLevels; ++level) {
    if (old && Bucket(old->Int(0), level) == Bucket(score.value, level)) break;
    if (old) Count(call, score.name, level, old->Int(0), -1);
    Count(call, score.name, level, score.value, +1);
  }
}

void UpdateStatistics(Call& call, const wire::UpdateStatistics& request) {
  Require(request.statistics.size() <= kMaxEntries, ErrorCode::BadRequest, "Too many statistics.");
  for (const wire::Statistic& score : request.statistics) {
    RequireKnown(call, score.name);
    if (call.isDeveloper) {
      StoreScore(call, call.caller, score);
    } else {
      ClaimRankScore(call, score);
    }
  }
}

wire::Statistics GetStatistics(Call& call, const wire::GetStatistics& request) {
  wire::Statistics result;
  for (const Row& row :
       call.db.Run("SELECT statistic, value FROM scores WHERE player = $1 ORDER BY statistic", call.caller)) {
    if (IsAskedFor(request.names, row.Text(0))) result.statistics.push_back({row.Text(0), row.Int(1)});
  }
  return result;
}

wire::Leaderboard GetLeaderboard(Call& call, const wire::GetLeaderboard& request) {
  RequireKnown(call, request.statistic);
  Require(request.count >= 1 && request.count <= kMaxEntries, ErrorCode::BadRequest, "Ask for 1 to 100 entries.");
  wire::Leaderboard board;
  for (const Row& row : call.db.Run(
           "SELECT player, value FROM scores WHERE statistic = $1 ORDER BY value DESC, reached_at, player LIMIT $2",
           request.statistic, request.count)) {
    board.entries.push_back(Entry(call, row.Text(0), row.Int(1), std::ssize(board.entries)));
  }
  return board;
}

wire::Leaderboard GetOwnLeaderboardEntry(Call& call, const wire::GetOwnLeaderboardEntry& request) {
  const std::optional<Row> own = ScoreOf(call, call.caller, request.statistic);
  const int64_t position = own ? Position(call, request.statistic, own->Int(0), own->Integer(1))
                               : PlayersInBuckets(call, request.statistic, kLevels - 1, 0, 0xFF);
  return {{Entry(call, call.caller, own ? own->Int(0) : 0, position)}};
}

}  // namespace tovake::service
