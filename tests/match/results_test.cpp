#include "backend/account/user_data_manager.h"
#include "backend/backend_test.h"
#include "match/battle_log.h"
#include "match/match_rewards.h"
#include "match/staged_round.h"
#include "platform/online/service_client.h"

namespace tovake {
namespace {

using enum RoundResultType;

class Rewards : public BackendModule::BackendTest {
 protected:
  Rewards() {
    SignIn();
    local.Call(
        ann, wire::UpdatePlayerData{
                 {{"CurrentWinStreak", "2"}, {"MaxWinStreak", "2"}, {"GamePlayedCount", "9"}, {"VictoryCount", "4"}}});
  }

  void StoreRank(int score) { local.Call(ann, wire::UpdateStatistics{{{{"RankScore", score}}}}); }
  int StoredRank() { return local.Call(ann, wire::GetStatistics{{"RankScore"}}).statistics.at(0).value; }
  std::string StoredCounters() {
    wire::TextTable data = local.Call(ann, wire::GetPlayerData{}).data;
    return data["CurrentWinStreak"] + data["MaxWinStreak"] + data["VictoryCount"] + "/" + data["GamePlayedCount"];
  }
  void Play(RoundResultType result) {
    MatchRewards::TakeStake(profile);
    Settle();
    rankDuringMatch = StoredRank();
    MatchRewards::Settle(result, profile, currency);
    Settle();
    Settle();
  }

  PlayerProfileDataSO& profile = Load<PlayerProfileDataSO>("PlayerProfile");
  PlayerCurrencyDataSO& currency = Load<PlayerCurrencyDataSO>("Currency");
  int rankDuringMatch = 0;
};

TEST_F(Rewards, TheStakeIsHeldDuringTheMatchAndSettledAfterIt) {
  const struct {
    int before;
    RoundResultType result;
    int during, after, coins;
    const char* counters;
  } matches[] = {{100, Win, 85, 125, 250, "335/10"}, {100, Draw, 85, 100, 100, "335/11"},
                 {100, Lose, 85, 85, 50, "035/12"},  {10, Win, 0, 35, 250, "136/13"},
                 {10, Draw, 0, 10, 100, "136/14"},   {10, Lose, 0, 0, 50, "036/15"}};
  for (const auto& expected : matches) {
    StoreRank(expected.before);
    Refresh(profile.holder);
    const int coins = Refresh(currency.holder).currentCoinCount;
    Play(expected.result);
    EXPECT_EQ(rankDuringMatch, expected.during);
    EXPECT_EQ(StoredRank(), expected.after);
    EXPECT_EQ(StoredCounters(), expected.counters);
    EXPECT_EQ(currency.holder.currentData.currentCoinCount, coins + expected.coins);
  }
}

TEST_F(Rewards, AMatchIsNotLostToAProfileThatFailsToReload) {
  StoreRank(100);
  Refresh(profile.holder);
  Break("GetPlayerData");
  local.failingOperations.insert("GetOwnLeaderboardEntry");
  app.ExpectError("GetUserData failed.");
  Play(Win);
  Play(Win);
  local.failingOperations.clear();
  EXPECT_EQ(StoredRank(), 150);
  EXPECT_EQ(StoredCounters(), "446/11");
}

TEST_F(Rewards, AProfileThatNeverLoadedOverwritesNothing) {
  StoreRank(500);
  profile.holder.currentData = {};
  const int coins = Refresh(currency.holder).currentCoinCount;
  Play(Win);
  EXPECT_EQ(StoredRank(), 500);
  EXPECT_EQ(StoredCounters(), "224/9");
  EXPECT_EQ(currency.holder.currentData.currentCoinCount, coins + 250);
}

// Stands in for the service on a match server: it keeps one text for each player.
class LogStore final : public HttpTransport {
 public:
  void Send(Id id, const HttpRequest& request) override {
    const Json body = Json::Parse(*request.body);
    const std::string player = body["playerId"].IsString() ? body["playerId"].AsString() : "host";
    if (!body["data"].IsNull()) logs[player] = body["data"]["BattleLogs"].AsString();
    Json answer = ToJson(wire::PlayerData{player, {{"BattleLogs", logs[player]}}});
    finished.emplace_back(id, HttpResponse::Answered(200, answer.Set("sessionTicket", "ticket").Dump()));
  }
  void Cancel(Id) override {}
  std::vector<std::pair<Id, HttpResponse>> TakeFinished() override { return std::exchange(finished, {}); }
  void Flush() override {}

  std::map<std::string, std::string> logs;

 private:
  std::vector<std::pair<Id, HttpResponse>> finished;
};

using BattleLog = StagedRound;

TEST_F(BattleLog, TheHostAppendsTheRoundAndLeavesUnreadableLogsAlone) {
  for (const RigPeer* client : match.clients) {
    client->In([&] { *BackendModule::BackendAccountManager::UserBackendId = client->name; });
  }
  Start();
  const auto store = std::make_shared<LogStore>();
  BattleLogList full;
  for (int mode = 10; mode < 16; ++mode) full.logEntries.push_back({.gameMode = mode});
  store->logs = {{"client0", full.ToStoredText()}, {"client1", "{broken"}};
  OnHost([&] {
    App().Provide<HttpTransport>(store);
    App().Get<ServiceClient>().Call(Owner::WholeRun(), wire::SignInWithCustomId{"host"});
  });
  match.RunFor(0.1);
  OnHost([&] { Seat(4).AddScore(Mode().ScoreToWin()); });
  match.RunFor(26);

  EXPECT_EQ(store->logs["client1"], "{broken");
  const std::vector<BattleLogEntry> entries = BattleLogList::FromStoredText(store->logs["client0"])->logEntries;
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries.front().gameMode, 12);
  const BattleLogEntry& round = entries.back();
  EXPECT_EQ(round.gameMode, 2);
  EXPECT_EQ(round.winnerTeamId, 2);
  EXPECT_NEAR(round.matchDuration, 3.4f, 0.2f);
  ASSERT_EQ(round.playerDatas.size(), 6u);
  EXPECT_EQ(round.playerDatas[3].playerName, "client1");
  EXPECT_TRUE(round.playerDatas[3].isMvp);
  EXPECT_EQ(round.playerDatas[4].backendId, "");
  EXPECT_FALSE(round.playerDatas[4].isMvp);
}

}  // namespace
}  // namespace tovake
