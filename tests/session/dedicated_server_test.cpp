/*
 * Runs a dedicated server and its clients as one match and checks how it seats, admits and limits
 * players and when it quits. A test builds a TestMatch, brings it through matchmaking or to a
 * started round, acts as one peer inside that peer's In, and then runs the match until the others
 * have reacted. Waits are measured on the server app's clock. What a client may change is read
 * back from the clients' own records, after time for the server's answer to arrive.
 */
#include "backend/account/account_manager.h"
#include "combat/entities/heroes/player_controller.h"
#include "platform/scene/scenes.h"
#include "session/headless/headless_manager.h"
#include "session/host_network_object.h"
#include "session/network_spawner.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "session/players/network_players_data.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// The peer must have joined and received its record, since neither pointer is checked.
PlayerDataNetworked& OwnRecord(const RigPeer& peer) { return *peer.Manager().networkPlayersData->localPlayerData; }

// The mode stays None until the server has settled the vote, so a settled mode marks the start.
bool HasStarted(const TestMatch& match) { return match.Server().Manager().finalGameMode != GameModeType::None; }

TEST(DedicatedServer, SeatsMatchmadeTeamsAndFillsUpWithBots) {
  TestMatch match({.clients = 4});
  match.Matchmake();
  // Three players ask for team 2 and one for team 1, which leaves two seats on team 1 for bots.
  for (int i = 0; i < 4; ++i) match.Client(i).Manager().playerLocalData->preferedTeamId = i < 3 ? 2 : 1;
  ASSERT_TRUE(match.RunUntil([&] { return HasStarted(match); }));
  EXPECT_NEAR(match.Server().app->clock.time, 2 + 10 + 3, 0.5);

  std::vector<int> humanTeams;
  std::vector<int> indexes;
  for (const PlayerDataNetworked* record : match.Client(0).Manager().networkPlayersData->GetAllPlayersAndBotsData()) {
    // Bots' records have no input authority, which tells them from those of players.
    if (!record->InputAuthority().IsNone()) humanTeams.push_back(record->TeamId);
    indexes.push_back(record->PlayerIndex);
    // Seats are numbered across both teams: 1 to 3 belong to team 1, and 4 to 6 to team 2.
    EXPECT_EQ(record->TeamId, record->PlayerIndex <= 3 ? 1 : 2);
    EXPECT_NE(record->PlayerName->ToString(), "");
  }
  EXPECT_THAT(humanTeams, ElementsAre(2, 2, 2, 1));
  EXPECT_THAT(indexes, UnorderedElementsAre(1, 2, 3, 4, 5, 6));
  EXPECT_EQ(match.Client(0).Manager().hostNetworkObject->SessionPlayerCount, 6);
}

TEST(DedicatedServer, KeepsADespawnedBotListedUntilTheRegistryIsCleared) {
  // Five clients leave one of the six seats to a bot.
  TestMatch match({.clients = 5});
  match.StartRound();
  match.Server().In([&] {
    NetworkPlayersData& players = *match.Server().Manager().networkPlayersData;
    ASSERT_EQ(players.GetAllBotPlayersData().size(), 1u);
    PlayerDataNetworked& bot = *players.GetAllBotPlayersData().front();
    const int index = bot.PlayerIndex;
    const int team = bot.TeamId;
    match.Server().Runner()->Despawn(bot.GetNetworkObject());
    ASSERT_TRUE(bot.isDespawned);

    // The registry still points at the despawned record, so lists and lookups by index go on
    // finding it until ClearAllDatas.
    EXPECT_THAT(players.GetAllBotPlayersData(), ElementsAre(&bot));
    EXPECT_EQ(players.GetAllPlayersAndBotsData().size(), 6u);
    EXPECT_EQ(players.GetBotPlayerData(index), &bot);
    EXPECT_EQ(players.GetPlayerData(team, index), nullptr) << "a seat's occupant is one still spawned";
    players.ClearAllDatas();
    EXPECT_TRUE(players.GetAllBotPlayersData().empty());
  });
}

TEST(DedicatedServer, PlaysTheModeWithMostValidVotes) {
  TestMatch match({.clients = 6});
  match.Matchmake();
  // 99 is not a mode, so its three votes do not count, and the two votes for 3 beat the one for 4.
  const int votes[] = {99, 99, 99, 4, 3, 3};
  for (int i = 0; i < 6; ++i) match.Client(i).Manager().playerLocalData->selectedGameMode = GameModeType(votes[i]);
  ASSERT_TRUE(match.RunUntil([&] { return HasStarted(match); }));
  EXPECT_EQ(match.Server().Manager().finalGameMode, GameModeType::GemGrab_3v3);
}

