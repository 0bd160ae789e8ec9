/*
 * Checks the game's account calls from both ends: what the game then holds or shows, and what the
 * service has stored. Tests usually put state into the service directly through local.Call as ann,
 * sign in as the game, make a request and run frames so that the answer arrives. Holders are then
 * refreshed and read through references to their current data, so later checks see the same object
 * change. Failing operations are switched on between refreshes to show which old values survive.
 */
#include "backend/account/currency.h"
#include "backend/account/login_manager.h"
#include "backend/account/statistics.h"
#include "backend/account/user_data_manager.h"
#include "backend/holders/icon_libraries.h"
#include "backend_test.h"
#include "match/battle_log.h"
#include "platform/device/device.h"

namespace tovake::BackendModule {
namespace {

using namespace BackendAccountManager;
using namespace BackendUserDataManager;
using testing::ElementsAre;

// What the game's calls do with what the service answers. Which writes the service believes is its own business, tested
// with the service, so here it believes every write.
class Account : public BackendTest {
 protected:
  Account() : BackendTest(LocalService::Trust::Everyone) {}
};

TEST_F(Account, TheSavedLoginSurvivesABadConnectionButNotARefusal) {
  // Binds the address to ann's account, so that the e-mail login must end with ann.id and not with
  // some new player.
  local.Call(ann, wire::BindEmail{"ann", "ann@example.org", "secret 1"});
  auto& login = GameObject::Create("Login").AddComponent<BackendLoginManager>();
  std::vector<std::string> outcomes;
  login.LoginSuccessEvent.Subscribe(&login, [&](const LoginResult& result) { outcomes.push_back(result.playerId); });
  // The saved account is looked up inside the error event, so it must already be deleted when a
  // refusal is reported.
  login.LoginErrorEvent.Subscribe(&login, [&] { outcomes.push_back(SavedAccount::Exists() ? "kept" : "deleted"); });
  const auto attempt = [&] {
    login.LoginWithId();
    Settle();
  };

  app.ExpectError("Cannot reach the server");
  app.ExpectError("Wrong e-mail address or password");
  SavedAccount::Save("ann@example.org", "secret 1");
  local.isDown = true;
  attempt();
  local.isDown = false;
  attempt();
  SavedAccount::Save("ann@example.org", "wrong");
  attempt();
  // The refusal has deleted the saved login, so this fourth attempt falls back on the device id
  // and reaches the player the service keeps for that device.
  attempt();
  const std::string& deviceId = app.Get<Device>().UniqueId();
  EXPECT_THAT(outcomes, ElementsAre("kept", ann.id, "deleted", local.SignIn(deviceId).id));
  EXPECT_FALSE(app.HasLogged(deviceId) || app.HasLogged("secret 1"));
}

TEST_F(Account, TheFirstRunNamesThePlayerAndWritesTheDefaultsEvenIfItsCallerIsGone) {
  SignIn();
  LoadUserData();
  Settle();
  ASSERT_FALSE(IsUserDataInitialized());
  // The owner is a temporary that dies at the end of this statement, before an answer can arrive.
  // Its callback must stay silent, yet the defaults and the name must still be written.
  InitializeUserData({*std::make_unique<Object>(), [](const auto&) { ADD_FAILURE(); }});
  Settle();
  EXPECT_TRUE(IsUserDataInitialized());
  EXPECT_EQ(UserData->size(), 10u);
  EXPECT_EQ(local.Call(ann, wire::GetPlayerData{}).data, *UserData);
  EXPECT_THAT(local.Call(ann, wire::GetAccount{}).displayName, testing::MatchesRegex("Player[0-9]{6}"));

  DeleteUserData();
  Settle();
  EXPECT_TRUE(UserData->empty() && local.Call(ann, wire::GetPlayerData{}).data.empty());
}

TEST_F(Account, ARepeatedFirstRunKeepsProgressAndName) {
  local.Call(ann, wire::SetDisplayName{"Ann"});
  local.Call(ann, wire::UpdatePlayerData{{{"VictoryCount", "7"}}});
  SignIn();
  // Starts the first run over data that already exists: the stored count of 7 and the name stay,
  // and a missing key such as GamePlayedCount is filled with its default.
  LoadUserData({Owner::WholeRun(), [](const auto&) { InitializeUserData(); }});
  Settle();
  EXPECT_EQ(local.Call(ann, wire::GetPlayerData{}).data["VictoryCount"], "7");
  EXPECT_EQ(GetUserDataValue("GamePlayedCount"), "0");
  EXPECT_EQ(local.Call(ann, wire::GetAccount{}).displayName, "Ann");
}

TEST_F(Account, TheOwnBattleLogKeepsTheLastFive) {
  SignIn();
  for (int match = 1; match <= 6; ++match) {
    UpdateUserBattleLogList({.gameMode = match});
    Settle();
  }
  // Reads the service's copy. Of the matches 1 to 6 the oldest is dropped, which leaves 2 to 6
  // with the oldest in front.
  const auto log = BattleLogList::FromStoredText(local.Call(ann, wire::GetPlayerData{}).data["BattleLogs"])->logEntries;
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log.front().gameMode, 2);
}

TEST_F(Account, ANameChangesAtOnceAndIsTakenBackIfRefused) {
  auto& profile = Load<PlayerProfileDataSO>("PlayerProfile");
  SignIn();
  profile.RequestSettingPlayerName("Ann");
  profile.RequestSettingAvatarIndex(7);
  // Checked before any frame has run, so the name shown here cannot come from an answer.
  EXPECT_EQ(*UserDisplayName, "Ann");
  Settle();
  app.ExpectError("1 to 16 characters");
  // These 27 characters exceed the limit of 16, so the name shown meanwhile has to give way to the
  // last accepted one.
  profile.RequestSettingPlayerName("A name that is far too long");
  Settle();
  EXPECT_EQ(*UserDisplayName, "Ann");
  EXPECT_EQ(profile.holder.currentData.playerName, "Ann");
  EXPECT_EQ(profile.holder.currentData.avatarIndex, 7);
  EXPECT_EQ(local.Call(ann, wire::GetAccount{}).avatarUrl, "7");
}

TEST_F(Account, APartOfTheProfileThatFailsKeepsItsLastValues) {
  auto& holder = Load<PlayerProfileDataSO>("PlayerProfile").holder;
  // "many" is not a number, so that statistic reads as 0 without spoiling the victory count beside
  // it.
  local.Call(ann, wire::UpdatePlayerData{{{"VictoryCount", "7"}, {"MaxWinStreak", "many"}}});
  SignIn();
  BackendLeaderboardManager::SetRankScore(120);
  Break("GetOwnLeaderboardEntry");
  const PlayerProfileData& profile = Refresh(holder);
  EXPECT_EQ(std::tuple(profile.victoryCount, profile.maxWinStreak, profile.isUserDataLoaded), std::tuple(7, 0, true));
  EXPECT_FALSE(profile.isRankScoreLoaded);

  app.ExpectError("GetUserData failed.");
  // Break replaces the earlier failure, so now the rank score arrives while the player data fails,
  // and the 7 victories must come from the load before.
  Break("GetPlayerData");
  Refresh(holder);
  EXPECT_EQ(std::tuple(profile.victoryCount, profile.rankScore, profile.isRankScoreLoaded), std::tuple(7, 120, true));

  // A write only marks the holder as outdated; the values stay until a refresh. Signing in as
  // somebody else, however, clears them at once, so that bob never sees ann's numbers.
  UpdateUserData("VictoryCount", "8");
  Settle();
  EXPECT_FALSE(holder.isDataValid);
  SignIn("bob");
  EXPECT_EQ(std::tuple(profile.victoryCount, profile.rankScore, profile.isUserDataLoaded), std::tuple(0, 0, false));
  EXPECT_TRUE(UserData->empty());
}

TEST_F(Account, BalancesFollowChangesAndOutlastAFailedLoad) {
  using namespace BackendVirtualCurrencyManager;
  auto& holder = Load<PlayerCurrencyDataSO>("Currency").holder;
  local.Call(ann, wire::AddCurrency{{"CO", 100}});
  SignIn();
  // Before a balance is known the amount is -1, not 0. The changes must not be added to that: 100
  // on the service + 250 - 50 gives 300.
  EXPECT_EQ(GetVirtualCurrencyAmount(VirtualCurrencyType::Coins), -1);
  AddVirtualCurrency(VirtualCurrencyType::Coins, 250);
  SubtractVirtualCurrency(VirtualCurrencyType::Coins, 50);
  Settle();
  EXPECT_EQ(GetVirtualCurrencyAmount(VirtualCurrencyType::Coins), 300);
  EXPECT_EQ(Refresh(holder).currentCoinCount, 300);
  Break("GetInventory");
  EXPECT_EQ(Refresh(holder).currentCoinCount, 300);
}

TEST_F(Account, TheLeaderboardSaysWhichOfItsHalvesArrived) {
  auto& holder = Load<LeaderboardDataSO>("Leaderboard").holder;
  SignIn();
  // The own entry fails and the top list is empty, so nothing shows whether the player is ranked,
  // and the position stays 0.
  Break("GetOwnLeaderboardEntry");
  EXPECT_EQ(std::tuple(Refresh(holder).entries.size(), holder.currentData.localPlayerRankPosition), std::tuple(0u, 0))
      << "an empty top list tells nothing";
  local.failingOperations.clear();

  // Rivals score 1 to 12, so the ten entries start with 12 and ann, without a score, comes
  // thirteenth.
  for (int rival = 1; rival <= 12; ++rival) {
    wire::UpdateStatistics score;
    score.statistics.push_back({"RankScore", rival});
    local.Call(local.SignIn(std::to_string(rival)), score);
  }
  SignIn();
  const LeaderboardData& board = Refresh(holder);
  EXPECT_EQ(std::tuple(board.entries.size(), board.entries[0].rankScore, board.localPlayerRankPosition),
            std::tuple(10u, 12, 13));
  // The top ten arrive without ann, so -1 can say that she is not among them. When the list fails
  // as well, not even that is known and the position is 0.
  Break("GetOwnLeaderboardEntry");
  EXPECT_EQ(Refresh(holder).localPlayerRankPosition, -1);
  // Added with insert, because Break would let the own entry succeed again.
  local.failingOperations.insert("GetLeaderboard");
  EXPECT_EQ(Refresh(holder).localPlayerRankPosition, 0);
}

TEST_F(Account, ALaterCopyOfTheFillersLeavesTheHoldersAlone) {
  SignIn();
  // The fixture has already spawned this template once, so the scene brings a second set of
  // fillers for the same holders.
  app.LoadScene("children: {Holders: {extends: templates/backend/data_holders}}");
  Settle();
  EXPECT_EQ(Refresh(Load<PlayerProfileDataSO>("PlayerProfile").holder).playerId, ann.id);
  EXPECT_FALSE(Refresh(Load<AnnoucementsDataSO>("Announcements").holder).entries.empty());
}

TEST_F(Account, ScoresAndIndexesOutOfRangeGetTheNearestPicture) {
  RankLibrary ranks;
  ranks.rankDefinitions.resize(4);
  // A rank spans 1000 points: 999 is still rank 0 and 1000 is rank 1. 250000 would be rank 250 and
  // is held at 3, the last of the four; negative scores are held at 0.
  for (const auto& [score, rank] : {std::pair(-1500, 0), {999, 0}, {1000, 1}, {3999, 3}, {250000, 3}}) {
    EXPECT_EQ(ranks.GetRankIndex(score), rank);
  }
  // An interval of zero must not be divided by; the first rank is the answer.
  ranks.rankIntervalScore = 0;
  EXPECT_EQ(ranks.GetRankIndex(5), 0);

  app.ExpectError("Invalid avatar index: -1");
  EXPECT_EQ(AvatarLibrary::instance()->GetAvatarSprite(-1), AvatarLibrary::instance()->GetAvatarSprite(0));
  for (const auto& rank : RankLibrary::instance()->rankDefinitions) EXPECT_TRUE(rank.GetIcon()) << rank.displayName;
}

}  // namespace
}  // namespace tovake::BackendModule
