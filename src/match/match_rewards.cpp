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

void SettleRank(const PlayerProfileData& profile, RoundResultType result) {
  const int settlement = *prepaidTrophy + MatchReward::For(result).rankChange;
  if (!profile.isRankScoreLoaded || settlement == 0) return;
  LogInfo("addRankScore: {}", settlement);
  BackendLeaderboardManager::SetRankScore(RankScoreAfter(profile.rankScore, result));
}

wire::DataChanges CountersAfter(const PlayerProfileData& profile, RoundResultType result) {
  using namespace BackendUserDataManager;
  const bool won = result == RoundResultType::Win;
  const int64_t streak = result == RoundResultType::Lose ? 0 : int64_t{profile.currentWinStreak} + won;
  return {{dataKey_CurrentWinStreak, std::to_string(streak)},
          {dataKey_MaxWinStreak, std::to_string(std::max<int64_t>(profile.maxWinStreak, won ? streak : 0))},
          {dataKey_GamePlayedCount, std::to_string(int64_t{profile.gamePlayedCount} + 1)},
          {dataKey_VictoryCount, std::to_string(int64_t{profile.victoryCount} + won)}};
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
  const PlayerProfileData cached = profile.holder.currentData;
  SettleRank(cached, result);

  const int coins = MatchReward::For(result).coins;
  LogInfo("addCoins: {}", coins);
  BackendVirtualCurrencyManager::AddVirtualCurrency(
      VirtualCurrencyType::Coins, coins, {currency, [&currency](const auto&) { currency.holder.RefreshData(); }});

  profile.holder.isDataValid = false;
  currency.holder.isDataValid = false;
  if (!cached.isUserDataLoaded) return;
  BackendUserDataManager::UpdateUserData(CountersAfter(cached, result),
                                         {profile, [&profile](const auto&) { profile.holder.RefreshData(); }});
}

}  // namespace tovake
