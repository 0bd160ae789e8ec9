// A ranked match's outcome. The service settles it itself, from what its match server reports and the match rules,
// in the same transaction that records the end's report: each seated player's rank score, coins and four counters,
// once per match and player. So nothing that a player earns hangs on a write of their own, which the game sends once
// and may lose. The stake it takes when it first hears of the player in the match, and gives back if the round never
// ends.
//
// The game still writes the stake, the rank score, the coins and the counters itself. Such a write is answered as
// taken when it agrees with what one of the player's recent matches gives, and changes nothing; a write that agrees
// with none, or claims for a match something else than it already did, is refused. The same write sent again, as the
// game does while the service is away, is answered as the first was.
#include <algorithm>
#include <iterator>

#include "platform/text/strings.h"
#include "service/log.h"
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

using wire::MatchCounters;
using wire::MatchResult;

// A report that comes late must still find the match's players.
constexpr int64_t kRememberedFor = kReportsKeptFor + 24 * kHour;
// How many of a player's latest matches a write of theirs may be about: one account may play on two devices at once.
constexpr int64_t kSeatsConsidered = 4;

// A seat's result is a `MatchResult` once the end is reported, and else one of these.
constexpr int64_t kNotEnded = -1;
constexpr int64_t kLeft = -2;  // seated at the start, gone by the end: the stake is lost

constexpr const char* kNoMatch = "Only a ranked match that a match server reports changes this.";
constexpr const char* kSettled = "This match has already been settled.";

// What a player writes of a match. One of each is answered as taken per match.
enum class Claim { Stake, RankScore, Coins, Counters };
constexpr const char* kClaimKinds[] = {"stake", "rank", "coins", "counters"};

constexpr const char* KindOf(Claim claim) { return kClaimKinds[static_cast<int>(claim)]; }

// The caller's place in one match.
struct Seat {
  std::string match;
  bool isReported = false;  // its match server has named the caller in it
  int64_t result = kNotEnded;
  int scoreAtStart = 0;  // before the stake

  // The outcomes that the match may still have for the caller.
  std::vector<MatchResult> PossibleResults() const {
    if (result == kNotEnded) return {MatchResult::Draw, MatchResult::Win, MatchResult::Lose};
    if (result == kLeft) return {};
    return {static_cast<MatchResult>(result)};
  }
  bool IsSettled() const { return result != kNotEnded; }
};

const wire::MatchRules& RulesOf(Call& call) { return call.settings.rules.matches; }
const std::string& RankStatistic(Call& call) { return call.settings.rules.rewardStatistic; }

Seat ReportedSeat(const Row& row) {
  return Seat{.match = row.Text(0), .isReported = true, .result = row.Integer(1), .scoreAtStart = row.Int(2)};
}

// The matches that the caller's writes may be about: the latest that matchmaking has put them in and a match server
// has been given, which that server may not have reported yet, and those that a server has reported them in. The game
// writes as its round ends, so those that have ended come first, and else the newest. Never empty.
std::vector<Seat> RecentSeats(Call& call) {
  std::vector<Seat> seats;
  for (const Row& row : call.db.Run("SELECT match_id, result, score_at_start FROM match_players WHERE player = $1 "
                                    "ORDER BY recorded_at DESC, match_id LIMIT $2",
                                    call.caller, kSeatsConsidered)) {
    seats.push_back(ReportedSeat(row));
  }
  const auto given = call.db.First(
      "SELECT servers.match_id FROM ticket_members JOIN tickets ON tickets.id = ticket "
      "JOIN servers ON servers.match_id = tickets.match_id "
      "WHERE player = $1 AND tickets.match_id <> '' ORDER BY assigned_at DESC LIMIT 1",
      call.caller);
  if (given && std::ranges::find(seats, given->Text(0), &Seat::match) == seats.end()) {
    seats.insert(seats.begin(), Seat{.match = given->Text(0)});
  }
  Require(!seats.empty(), ErrorCode::Forbidden, kNoMatch);
  // Those that have ended first, each group in its order. A stable partition would do, but it asks the library for a
  // temporary buffer by a call that some compilers flag as deprecated.
  std::vector<Seat> ordered;
  std::ranges::copy_if(seats, std::back_inserter(ordered), &Seat::IsSettled);
  std::ranges::remove_copy_if(seats, std::back_inserter(ordered), &Seat::IsSettled);
  return ordered;
}

enum class Noted { New, SentAgain, Taken };

