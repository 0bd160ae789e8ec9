/*
 * Checks what a finished match does to a player's rank score, coins and counters, and how the host
 * writes the battle log. A match is a pair of calls, TakeStake before it and Settle after it, with
 * frames run in between so that the writes can reach the service. Rewards makes that pair against
 * a service that accepts the game's writes; EarnedRewards repeats it where a match server reports
 * the match; the log test swaps the service for a store in memory.
 */
#include "backend/account/user_data_manager.h"
#include "backend/backend_test.h"
#include "match/battle_log.h"
#include "match/match_rewards.h"
#include "match/staged_round.h"
#include "platform/online/service_client.h"
#include "support/temporary_folder.h"

namespace tovake {
namespace {

using enum RoundResultType;

// The game's own reckoning of a match's stake and rewards. With no match server here to report the match, the service
// is in development mode and takes the game's writes as they come; what it believes of them is tested with the service.
class Rewards : public BackendModule::BackendTest {
 protected:
  Rewards() : BackendTest(LocalService::Trust::Everyone) {
    SignIn();
    local.Call(
        ann, wire::UpdatePlayerData{
                 {{"CurrentWinStreak", "2"}, {"MaxWinStreak", "2"}, {"GamePlayedCount", "9"}, {"VictoryCount", "4"}}});
  }

  void StoreRank(int score) { local.Call(ann, wire::UpdateStatistics{{{{"RankScore", score}}}}); }
  int StoredRank() { return local.Call(ann, wire::GetStatistics{{"RankScore"}}).statistics.at(0).value; }
  // Joins streak, best streak and victories without separators, then a slash and the games played.
  // From the fixture's start of 224/9, a win gives 335/10: 3, 3, 5 and 10. The text is clear only
  // while the first three stay below ten.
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
  // The stake is 15 points, or what there is: 100 drops to 85, but 10 drops to 0. A draw gives
  // back what was really taken, so 10 returns to 10 and not 15, and a win ends 25 above the score
  // before the match. The counters run on from row to row, so the rows depend on their order.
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
  // StoredCounters reads GetPlayerData itself, so the failures are lifted first. The second win
  // has to build on the first in spite of the failed reload: 100 to 125 to 150, and 224/9 to
  // 446/11.
  local.failingOperations.clear();
  EXPECT_EQ(StoredRank(), 150);
  EXPECT_EQ(StoredCounters(), "446/11");
}

TEST_F(Rewards, AProfileThatNeverLoadedOverwritesNothing) {
  StoreRank(500);
  // An emptied holder looks like a profile that has not arrived. Writing from it would replace the
  // stored 500 and 224/9 with values counted from nothing; the coins do not depend on it and are
  // still paid.
  profile.holder.currentData = {};
  const int coins = Refresh(currency.holder).currentCoinCount;
  Play(Win);
  EXPECT_EQ(StoredRank(), 500);
  EXPECT_EQ(StoredCounters(), "224/9");
  EXPECT_EQ(currency.holder.currentData.currentCoinCount, coins + 250);
}

// The game's own writes, against a service with its default settings, for matches that a match server reports. A
// developer's service on the same database sets the scene.
class EarnedRewards : public testing::Test {
 protected:
  static constexpr const char* kQueue = "ProductionQueue";

  EarnedRewards() {
    app.Provide<HttpTransport>(service.MakeTransport());
    // The service has its own clock, which moves by one frame at the end of each app frame.
    // Without this, time that the app waits would not pass for the service.
    app.Phase(FramePhase::EndOfFrame).Subscribe(Owner::WholeRun(), [this] { service.Advance(kTestFrameSeconds); });
    app.Spawn("extends: templates/backend/data_holders");
    BackendModule::BackendAccountManager::LoginWithCustomId("ann");
    Settle();
  }

  void Settle() { app.RunFrames(8); }

