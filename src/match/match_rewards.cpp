/*
 * Settles a ranked match in two steps that share prepaidTrophy. TakeStake, at the start, stores
 * the rank score as if the match were lost and remembers the difference, but leaves the cached
 * profile alone. Settle then applies the real result to that unreduced cached score, so writing it
 * also gives the stake back. It goes on to pay the coins and update the win counters.
 */
#include "match/match_rewards.h"

#include "backend/account/currency.h"
#include "backend/account/statistics.h"
#include "backend/account/user_data_manager.h"
#include "backend/holders/data_holders.h"
#include "platform/files/files.h"

namespace tovake {
namespace {

using namespace BackendModule;

// AsMatchResult casts by number, so the build must fail if the two enums ever stop agreeing.
static_assert(static_cast<int>(RoundResultType::Draw) == static_cast<int>(wire::MatchResult::Draw) &&
              static_cast<int>(RoundResultType::Win) == static_cast<int>(wire::MatchResult::Win) &&
              static_cast<int>(RoundResultType::Lose) == static_cast<int>(wire::MatchResult::Lose));

// The rank points held back at the last round's start.
const AppLocal<int> prepaidTrophy;

wire::MatchResult AsMatchResult(RoundResultType result) { return static_cast<wire::MatchResult>(result); }

int RankScoreAfter(int rankScore, RoundResultType result) {
  return MatchRewards::Rules().RankScoreAfter(rankScore, AsMatchResult(result));
}

void SettleRank(PlayerProfileData& profile, RoundResultType result) {
  // What the stored score still has to move by. Say the score is 100 and a loss costs 10: the
  // stake is 10 and 90 is stored. A win worth 20 then gives 10 + 20 = 30, from 90 to 120. A loss
  // gives 10 - 10 = 0.
  const int settlement = *prepaidTrophy + MatchReward::For(result).rankChange;
  if (!profile.isRankScoreLoaded) return;
  // Comes before the check for zero: after a loss the service already has the right score, but the
  // cached one is still the full one.
  profile.rankScore = RankScoreAfter(profile.rankScore, result);
  if (settlement == 0) return;
  LogInfo("addRankScore: {}", settlement);
  BackendLeaderboardManager::SetRankScore(profile.rankScore);
}

// Updates the cached counters and returns the same figures as changes for the service, so that the
// two agree.
wire::DataChanges CountMatch(PlayerProfileData& profile, RoundResultType result) {
  const wire::MatchCounters counters = MatchRewards::Rules().CountersAfter(
      {profile.gamePlayedCount, profile.victoryCount, profile.currentWinStreak, profile.maxWinStreak},
      AsMatchResult(result));
  profile.gamePlayedCount = counters.gamesPlayed;
  profile.victoryCount = counters.victories;
  profile.currentWinStreak = counters.winStreak;
  profile.maxWinStreak = counters.longestWinStreak;
  wire::DataChanges changes;
  for (const auto& [key, value] : counters.ToData()) changes[key] = value;
  return changes;
}

}  // namespace

MatchReward MatchReward::For(RoundResultType result) {
  const wire::MatchPayout& payout = MatchRewards::Rules().For(AsMatchResult(result));
  return {.coins = payout.coins, .rankChange = payout.rankChange};
}

const wire::MatchRules& MatchRewards::Rules() {
  // Loaded at the first call and kept from then on; a changed file has no effect on a running
  // program.
  static const wire::MatchRules rules = wire::MatchRules::Load(AssetsFolder() + "/service/match_rewards.json");
  return rules;
}

void MatchRewards::TakeStake(const PlayerProfileDataSO& profile) {
  // Only read here. Were the cached score reduced as well, Settle would take the result from the
  // lowered score and the stake would be lost.
  const PlayerProfileData& cached = profile.holder.currentData;
  const int reduced = RankScoreAfter(cached.rankScore, RoundResultType::Lose);
  *prepaidTrophy = cached.rankScore - reduced;
  if (cached.isRankScoreLoaded) BackendLeaderboardManager::SetRankScore(reduced);
}

void MatchRewards::Settle(RoundResultType result, PlayerProfileDataSO& profile, PlayerCurrencyDataSO& currency) {
  // The cached record takes the result too: should the refresh fail, the next match must not build on the old figures.
  PlayerProfileData& cached = profile.holder.currentData;
  SettleRank(cached, result);

  const int coins = MatchReward::For(result).coins;
  LogInfo("addCoins: {}", coins);
  // The service takes a match's writes sent again as one, so a service that is away for a while loses none of them.
  BackendVirtualCurrencyManager::AddVirtualCurrency(
      VirtualCurrencyType::Coins, coins, {currency, [&currency](const auto&) { currency.holder.RefreshData(); }},
      Delivery::UntilAnswered);

  // Both are marked before the early return below, so they count as out of date even when the
  // counters are not written.
  profile.holder.isDataValid = false;
  currency.holder.isDataValid = false;
  if (!cached.isUserDataLoaded) return;
  // CountMatch changes the cached counters as it builds the update, so it must run once per match,
  // and only past the check above.
  BackendUserDataManager::UpdateUserData(CountMatch(cached, result),
                                         {profile, [&profile](const auto&) { profile.holder.RefreshData(); }},
                                         Delivery::UntilAnswered);
}

}  // namespace tovake