TEST(DedicatedServer, AdmitsOnlyItsAnnouncedPlayersOnceEach) {
  TestMatch match({.clients = 2});
  match.Matchmake();
  match.RunFor(1);
  match.Client(1).In([&] { match.Client(1).Manager().LeaveSession(); });
  match.AddClient();
  // Client 1 was admitted once and has left, and client 2 was added after matchmaking, so neither
  // may join.
  for (const int number : {1, 2}) {
    const RigPeer& client = match.Client(number);
    client.In([&] { client.Manager().StartSession("match1"); });
    match.RunFor(1);
    EXPECT_TRUE(TestMatch::AppOf(client).HasLogged("Failed to start or join session: ConnectionRefused"));
    EXPECT_FALSE(client.Runner());
  }

  // Without its second player it gives up, sends the first home, and quits.
  ASSERT_TRUE(match.RunUntil([&] { return !match.Client(0).Runner(); }));
  EXPECT_NEAR(match.Server().app->clock.time, 45, 0.5);
  ASSERT_TRUE(match.RunUntil([&] { return match.Server().app->IsQuitRequested(); }));
  EXPECT_NEAR(match.Server().app->clock.time, 45 + 15, 0.5);
}

TEST(DedicatedServer, TakesNoClientsWordForMoreThanItsChoices) {
  TestMatch match({.clients = 2});
  match.Matchmake();
  // Both clients claim the same account. It is kept for client 0, while the record of client 1
  // stays without one.
  for (const RigPeer* client : match.clients) {
    client->In([] { *BackendModule::BackendAccountManager::UserBackendId = "client0"; });
  }
  match.RunFor(1);
  const RigPeer& liar = match.Client(1);
  const int scene = OwnRecord(liar).ActiveSceneIndex;
  liar.In([&] {
    PlayerDataNetworked& record = OwnRecord(liar);
    record.Rpc_ChangePlayerName("A name of twenty chars");
    // The values include both ends of int16_t, so a check of only one bound would let some of them
    // through.
    for (const int16_t wild : {-32768, -1, 10, 32767}) {
      record.Rpc_UpdateSelectedCharacterIndex(wild);
      record.Rpc_UpdateSelectedGameModeIndex(wild);
      record.Rpc_OnSceneLoaded(wild);
      record.Rpc_TrySwitchToNextTeam(wild);
      record.Rpc_TrySwitchToPreferedTeam(wild, wild);
      // This request has small, ordinary values, unlike the others, and it too leaves the client
      // in seat 4.
      record.Rpc_TrySwitchToPreferedTeam(2, 1);
    }
  });
  match.RunFor(3);
  EXPECT_EQ(OwnRecord(match.Client(0)).BackendId->ToString(), "client0");
  EXPECT_EQ(OwnRecord(liar).BackendId->ToString(), "");
  // The name is cut to its first 16 characters, which end with "twenty".
  EXPECT_EQ(OwnRecord(liar).PlayerName->ToString(), "A name of twenty");
  EXPECT_EQ(OwnRecord(liar).SelectedCharacterIndex, 6);
  EXPECT_EQ(OwnRecord(liar).SelectedGameModeIndex, static_cast<int>(GameModeType::Deathmatch_3v3));
  EXPECT_EQ(OwnRecord(liar).ActiveSceneIndex, scene);
  EXPECT_EQ(OwnRecord(liar).PlayerIndex, 4);
}

// The round's portraits and battle log go by the record, so it keeps the hero that was spawned.
TEST(DedicatedServer, AHeroChoiceOnceTheHeroIsSpawnedChangesNothing) {
  TestMatch match({.heroes = {6}, .botsPlay = false});
  match.StartRound();
  const RigPeer& client = match.Client(0);
  client.In([&] { OwnRecord(client).Rpc_UpdateSelectedCharacterIndex(2); });
  match.RunFor(1);
  EXPECT_EQ(OwnRecord(client).SelectedCharacterIndex, 6);
  // The record and the spawned hero are checked separately, as a late choice could change one
  // without the other.
  EXPECT_EQ(client.LocalSeat()->characterIndex, 6);
}

TEST(DedicatedServer, QuitsWhenItsSessionCannotStart) {
  TestMatch match;
  // The entry has to be there before matchmaking, so that the session's name is already taken when
  // the server tries to start it.
  match.directory.hosts["match1"] = {};
  match.Matchmake();
  match.RunFor(0.1);
  EXPECT_TRUE(match.Server().app->IsQuitRequested());
}

TEST(DedicatedServer, QuitsTwoMinutesAfterTheGameFinished) {
  TestMatch match({.botsPlay = false});
  match.StartRound();
  const RigPeer& server = match.Server();
  // The change of state itself waits 5 seconds and the two minutes count from there, so the server
  // quits about 125 seconds after this call.
  server.In([&] { server.Manager().hostNetworkObject->Server_DelaySetState(GameState::GameFinished, 5); });
  const float asked = server.app->clock.time;
  ASSERT_TRUE(match.RunUntil([&] { return server.app->IsQuitRequested(); }, 200));
  EXPECT_NEAR(server.app->clock.time - asked, 5 + 120, 0.5);
}

TEST(DedicatedServer, QuitsAHundredSecondsAfterItsLastPlayerLeft) {
  TestMatch match({.botsPlay = false});
  match.StartRound();
  match.Client(0).In([&] { match.Client(0).Manager().LeaveSession(); });
  match.Client(0).isFrozen = true;
  const float left = match.Server().app->clock.time;
  // The limit of 200 seconds must stay above the 100 that the server waits, or the run would end
  // before it quits.
  ASSERT_TRUE(match.RunUntil([&] { return match.Server().app->IsQuitRequested(); }, 200));
  EXPECT_NEAR(match.Server().app->clock.time - left, 100, 0.5);
}

}  // namespace
}  // namespace tovake
