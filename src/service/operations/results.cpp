// A ranked match's outcome. The game has each player's client write its own stake, rank score, coins and counters;
// the service takes such a write only when it is exactly what the match rules give for a match that its match server
// has reported the player in, and only once per match. A write that comes before the report it needs is held, and is
// taken or dropped when the report comes. The stake it takes itself, so that leaving, or saying nothing, cannot save
// it.
#include <algorithm>

#include "platform/text/strings.h"
#include "service/log.h"
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

using wire::MatchCounters;
using wire::MatchResult;

// Longer than any match: the report that a held write waits for comes within that time or never.
constexpr int64_t kHeldFor = kHour;
// A settled match is kept so that a second write of its outcome is told apart from a write with no match at all.
constexpr int64_t kRememberedFor = 24 * kHour;
constexpr int64_t kNotEnded = -1;

constexpr const char* kNoMatch = "Only a ranked match that a match server reports changes this.";
constexpr const char* kSettled = "This match has already been settled.";

// What a player writes of a match, in the order that held writes are taken when a report comes.
enum class Claim { Stake, RankScore, Coins, Counters };
constexpr const char* kClaimKinds[] = {"stake", "rank", "coins", "counters"};
constexpr Claim kClaims[] = {Claim::Stake, Claim::RankScore, Claim::Coins, Claim::Counters};

constexpr const char* KindOf(Claim claim) { return kClaimKinds[static_cast<int>(claim)]; }

// The caller's place in one match.
struct Seat {
  std::string match;
  bool isReported = false;  // its match server has named the caller in it
  int64_t result = kNotEnded;
  bool isStaked = false;  // the player's own stake write has come
  int scoreAtStart = 0;   // before the stake, which the service takes when it first hears of the player in the match
  bool isRanked = false;
  bool isPaid = false;
  bool isCounted = false;

  std::optional<MatchResult> Result() const {
    if (result == kNotEnded) return std::nullopt;
    return static_cast<MatchResult>(result);
  }
};

const wire::MatchRules& RulesOf(Call& call) { return call.settings.rules.matches; }
const std::string& RankStatistic(Call& call) { return call.settings.rules.rewardStatistic; }

std::optional<Seat> ReportedSeat(Call& call, const std::string& match) {
  const auto row = call.db.First(
      "SELECT result, is_staked, score_at_start, is_ranked, is_paid, is_counted FROM match_players "
      "WHERE match_id = $1 AND player = $2",
      match, call.caller);
  if (!row) return std::nullopt;
  return Seat{.match = match,
              .isReported = true,
              .result = row->Integer(0),
              .isStaked = row->Int(1) != 0,
              .scoreAtStart = row->Int(2),
              .isRanked = row->Int(3) != 0,
              .isPaid = row->Int(4) != 0,
              .isCounted = row->Int(5) != 0};
}

// The match that the caller's writes belong to: the latest one that matchmaking has put them in and a match server
// has been given, or else the latest one that a match server has reported them in.
Seat CurrentSeat(Call& call) {
  const auto given = call.db.First(
      "SELECT servers.match_id FROM ticket_members JOIN tickets ON tickets.id = ticket "
      "JOIN servers ON servers.match_id = tickets.match_id "
      "WHERE player = $1 AND tickets.match_id <> '' ORDER BY assigned_at DESC LIMIT 1",
      call.caller);
  if (given) return ReportedSeat(call, given->Text(0)).value_or(Seat{.match = given->Text(0)});
  const auto latest = call.db.First(
      "SELECT match_id FROM match_players WHERE player = $1 ORDER BY recorded_at DESC, match_id LIMIT 1", call.caller);
  Require(latest, ErrorCode::Forbidden, kNoMatch);
  return *ReportedSeat(call, latest->Text(0));
}

std::optional<std::string> HeldValue(Call& call, const Seat& seat, Claim claim) {
  const auto row = call.db.First("SELECT value FROM held_claims WHERE match_id = $1 AND player = $2 AND kind = $3",
                                 seat.match, call.caller, KindOf(claim));
  if (!row) return std::nullopt;
  return row->Text(0);
}

void Hold(Call& call, const Seat& seat, Claim claim, const std::string& value) {
  Require(call.db.First("INSERT INTO held_claims VALUES ($1, $2, $3, $4, $5) ON CONFLICT DO NOTHING RETURNING 1",
                        seat.match, call.caller, KindOf(claim), value, call.now),
          ErrorCode::Conflict, kSettled);
}

void Mark(Call& call, const Seat& seat, Sql update) { call.db.Run(update, seat.match, call.caller); }

// The outcomes that a match may still have: its own once it has ended.
std::vector<MatchResult> PossibleResults(const Seat& seat) {
  if (const auto result = seat.Result()) return {*result};
  return {MatchResult::Draw, MatchResult::Win, MatchResult::Lose};
}

template <class Value, class Outcome>
bool IsPossible(const Seat& seat, const Value& claimed, const Outcome& outcomeOf) {
  return std::ranges::any_of(PossibleResults(seat), [&](MatchResult result) { return outcomeOf(result) == claimed; });
}

// Each takes a write, holds it, or refuses it having changed nothing.

