/*
 * Plays matches between people who know each other: two parties formed through friends and
 * invitations, and two players in a private room. Each player has a whole game of their own, so
 * the tests go back and forth between them, and one player's step often waits on another's: a
 * request before it is accepted, an invitation before it is joined, all members ready before the
 * host presses Play. Who stood on which side is read afterwards from the stored battle log, and
 * the restored team from each member's own menu.
 */
#include "backend/play/lobby_manager.h"
#include "journeys/journey.h"
#include "match/battle_log.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "menus/team/team_panel.h"

namespace tovake {
namespace {

using testing::UnorderedElementsAre;

// Reads the team as this player's menu has it, so members whose views differ can be told apart.
std::vector<std::string> TeamOf(const TestPlayer& player) {
  std::vector<std::string> ids;
  for (const auto& member : player.In(MainMenu::Shell)->menuTeamUI->currentTeamData.members)
    ids.push_back(member.playerId);
  return ids;
}

// Maps each player's backend id to a team, for the newest battle. Text that can't be parsed
// throws, and so does an empty log: its size() - 1 wraps round to a huge index, which at()
// rejects.
std::map<std::string, int> SidesInLastBattle(const std::string& storedLog) {
  std::map<std::string, int> sides;
  const BattleLogList log = BattleLogList::FromStoredText(storedLog).value();
  for (const auto& line : log.logEntries.at(log.logEntries.size() - 1).playerDatas)
    sides[*line.backendId] = line.teamId;
  return sides;
}

// The two must be friends already, as the guest is picked by name from the friends list. The panel
// stays open afterwards, for the caller to close.
void Invite(TestPlayer& host, const TestPlayer& guest) {
  host.ui->Press("FriendsButton");
  host.ui->Press("Friends/'" + guest.name + "'");
  host.ui->Press("Popup/Invite");
  EXPECT_TRUE(host.ui->Sees("Send Team Invite Successfully!"));
}

// Expects the invites panel to be open and an invitation to have arrived.
void JoinAndGetReady(TestPlayer& guest) {
  guest.ui->Press("Invites/Accept");
  guest.ui->Press("Team/Ready");
}

TEST_F(Journey, ThreeFriendsFormATeamPlayAnotherPartyAndFindTheirTeamRestored) {
  TestPlayer& ann = world.AddRegular("Ann");
  TestPlayer& bob = world.AddRegular("Bob", {{"VictoryCount", "214"}});
  TestPlayer& cat = world.AddRegular("WWWWWWWWWWWWWWWW");
  TestPlayer& dan = world.AddRegular("Dan");
  TestPlayer& eve = world.AddRegular("Eve");
  // Dan and Eve become friends directly at the service; Ann's friendships are made through the
  // controls.
  world.service.MakeFriends(dan.account, eve.account);

  for (TestPlayer* player : {&bob, &cat}) {
    player->ui->Press("FriendsButton");
    Snap(*player, "friends-none");
    player->ui->Press("Friends/AddFriend");
    if (player == &bob) {
      player->ui->Type("PlayerId", "NOBODY00");
      player->ui->Press("Sending/Send");
      EXPECT_TRUE(player->ui->Sees("Fail to send request! No player has that id."));
      Snap(*player, "add-friend-refused");
    }
    // The leading space, as from careless pasting, must not keep the id from being found.
    player->ui->Type("PlayerId", " " + ann.account.id);
    player->ui->Press("Sending/Send");
    EXPECT_TRUE(player->ui->Sees("Friend request sent!"));
    Snap(*player, "add-friend");
    player->ui->Press("AddFriend/Close");
    player->ui->Press("Friends/Close");
  }
  ann.ui->Press("FriendsButton");
  ann.ui->Press("Friends/AddFriend");
  ann.ui->Press("RequestsTab");
  Snap(ann, "friend-requests");
  // One round for Bob's request and one for Cat's, with a pause for the list to catch up.
  for (int request = 0; request < 2; ++request) {
    ann.ui->Press("Received/Accept");
    world.RunFor(0.5);
  }
  ann.ui->Press("AddFriend/Close");
  ann.ui->Press("Friends/'Bob'");
  Snap(ann, "friends", 2);
  ann.ui->Press("Popup/Profile");
  EXPECT_TRUE(ann.ui->Sees("214"));
  Snap(ann, "friend-profile");
  ann.ui->Press("FriendProfile/Close");
  ann.ui->Press("Friends/Close");

  // The panels are opened before anything is sent, so the invitations have to turn up in a list
  // already on the screen.
  for (TestPlayer* guest : {&bob, &cat, &eve}) guest->ui->Press("InvitesButton");
  Snap(bob, "invites-none");
  Invite(ann, bob);
  Invite(dan, eve);
  Invite(ann, cat);
  ann.ui->Press("Friends/Close");
  Snap(bob, "invites", 2);
  JoinAndGetReady(eve);
  JoinAndGetReady(bob);
  // Cat joins without getting ready, which is what holds back Ann's Play further down.
  cat.ui->Press("Invites/Accept");
  Snap(ann, "team-host", 6);
  Snap(cat, "team-member");
  EXPECT_EQ(ann.ui->TextOf("Teammates/First/Marks/Name") + ann.ui->TextOf("Teammates/Second/Marks/Name"),
            "Bob" + cat.name);
  EXPECT_EQ(cat.ui->TextOf("Teammates/First/Marks/Name"), "Ann");
  EXPECT_FALSE(ann.ui->CanPress("Play"));
  EXPECT_FALSE(bob.ui->CanPress("Play"));
  cat.ui->Press("Team/Ready");
  ann.ui->Press("Play");
  dan.ui->Press("Play");
  // Slows the making of the lobby after the match, so that the picture can catch the team while it
  // is being restored.
  world.service.latencies["CreateLobby"] = 3;
  // Ann, who hosts the team, comes last and so leaves the match after her guests: the team has to
  // come together again even when they reach the menu first.
  ASSERT_NO_FATAL_FAILURE(PlayMatch({&bob, &cat, &dan, &eve, &ann}));
  Snap(bob, "team-restoring");

  world.RunFor(30);
  const auto sides = SidesInLastBattle(Data(cat)["BattleLogs"]);
  const int own = sides.at(ann.account.id);
  EXPECT_THAT((std::vector{sides.at(bob.account.id), sides.at(cat.account.id)}), testing::Each(own));
  // Sides are numbered 1 and 2, so 3 - own is the other one: 3 - 1 = 2 and 3 - 2 = 1.
  EXPECT_THAT((std::vector{sides.at(dan.account.id), sides.at(eve.account.id)}), testing::Each(3 - own));
  for (TestPlayer* player : {&ann, &bob, &cat}) {
    EXPECT_THAT(TeamOf(*player), UnorderedElementsAre(ann.account.id, bob.account.id, cat.account.id));
  }
  EXPECT_TRUE(bob.ui->CanPress("Team/Ready"));

  // The connection string lets players into the lobby, so neither the host's log nor a guest's may
  // contain it.
  const std::string secret = ann.In(BackendModule::BackendLobbyManager::instance)->_connectionString;
  for (const TestPlayer* player : {&ann, &bob}) EXPECT_FALSE(player->app->HasLogged(secret));
}

TEST_F(Journey, TwoPlayersMeetInAPrivateRoomAndNoRankChanges) {
  TestPlayer& ann = world.AddRegular("Ann");
  TestPlayer& bob = world.AddRegular("Bob");
  for (TestPlayer* player : {&ann, &bob}) {
    SetTrophies(*player, 100);
    player->LaunchToMenu();
    player->ui->Press("RoomButton");
  }
  Snap(ann, "private-room-entry");
  ann.ui->Press("Host/Create");
  ASSERT_TRUE(ann.WaitForScene("private_room"));
  ASSERT_TRUE(ann.ui->Sees("Code: "));
  // "Code: " is six characters long, so what remains is the code itself.
  bob.ui->Type("Guest/Code", ann.ui->TextOf("Invitation/Code").substr(6));
  bob.ui->Press("Guest/Join");
  ASSERT_TRUE(bob.WaitForScene("private_room"));

  // Both change sides, so that they end up against each other again.
  bob.ui->Press("Red/SwitchTeam");
  // Lets Bob's move reach Ann's game before she makes hers.
  world.RunFor(1);
  ann.ui->Press("Blue/SwitchTeam");
  bob.ui->Press("Blue/Ready");
  ann.ui->Press("Red/Ready");
  Snap(ann, "private-room", 1);
  Snap(bob, "private-room-guest");
  ann.ui->Press("Canvas/Start");
  ASSERT_NO_FATAL_FAILURE(PlayMatch({&bob, &ann}));

  const auto sides = SidesInLastBattle(Data(bob)["BattleLogs"]);
  // Bob went from Red to Blue and Ann from Blue to Red, so Blue counts as side 1 and Red as side
  // 2.
  EXPECT_EQ(std::pair(sides.at(ann.account.id), sides.at(bob.account.id)), std::pair(2, 1));
  for (TestPlayer* player : {&ann, &bob}) {
    world.RunFor(1.5);
    EXPECT_TRUE(player->ui->CanPress("Play"));
    // Holds however the match ended: a ranked one would have paid coins even for a defeat.
    EXPECT_EQ(std::pair(Trophies(*player), Coins(*player)), std::pair(100, 0));
  }
}

}  // namespace
}  // namespace tovake