// Notes that the caller has written this of the match, unless they already have: the same again, or something else.
Noted Note(Call& call, const Seat& seat, Claim claim, const std::string& value) {
  if (call.db
          .First("INSERT INTO held_claims VALUES ($1, $2, $3, $4, $5) ON CONFLICT DO NOTHING RETURNING 1", seat.match,
                 call.caller, KindOf(claim), value, call.now)
          .has_value()) {
    return Noted::New;
  }
  const auto held = call.db.First("SELECT value FROM held_claims WHERE match_id = $1 AND player = $2 AND kind = $3",
                                  seat.match, call.caller, KindOf(claim));
  return held && held->Text(0) == value ? Noted::SentAgain : Noted::Taken;
}

// Notes the claim against the first of the caller's matches that it agrees with and that has none of its kind yet, or
// this very one, and gives that match. Refuses it, having changed nothing, when there is no such match. A write may
// stand for more than one kind of claim, tried in order.
Seat Answer(Call& call, const std::string& value, const std::function<std::vector<Claim>(const Seat&)>& claimsOf,
            const char* disagreement) {
  bool repeats = false;
  for (const Seat& seat : RecentSeats(call)) {
    for (const Claim claim : claimsOf(seat)) {
      if (Note(call, seat, claim, value) != Noted::Taken) return seat;
      repeats = true;
    }
  }
  Require(!repeats, ErrorCode::Conflict, kSettled);
  throw Refusal({ErrorCode::Forbidden, disagreement});
}

template <class Value, class Outcome>
bool IsPossible(const Seat& seat, const Value& claimed, const Outcome& outcomeOf) {
  return std::ranges::any_of(seat.PossibleResults(), [&](MatchResult result) { return outcomeOf(result) == claimed; });
}

MatchCounters StoredCounters(Call& call, const std::string& player) {
  const std::vector<std::string> keys(std::begin(MatchCounters::kKeys), std::end(MatchCounters::kKeys));
  return MatchCounters::From(ReadData(call, player, keys, false).data);
}

// A rank write is the stake when it agrees with it and the match has no stake written yet, and else its outcome.
void AnswerRankScore(Call& call, int score) {
  const wire::MatchRules& rules = RulesOf(call);
  // The service takes the stake from the stored score once the match is reported.
  const int stored = StoredScore(call, call.caller, RankStatistic(call));
  Answer(
      call, std::to_string(score),
      [&](const Seat& seat) {
        const int atStart = seat.isReported ? seat.scoreAtStart : stored;
        std::vector<Claim> claims;
        if (score == atStart - rules.Stake(atStart)) claims.push_back(Claim::Stake);
        if (IsPossible(seat, score, [&](MatchResult result) { return rules.RankScoreAfter(atStart, result); })) {
          claims.push_back(Claim::RankScore);
        }
        return claims;
      },
      "That is not what this match gives.");
}

std::string MatchOfServer(Call& call) {
  std::string match = call.db.First("SELECT match_id FROM servers WHERE id = $1", call.caller).value().Text(0);
  Require(!match.empty(), ErrorCode::Conflict, "You have not been given a match.");
  return match;
}

bool HasEnded(Call& call, const std::string& match) {
  return call.db.First("SELECT 1 FROM match_players WHERE match_id = $1 AND result <> $2 LIMIT 1", match, kNotEnded)
      .has_value();
}