// The player's own stake comes first of their rank writes. Once the match is reported the service has taken the stake
// itself, so that a player who says nothing loses it all the same, and the write only has to agree.
void TakeStake(Call& call, const Seat& seat, int score) {
  Require(!HeldValue(call, seat, Claim::Stake), ErrorCode::Conflict, "The stake of this match has been taken.");
  const int atStart = seat.isReported ? seat.scoreAtStart : StoredScore(call, call.caller, RankStatistic(call));
  Require(score == atStart - RulesOf(call).Stake(atStart), ErrorCode::Forbidden,
          "That is not what this match puts at stake.");
  if (!seat.isReported) return Hold(call, seat, Claim::Stake, std::to_string(score));
  Mark(call, seat, "UPDATE match_players SET is_staked = 1 WHERE match_id = $1 AND player = $2");
}

void TakeRankScore(Call& call, const Seat& seat, int score) {
  const bool hasStaked = seat.isStaked || HeldValue(call, seat, Claim::Stake);
  if (!hasStaked) return TakeStake(call, seat, score);
  Require(!seat.isRanked && !HeldValue(call, seat, Claim::RankScore), ErrorCode::Conflict, kSettled);
  // Before the report the stake has not been taken from the stored score yet.
  const int atStart = seat.isReported ? seat.scoreAtStart : StoredScore(call, call.caller, RankStatistic(call));
  Require(IsPossible(seat, score, [&](MatchResult result) { return RulesOf(call).RankScoreAfter(atStart, result); }),
          ErrorCode::Forbidden, "That is not what this match gives.");
  if (!seat.Result()) return Hold(call, seat, Claim::RankScore, std::to_string(score));
  Mark(call, seat, "UPDATE match_players SET is_ranked = 1 WHERE match_id = $1 AND player = $2");
  StoreScore(call, call.caller, {RankStatistic(call), score});
}

wire::CurrencyBalance TakeCoins(Call& call, const Seat& seat, const wire::CurrencyChange& coins) {
  Require(!seat.isPaid && !HeldValue(call, seat, Claim::Coins), ErrorCode::Conflict, kSettled);
  Require(IsPossible(seat, coins.amount, [&](MatchResult result) { return RulesOf(call).For(result).coins; }),
          ErrorCode::Forbidden, "That is not what this match pays.");
  if (!seat.Result()) {
    Hold(call, seat, Claim::Coins, std::to_string(coins.amount));
    return {coins.currency,
            static_cast<int>(call.db.Integer("SELECT balance FROM currencies WHERE player = $1 AND code = $2",
                                             call.caller, coins.currency)) +
                coins.amount};
  }
  Mark(call, seat, "UPDATE match_players SET is_paid = 1 WHERE match_id = $1 AND player = $2");
  return ChangeBalance(call, call.caller, coins, +1);
}

MatchCounters StoredCounters(Call& call) {
  const std::vector<std::string> keys(std::begin(MatchCounters::kKeys), std::end(MatchCounters::kKeys));
  return MatchCounters::From(ReadData(call, call.caller, keys, false).data);
}

void TakeCounters(Call& call, const Seat& seat, const MatchCounters& counters) {
  Require(!seat.isCounted && !HeldValue(call, seat, Claim::Counters), ErrorCode::Conflict, kSettled);
  const MatchCounters stored = StoredCounters(call);
  Require(IsPossible(seat, counters, [&](MatchResult result) { return RulesOf(call).CountersAfter(stored, result); }),
          ErrorCode::Forbidden, "Those are not the counters that this match gives.");
  const wire::TextTable values = counters.ToData();
  if (!seat.Result()) return Hold(call, seat, Claim::Counters, ToJson(values).Dump());
  Mark(call, seat, "UPDATE match_players SET is_counted = 1 WHERE match_id = $1 AND player = $2");
  wire::DataChanges changes;
  for (const auto& [key, value] : values) changes[key] = value;
  WriteData(call, call.caller, changes, true);
}

void Take(Call& call, const Seat& seat, Claim claim, const std::string& value) {
  switch (claim) {
    case Claim::Stake: return TakeStake(call, seat, ParseInt(value).value_or(-1));
    case Claim::RankScore: return TakeRankScore(call, seat, ParseInt(value).value_or(-1));
    case Claim::Coins: TakeCoins(call, seat, {RulesOf(call).currency, ParseInt(value).value_or(-1)}); return;
    case Claim::Counters:
      return TakeCounters(call, seat, MatchCounters::From(FromJson<wire::TextTable>(Json::Parse(value))));
  }
}

// Takes, holds again or drops what the player wrote before this report.
void TakeHeldClaims(const Call& server, const std::string& match, const std::string& player) {
  Call call = server;
  call.caller = player;
  for (const Claim claim : kClaims) {
    const auto held =
        call.db.First("DELETE FROM held_claims WHERE match_id = $1 AND player = $2 AND kind = $3 RETURNING value",
                      match, player, KindOf(claim));
    if (!held) continue;
    try {
      Take(call, *ReportedSeat(call, match), claim, held->Text(0));
    } catch (const Refusal& refusal) {
      Log("Dropped a player's {} that their match does not give: {}", KindOf(claim), refusal.error.message);
    }
  }
}

