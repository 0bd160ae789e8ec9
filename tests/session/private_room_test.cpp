/*
 * Takes private rooms from the menu to the match and home again, with each player a client of its
 * own that is worked through its UI. Create makes the host and stores the room's code, which Join
 * types for the next player, so Create comes first unless a test sets the code itself. Players are
 * kept in order of arrival, and their seats, records and labels are read from their own peers, so
 * a check also shows that the state has travelled.
 */
#include <deque>
#include <set>

#include "combat/entities/heroes/player_controller.h"
#include "platform/net/link/links.h"
#include "platform/scene/scenes.h"
#include "platform/ui/input_field.h"
#include "session/network_spawner.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "session/players/network_players_data.h"
#include "session/rooms/private_room_menu.h"
#include "support/engine/ui_driver.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

class PrivateRoomTest : public testing::Test {
 protected:
  struct Player {
    std::string Scene() const { return peer.app->Get<Scenes>().ActiveName(); }
    const PlayerDataNetworked& Record() const { return *peer.Manager().networkPlayersData->localPlayerData; }

    RigPeer& peer;
    Ref<PrivateRoomMenuManager> menu;
    UiDriver ui;
  };

  // Adds a client with a menu that has just the code field it refers to. The driver advances the
  // whole match and not only this application, so that a press can reach the other peers.
  Player& AddPlayer() {
    RigPeer& peer = match.AddClient();
    const GameObject& menu = TestMatch::AppOf(peer).Spawn(R"(
      components: {PrivateRoomMenuManager: {codeInput: Code}}
      children: {Code: {extends: templates/ui/input_field}})");
    match.RunFrame();
    return players.emplace_back(peer, menu.GetComponent<PrivateRoomMenuManager>(),
                                UiDriver(*peer.app, [this] { match.RunFrame(); }));
  }

  Player& Create() {
    Player& host = AddPlayer();
    host.peer.In([&] { host.menu->OnClickCreateRoom(); });
    // The code is a static that belongs to the current application, so it is read inside the
    // host's scope.
    code = host.peer.In([] { return *PrivateRoomMenuManager::RoomCode; });
    match.RunFor(1);
    return host;
  }

  Player& Join() {
    Player& guest = AddPlayer();
    guest.peer.In([&] {
      guest.menu->codeInput->SetText(code);
      guest.menu->OnClickJoinRoom();
    });
    match.RunFor(1);
    return guest;
  }

  // Declared before the players, who refer to its peers, so that it is destroyed after them.
  TestMatch match{{.link = {.roundTrip = 0.06}}};
  // A deque leaves its elements in place when one is added at the end, so the references that
  // Create and Join return stay valid as more players come.
  std::deque<Player> players;
  std::string code;
};

TEST_F(PrivateRoomTest, FriendsMeetChooseAndPlayTheHostsMode) {
  Player& host = Create();
  Player& guest = Join();
  EXPECT_TRUE(guest.ui.Sees("Code: " + code));
  EXPECT_TRUE(guest.ui.Sees("client0"));
  EXPECT_FALSE(guest.ui.Find("Start"));

  guest.ui.Press("Next");
  guest.ui.Press("Ready");
  match.RunFor(1);
  // The guest alone is ready at this point; the host's own Ready is still needed.
  EXPECT_FALSE(host.ui.CanPress("Start"));
  host.ui.Press("Ready");
  host.ui.Press("Mode");
  host.ui.Press("Mode/Option");
  host.ui.Press("Start");

  ASSERT_TRUE(match.RunUntil([&] { return guest.peer.LocalSeat() && guest.peer.LocalSeat()->CanControl(); }));
  EXPECT_EQ(guest.peer.Manager().finalGameMode, GameModeType::Deathmatch_3v3);
  // Seat 4 is the first of the second team, which is the guest's, and 7 is the hero that its one
  // press of Next chose.
  EXPECT_EQ(host.peer.Seat(4)->characterIndex, 7);
  EXPECT_FALSE(Join().peer.Runner()) << "the room closes when the match starts";
  host.peer.Manager().playerLocalData->selectedGameMode = GameModeType::GemGrab_3v3;
  host.peer.In([&] { host.peer.Manager().StartGame(); });
  EXPECT_EQ(host.peer.Manager().finalGameMode, GameModeType::Deathmatch_3v3) << "it starts only once";

  host.peer.In([&] { host.peer.Manager().LeaveSession(); });
  match.RunFor(2);
  EXPECT_EQ(host.Scene(), MatchRig::kHomeScene);
  EXPECT_EQ(guest.Scene(), MatchRig::kHomeScene);
}

TEST_F(PrivateRoomTest, AHostWhoStartsAloneMeetsATeamOfBotsAndNoTwoAlikeOnATeam) {
  Player& host = Create();
  // As few heroes as a team has seats, the host's own among them: only a choice that looks at the team avoids twins.
  host.peer.In([&] { host.peer.Manager().networkSpawner->testAiCharacterIndexes = {6, 7, 8}; });
  host.ui.Press("Ready");
  host.ui.Press("Start");
  ASSERT_TRUE(match.RunUntil([&] { return host.peer.LocalSeat() && host.peer.LocalSeat()->CanControl(); }));
  EXPECT_EQ(host.peer.LocalSeat()->characterIndex, 6);
  for (const int firstSeat : {1, 4}) {
    // With only 6, 7 and 8 on offer and 6 taken by the host, the bots of the first team must be 7
    // and 8, and the second team must use all three.
    std::set<int> heroes;
    for (int seat = firstSeat; seat < firstSeat + 3; ++seat) {
      ASSERT_TRUE(host.peer.Seat(seat)) << "seat " << seat << " is empty";
      heroes.insert(host.peer.Seat(seat)->characterIndex);
    }
    EXPECT_EQ(heroes.size(), 3u) << "the team from seat " << firstSeat << " plays a hero twice";
  }
}

