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

void RequireKnown(Call& call, const std::string& statistic) {
  Require(Contains(call.settings.rules.statistics, statistic), ErrorCode::NotFound, "There is no such statistic.");
}

std::optional<Row> ScoreOf(Call& call, const std::string& player, const std::string& statistic) {
  RequireKnown(call, statistic);
  return call.db.First("SELECT value, reached_at FROM scores WHERE player = $1 AND statistic = $2", player, statistic);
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
  for (const Row& row : call.db.Run("SELECT player, display_name, avatar, value FROM scores "
                                    "LEFT JOIN accounts ON accounts.id = player WHERE statistic = $1 "
                                    "ORDER BY value DESC, reached_at, player LIMIT $2",
                                    request.statistic, request.count)) {
    const int position = static_cast<int>(board.entries.size());
    board.entries.push_back({row.Text(0), row.Text(1), row.Text(2), row.Int(3), position});
  }
  return board;
}

// A player's entry in one statement, since on a database over the network each statement is a round trip. Ahead of
// a score are those who reached it first, up to the most that are ordered, and at each level those in the buckets after
// the score's own, up to the end of the bucket that holds it a level up: `key` is its bucket at level 0, and each level
// up shifts it a byte, as Bucket does. The tie is read in the index's order, so that no plan can look for the few who
// reached a score first among all the rows. Without a score, a player comes after everyone who has one.
constexpr Sql kOwnEntry = R"(
WITH own AS (SELECT value, reached_at, value + 2147483648 AS key FROM scores WHERE player = $1 AND statistic = $2)
SELECT display_name, avatar, COALESCE(own.value, 0), CASE WHEN own.value IS NULL
  THEN (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE statistic = $2 AND level = 3)
  ELSE (SELECT COUNT(*) FROM (SELECT 1 FROM scores WHERE statistic = $2 AND value = own.value
      AND (reached_at, player) < (own.reached_at, $1) ORDER BY reached_at, player LIMIT $3) AS ties)
    + (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE statistic = $2 AND level = 0
      AND bucket > own.key AND bucket <= (own.key | 255))
    + (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE statistic = $2 AND level = 1
      AND bucket > (own.key >> 8) AND bucket <= ((own.key >> 8) | 255))
    + (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE statistic = $2 AND level = 2
      AND bucket > (own.key >> 16) AND bucket <= ((own.key >> 16) | 255))
    + (SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE statistic = $2 AND level = 3
      AND bucket > (own.key >> 24) AND bucket <= ((own.key >> 24) | 255))
  END
FROM accounts LEFT JOIN own ON 1 = 1 WHERE id = $1)";
static_assert(kLevels == 4, "kOwnEntry sums each level");

wire::Leaderboard GetOwnLeaderboardEntry(Call& call, const wire::GetOwnLeaderboardEntry& request) {
  RequireKnown(call, request.statistic);
  const Row own = call.db.First(kOwnEntry, call.caller, request.statistic, kMaxOrderedTies).value();
  return {{{call.caller, own.Text(0), own.Text(1), own.Int(2), own.Int(3)}}};
}

}  // namespace tovake::service