// Takes the stake of each player whom the match had not recorded yet.
void Record(Call& call, const std::string& match, const std::vector<wire::MatchSeat>& players) {
  const std::vector<std::string> members = MatchMembers(call, match);
  for (const wire::MatchSeat& seat : players) {
    // Matchmaking forgets a match's members within hours, and a report may come a day late.
    Require(Contains(members, seat.playerId) ||
                call.db.First("SELECT 1 FROM match_players WHERE match_id = $1 AND player = $2", match, seat.playerId),
            ErrorCode::Forbidden, "That player is not in your match.");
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

// Pays one seated player what the match gives them, unless it has already.
void Settle(Call& call, const std::string& match, const std::string& player, MatchResult result) {
  const auto seat = call.db.First(
      "UPDATE match_players SET result = $3, is_ranked = 1, is_paid = 1, is_counted = 1 "
      "WHERE match_id = $1 AND player = $2 AND result = $4 RETURNING is_void, score_at_start",
      match, player, static_cast<int64_t>(result), kNotEnded);
  if (!seat) return;
  const wire::MatchRules& rules = RulesOf(call);
  // A void round has given the stake back already; its end may still come, from a report sent again later.
  const int stakeBack = seat->Int(0) != 0 ? 0 : rules.Stake(seat->Int(1));
  const int64_t score =
      int64_t{StoredScore(call, player, RankStatistic(call))} + stakeBack + rules.For(result).rankChange;
  StoreScore(call, player, {RankStatistic(call), static_cast<int>(std::clamp<int64_t>(score, 0, INT32_MAX))});
  ChangeBalance(call, player, {rules.currency, rules.For(result).coins}, +1);
  wire::DataChanges counters;
  for (const auto& [key, value] : rules.CountersAfter(StoredCounters(call, player), result).ToData()) {
    counters[key] = value;
  }
  WriteData(call, player, counters, true);
}

bool IsDerived(const std::string& key) {
  return key == kUnlockedHeroesKey || key == kBattleLogsKey || std::ranges::count(MatchCounters::kKeys, key) > 0;
}

// What a first start writes under every key: it may write that where nothing is stored yet.
constexpr const char* kFirstRunDefault = "0";

}  // namespace

void ReportMatchStart(Call& call, const wire::ReportMatchStart& request) {
  const std::string match = MatchOfServer(call);
  // A start sent again after the end would stake the players who left.
  if (!HasEnded(call, match)) Record(call, match, request.players);
}

// The start's report may have been lost, so this one records the players as well.
void ReportMatchEnd(Call& call, const wire::ReportMatchEnd& request) {
  const std::string match = MatchOfServer(call);
  Record(call, match, request.players);
  for (const wire::MatchSeat& seat : request.players) {
    Settle(call, match, seat.playerId, wire::ResultOfTeam(seat.teamId, request.winnerTeamId));
  }
  // Those who left lose their stake, also where a void round had given it back before this report came.
  for (const Row& left : call.db.Run("UPDATE match_players SET result = $2 WHERE match_id = $1 AND result = $3 "
                                     "RETURNING player, is_void, score_at_start",
                                     match, kLeft, kNotEnded)) {
    if (left.Int(1) == 0) continue;
    const int score = StoredScore(call, left.Text(0), RankStatistic(call));
    StoreScore(call, left.Text(0), {RankStatistic(call), std::max(0, score - RulesOf(call).Stake(left.Int(2)))});
  }
}

void ClaimRankScore(Call& call, const wire::Statistic& score) {
  Require(score.name == RankStatistic(call), ErrorCode::Forbidden, kNoMatch);
  AnswerRankScore(call, score.value);
}

wire::CurrencyBalance ClaimCoins(Call& call, const wire::CurrencyChange& change) {
  Require(change.currency == RulesOf(call).currency, ErrorCode::Forbidden, "Only the trophy road gives that currency.");
  const Seat seat = Answer(
      call, std::to_string(change.amount),
      [&](const Seat& seat) {
        const bool agrees =
            IsPossible(seat, change.amount, [&](MatchResult result) { return RulesOf(call).For(result).coins; });
        return agrees ? std::vector{Claim::Coins} : std::vector<Claim>();
      },
      "That is not what this match pays.");
  const int64_t balance =
      call.db.Integer("SELECT balance FROM currencies WHERE player = $1 AND code = $2", call.caller, change.currency);
  // The balance that the match leaves, as the game expects to be told.
  return {change.currency, static_cast<int>(seat.IsSettled() ? balance : balance + change.amount)};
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
  // Once the match is settled the stored counters are what it gave.
  const MatchCounters now = StoredCounters(call, call.caller);
  Answer(
      call, ToJson(counters).Dump(),
      [&](const Seat& seat) {
        const bool agrees = seat.IsSettled() ? !seat.PossibleResults().empty() && claimed == now
                                             : IsPossible(seat, claimed, [&](MatchResult result) {
                                                 return RulesOf(call).CountersAfter(now, result);
                                               });
        return agrees ? std::vector{Claim::Counters} : std::vector<Claim>();
      },
      "Those are not the counters that this match gives.");
  for (const char* key : MatchCounters::kKeys) changes.erase(key);
  return changes;
}

void VoidUnendedRounds(Call& call) {
  const wire::MatchRules& rules = RulesOf(call);
  for (const Row& row :
       call.db.Run("UPDATE match_players SET is_void = 1 WHERE result = $1 AND is_void = 0 AND recorded_at < $2 "
                   "RETURNING match_id, player, score_at_start",
                   kNotEnded, call.now - call.settings.voidRoundAfter)) {
    const std::string player = row.Text(1);
    const int64_t score = int64_t{StoredScore(call, player, RankStatistic(call))} + rules.Stake(row.Int(2));
    StoreScore(call, player, {RankStatistic(call), static_cast<int>(std::min<int64_t>(score, INT32_MAX))});
    Log("Gave back the stake of {} in {}, whose server never reported its end", player, row.Text(0));
  }
}

void ForgetOldMatches(Call& call) {
  call.db.Run("DELETE FROM held_claims WHERE held_at < $1", call.now - kRememberedFor);
  call.db.Run("DELETE FROM match_players WHERE recorded_at < $1", call.now - kRememberedFor);
}

}  // namespace tovake::service