TEST_F(PrivateRoomTest, SeatsAreRenumberedOnSwitchingAndLeaving) {
  Create();
  for (int i = 0; i < 5; ++i) Join();
  // The seat number of each player as that player's own record gives it, in order of arrival, with
  // 0 for one who has no runner and so is in no room.
  const auto seats = [&] {
    std::vector<int> indexes;
    for (const Player& player : players)
      indexes.push_back(player.peer.Runner() ? player.Record().PlayerIndex.Get() : 0);
    return indexes;
  };
  // Joiners go to the two teams in turn. Seats 1 to 3 are the first team and 4 to 6 the second, so
  // the arrivals get 1, 4, 2, 5, 3, 6.
  EXPECT_THAT(seats(), testing::ElementsAre(1, 4, 2, 5, 3, 6));
  // The switch is asked for while the other team still has three, so the host keeps seat 1. Only
  // then does player 1 leave seat 4, and players 3 and 5 move up from 5 and 6 to 4 and 5.
  players[0].ui.Press("SwitchTeam");
  players[1].ui.Press("Quit");
  match.RunFor(1);
  EXPECT_THAT(seats(), testing::ElementsAre(1, 0, 2, 4, 3, 5)) << "a full team takes nobody";
  EXPECT_TRUE(players[0].ui.Sees("Empty"));

  players[2].ui.Press("Ready");
  // Player 2 goes from seat 2 to 6, the last of the second team, and player 4 moves up from 3 to
  // 2. That leaves seat 3 for the newcomer.
  players[2].ui.Press("SwitchTeam");
  Join();
  EXPECT_THAT(seats(), testing::ElementsAre(1, 0, 6, 4, 2, 5, 3));
  // Ready was pressed once before the switch, so this second press must take it back.
  players[2].ui.Press("Ready");
  match.RunFor(1);
  EXPECT_FALSE(players[2].Record().IsReady) << "its new seat knew that it was ready";
}

// The host leaves the guest's team just before the guest presses: the guest moves up to a seat that is bound to the
// record as it was before the press, and that seat must follow the record once the press has reached the host.
TEST_F(PrivateRoomTest, AReadyPressOvertakenByARenumberingCanStillBeTakenBack) {
  Player& host = Create();
  Player& guest = Join();
  guest.ui.Press("SwitchTeam");
  match.RunFor(1);
  host.peer.In([&] {
    PlayerDataNetworked& record = *host.peer.Manager().networkPlayersData->localPlayerData;
    // Called on the record instead of pressed, and with no RunFor after it, so that the guest can
    // press before it hears of the move over the 0.06-second round trip.
    record.Rpc_TrySwitchToNextTeam(record.TeamId);
  });
  guest.ui.Press("Ready");
  match.RunFor(1);
  ASSERT_TRUE(guest.Record().IsReady);
  EXPECT_EQ(guest.ui.TextOf("Ready"), "Cancel");
  EXPECT_FALSE(guest.ui.Find("Next")) << "no other hero is chosen while ready";

  guest.ui.Press("Ready");
  match.RunFor(1);
  EXPECT_FALSE(guest.Record().IsReady);
  EXPECT_TRUE(guest.ui.Find("Next"));
}

TEST_F(PrivateRoomTest, WhoeverVanishesFreesTheirSeatAndAVanishedHostSendsEverybodyHome) {
  // The four arrivals sit in seats 1, 4, 2 and 5, so the one who vanishes and the last one share
  // the second team. Once seat 4 is free, the last moves up into its first place and the second is
  // empty.
  Player& host = Create();
  Player& gone = Join();
  Join();
  Player& last = Join();
  gone.peer.isFrozen = true;
  match.RunFor(kSilenceTimeout + 1);
  for (Player* player : {&host, &last}) {
    EXPECT_EQ(player->ui.TextOf("Red/First/Name"), last.peer.name);
    EXPECT_EQ(player->ui.TextOf("Red/Second/Name"), "Empty");
  }

  host.peer.isFrozen = true;
  match.RunFor(kSilenceTimeout + 2);
  EXPECT_EQ(last.Scene(), MatchRig::kHomeScene);
  EXPECT_FALSE(last.peer.Runner());
}

TEST_F(PrivateRoomTest, AModeWithoutADefinitionFailsAndTheLastMatchsTeamIsForgotten) {
  // Uses AddPlayer, because Create expects to get a room and the first attempt must fail. The same
  // menu is then used again, which shows that a failure does not block a later try.
  Player& host = AddPlayer();
  PlayerData& choices = *host.peer.Manager().playerLocalData;
  // Stands for a team chosen in an earlier match; creating a room must reset it to 0.
  choices.preferedTeamId = 2;
  choices.selectedGameMode = GameModeType::None;
  host.peer.In([&] { host.menu->OnClickCreateRoom(); });
  EXPECT_FALSE(host.peer.In([] { return *NetworkingManager::IsPrivateRoomMode; }));

  choices.selectedGameMode = GameModeType::GemGrab_3v3;
  host.peer.In([&] { host.menu->OnClickCreateRoom(); });
  EXPECT_TRUE(host.peer.Runner());
  EXPECT_EQ(choices.preferedTeamId, 0);
}

TEST_F(PrivateRoomTest, OnlySixDigitsStartAJoin) {
  // Join types whatever the code holds, so setting it is enough. The cases are nothing, one digit
  // too few, one too many, and the right length with a letter.
  for (const char* typed : {"", "12345", "1234567", "12345x"}) {
    code = typed;
    EXPECT_FALSE(Join().peer.Runner()) << typed;
  }
}

}  // namespace
}  // namespace tovake