std::string MatchOfServer(Call& call) {
  std::string match = call.db.First("SELECT match_id FROM servers WHERE id = $1", call.caller).value().Text(0);
  Require(!match.empty(), ErrorCode::Conflict, "You have not been given a match.");
  return match;
}

void Record(Call& call, const std::string& match, const std::vector<wire::MatchSeat>& players) {
  const std::vector<std::string> members = MatchMembers(call, match);
  for (const wire::MatchSeat& seat : players) {
    Require(Contains(members, seat.playerId), ErrorCode::Forbidden, "That player is not in your match.");
    Require(seat.teamId == 1 || seat.teamId == 2, ErrorCode::BadRequest, "A team is 1 or 2.");
    const int score = StoredScore(call, seat.playerId, RankStatistic(call));
    const bool isNew = call.db
                           .First(
                               "INSERT INTO match_players (match_id, player, team, recorded_at, score_at_start) VALUES "
                               "($1, $2, $3, $4, $5) "
                               "ON CONFLICT DO NOTHING RETURNING 1",
                               match, seat.playerId, int64_t{seat.teamId}, call.now, int64_t{score})
                           .has_value();
    if (isNew) StoreScore(call, seat.playerId, {RankStatistic(call), score - RulesOf(call).Stake(score)});
  }
}

bool IsDerived(const std::string& key) {
  return key == kUnlockedHeroesKey || key == kBattleLogsKey || std::ranges::count(MatchCounters::kKeys, key) > 0;
}

// What a first start writes under every key: it may write that where nothing is stored yet.
constexpr const char* kFirstRunDefault = "0";

}  // namespace

void ReportMatchStart(Call& call, const wire::ReportMatchStart& request) {
  const std::string match = MatchOfServer(call);
  Record(call, match, request.players);
  for (const wire::MatchSeat& seat : request.players) TakeHeldClaims(call, match, seat.playerId);
}

// The start's report may have been lost, so this one records the players as well.
void ReportMatchEnd(Call& call, const wire::ReportMatchEnd& request) {
  const std::string match = MatchOfServer(call);
  Record(call, match, request.players);
  for (const wire::MatchSeat& seat : request.players) {
    call.db.Run("UPDATE match_players SET result = $3 WHERE match_id = $1 AND player = $2 AND result = $4", match,
                seat.playerId, static_cast<int64_t>(wire::ResultOfTeam(seat.teamId, request.winnerTeamId)), kNotEnded);
    TakeHeldClaims(call, match, seat.playerId);
  }
}

void ClaimRankScore(Call& call, const wire::Statistic& score) {
  Require(score.name == RankStatistic(call), ErrorCode::Forbidden, kNoMatch);
  TakeRankScore(call, CurrentSeat(call), score.value);
}

wire::CurrencyBalance ClaimCoins(Call& call, const wire::CurrencyChange& change) {
  Require(change.currency == RulesOf(call).currency, ErrorCode::Forbidden, "Only the trophy road gives that currency.");
  return TakeCoins(call, CurrentSeat(call), change);
}

wire::DataChanges ClaimDerivedData(Call& call, wire::DataChanges changes) {
  std::vector<std::string> derived;
  for (const auto& [key, value] : changes) {
    if (IsDerived(key)) derived.push_back(key);
  }
  if (derived.empty()) return changes;

  const wire::TextTable stored = ReadData(call, call.caller, derived, false).data;
  const auto isHarmless = [&](const std::string& key) {
    const std::optional<std::string>& value = changes.at(key);
    const std::optional<std::string> old = wire::FindValue(stored, key);
    return value == old || (!old && value == kFirstRunDefault);
  };
  if (std::ranges::all_of(derived, isHarmless)) return changes;

  const bool writesCounters = std::ranges::all_of(
      MatchCounters::kKeys, [&](const char* key) { return changes.contains(key) && changes.at(key).has_value(); });
  for (const std::string& key : derived) {
    if (isHarmless(key)) continue;
    Require(key != kUnlockedHeroesKey, ErrorCode::Forbidden, "Heroes are unlocked on the trophy road.");
    Require(key != kBattleLogsKey, ErrorCode::Forbidden, "Only match servers write the battle log.");
    Require(writesCounters, ErrorCode::Forbidden, "The four match counters change together, by a match.");
  }
  wire::TextTable counters;
  for (const char* key : MatchCounters::kKeys) counters[key] = *changes.at(key);
  const MatchCounters claimed = MatchCounters::From(counters);
  Require(claimed.ToData() == counters, ErrorCode::BadRequest, "A counter is a whole number, 0 or more.");
  TakeCounters(call, CurrentSeat(call), claimed);
  for (const char* key : MatchCounters::kKeys) changes.erase(key);
  return changes;
}

void ForgetOldMatches(Call& call) {
  call.db.Run("DELETE FROM held_claims WHERE held_at < $1", call.now - kHeldFor);
  call.db.Run("DELETE FROM match_players WHERE recorded_at < $1", call.now - kRememberedFor);
}

}  // namespace tovake::service
