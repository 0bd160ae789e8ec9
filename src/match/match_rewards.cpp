#include "match/match_rewards.h"

#include "backend/account/currency.h"
#include "backend/account/statistics.h"
#include "backend/account/user_data_manager.h"
#include "backend/holders/data_holders.h"

namespace tovake {
namespace {

using namespace BackendModule;

// The rank points held back at the last round's start.
const AppLocal<int> prepaidTrophy;

int RankScoreAfter(int rankScore, RoundResultType result) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{rankScore} + MatchReward::For(result).rankChange, 0, INT32_MAX));
}

void SettleRank(PlayerProfileData& profile, RoundResultType result) {
  const int settlement = *prepaidTrophy + MatchReward::For(result).rankChange;
  if (!profile.isRankScoreLoaded) return;
  profile.rankScore = RankScoreAfter(profile.rankScore, result);
  if (settlement == 0) return;
  LogInfo("addRankScore: {}", settlement);
  BackendLeaderboardManager::SetRankScore(profile.rankScore);
}

void CountUp(int& counter) {
  if (counter < INT32_MAX) ++counter;
}

void CountMatch(PlayerProfileData& profile, RoundResultType result) {
  CountUp(profile.gamePlayedCount);
  if (result == RoundResultType::Lose) profile.currentWinStreak = 0;
  if (result != RoundResultType::Win) return;
  CountUp(profile.victoryCount);
  CountUp(profile.currentWinStreak);
  profile.maxWinStreak = std::max(profile.maxWinStreak, profile.currentWinStreak);
}

wire::DataChanges CountersOf(const PlayerProfileData& profile) {
  using namespace BackendUserDataManager;
  return {{dataKey_CurrentWinStreak, std::to_string(profile.currentWinStreak)},
          {dataKey_MaxWinStreak, std::to_string(profile.maxWinStreak)},
          {dataKey_GamePlayedCount, std::to_string(profile.gamePlayedCount)},
          {dataKey_VictoryCount, std::to_string(profile.victoryCount)}};
}

}  // namespace

MatchReward MatchReward::For(RoundResultType result) {
  switch (result) {
    case RoundResultType::Win: return {.coins = 250, .rankChange = 25};
    case RoundResultType::Lose: return {.coins = 50, .rankChange = -15};
    default: return {.coins = 100, .rankChange = 0};
  }
}

void MatchRewards::TakeStake(const PlayerProfileDataSO& profile) {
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
  BackendVirtualCurrencyManager::AddVirtualCurrency(
      VirtualCurrencyType::Coins, coins, {currency, [&currency](const auto&) { currency.holder.RefreshData(); }});

  profile.holder.isDataValid = false;
  currency.holder.isDataValid = false;
  if (!cached.isUserDataLoaded) return;
  CountMatch(cached, result);
  BackendUserDataManager::UpdateUserData(CountersOf(cached),
                                         {profile, [&profile](const auto&) { profile.holder.RefreshData(); }});
}

}  // namespace tovake