  // Ann plays a match against a newcomer. Gives her rank score, coins and counters afterwards. The service may be away
  // for her game from the round's start until this long after its end.
  std::string Play(RoundResultType result, double secondsAway = 0) {
    const Caller rival = service.SignIn("rival " + std::to_string(++matches));
    profile.holder.RefreshData();
    currency.holder.RefreshData();
    Settle();

    const Caller server = service.StartServer();
    const std::string ticket = service.Call(ann, wire::CreateTicket{kQueue, {ann.entity}, {}, 120}).ticketId;
    service.Call(rival, wire::CreateTicket{kQueue, {rival.entity}, {}, 120});
    service.Advance(6);
    service.Call(server, wire::ServerHeartbeat{true});
    service.Advance(1.2);
    const std::string matchId = service.Call(ann, wire::GetTicket{kQueue, ticket}).matchId;
    // The matchmaker decides the side: Ann plays for team 1 if she is the first member and for
    // team 2 if not, and 3 - team gives the rival the other one.
    const int team = service.Call(ann, wire::GetMatch{kQueue, matchId}).members.at(0).entity == ann.entity ? 1 : 2;
    const std::vector<wire::MatchSeat> seats{{ann.id, team}, {rival.id, 3 - team}};

    service.Call(server, wire::ReportMatchStart{seats});
    // The outage begins once the start is reported, and covers the game's first attempts at both
    // the stake and the result. The server's report of the end is still made during it, since
    // isDown is about the game's own requests.
    service.isDown = secondsAway > 0;
    MatchRewards::TakeStake(profile);
    Settle();
    const int winner = result == Win ? team : result == Lose ? 3 - team : kNoWinner;
    service.Call(server, wire::ReportMatchEnd{seats, winner});
    MatchRewards::Settle(result, profile, currency);
    app.RunFor(secondsAway);
    service.isDown = false;
    if (secondsAway > 0) app.RunFor(31);
    Settle();
    Settle();

    wire::TextTable data = service.Call(ann, wire::GetPlayerData{}).data;
    return fmt::format("{} {} {}{}{}/{}", service.Call(ann, wire::GetStatistics{{"RankScore"}}).statistics.at(0).value,
                       service.Call(ann, wire::GetInventory{}).currencies["CO"], data["CurrentWinStreak"],
                       data["MaxWinStreak"], data["VictoryCount"], data["GamePlayedCount"]);
  }

  // Members are destroyed in reverse order, so the folder outlasts the two services that share a
  // file in it, and the service outlasts the app that uses its transport. The holders come after
  // the scope, since they are loaded from within it.
  TemporaryFolder folder;
  LocalService developer{folder.path + "/service.db", 2};
  LocalService service{folder.path + "/service.db", 1, LocalService::Trust::Nobody};
  Caller ann = service.SignIn("ann");
  TestApp app;
  Application::Scope scope{app};
  PlayerProfileDataSO& profile = *Resources::Load<PlayerProfileDataSO>("DataHolders/PlayerProfile");
  PlayerCurrencyDataSO& currency = *Resources::Load<PlayerCurrencyDataSO>("DataHolders/Currency");
  int matches = 0;
};

// No refusal reaches the log, which the test app would fail on, and every figure is the rules' own.
TEST_F(EarnedRewards, TheGamesOwnWritesAreTakenForEveryResult) {
  developer.Call(ann, wire::UpdateStatistics{{{{"RankScore", 10}}}});
  // The text gives rank, coins, then streak, best streak, victories and games: from 10 the win
  // leads to 35 with 250 coins. The losses go from 35 to 20 to 5 to 0, since the last can take no
  // more than the 5 that are left.
  EXPECT_EQ(Play(Win), "35 250 111/1");
  EXPECT_EQ(Play(Draw), "35 350 111/2");
  EXPECT_EQ(Play(Lose), "20 400 011/3");
  EXPECT_EQ(Play(Lose), "5 450 011/4");
  EXPECT_EQ(Play(Lose), "0 500 011/5");
  EXPECT_EQ(Play(Draw), "0 600 011/6");
}

// Each write is sent until the service answers: the holders refresh on the answers, and no failure is logged.
TEST_F(EarnedRewards, TheGamesOwnWritesOutlastAServiceThatIsAway) {
  developer.Call(ann, wire::UpdateStatistics{{{{"RankScore", 10}}}});
  EXPECT_EQ(Play(Win, 120), "35 250 111/1");
  EXPECT_EQ(currency.holder.currentData.currentCoinCount, 250);
  EXPECT_TRUE(profile.holder.isDataValid);
  EXPECT_EQ(Play(Lose, 40), "20 300 011/2");
}

// Stands in for the service on a match server: it keeps one text for each player.
class LogStore final : public HttpTransport {
 public:
  // One answer serves both the sign-in and the player data calls. A write is stored before the
  // answer is made, so it returns the new text; a request that names no player counts as the
  // host's.
  void Send(Id id, const HttpRequest& request) override {
    const Json body = Json::Parse(*request.body);
    const std::string player = body["playerId"].IsString() ? body["playerId"].AsString() : "host";
    if (!body["data"].IsNull()) logs[player] = body["data"]["BattleLogs"].AsString();
    Json answer = ToJson(wire::PlayerData{player, {{"BattleLogs", logs[player]}}});
    finished.emplace_back(id, HttpResponse::Answered(200, answer.Set("sessionTicket", "ticket").Dump()));
  }
  void Cancel(Id) override {}
  // The exchange empties the list as it hands it over, so an answer is given out once.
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
  // Six old entries and the new round make seven, and the log keeps five: modes 10 and 11 fall
  // out, 12 becomes the first and the round is the last.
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
  // The list follows the seats: index 3 is seat 4, whose points ended the round.
  EXPECT_EQ(round.playerDatas[3].playerName, "client1");
  EXPECT_TRUE(round.playerDatas[3].isMvp);
  EXPECT_EQ(round.playerDatas[4].backendId, "");
  EXPECT_FALSE(round.playerDatas[4].isMvp);
}

}  // namespace
}  // namespace tovake
