// One real game, with the test playing the other side of the mailbox.
#include "backend/account/login_manager.h"
#include "backend/play/lobby_manager.h"
#include "match/modes/game_mode.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "menus/team/matchmaking_screen.h"
#include "menus/team/team_panel.h"
#include "platform/scene/scenes.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "support/world/test_world.h"

namespace tovake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Ann is the one running game, while bob, cat and dan are mere callers of the service whose moves
// the tests make. Teams talk by mail of three types: 1 is an invite holding a lobby's connection
// string, 2 is the host's record of the whole team, and 3 is a member's update to the host. An
// empty text of type 2 dismisses the team, and one of type 3 says that its sender has left.
class Team : public testing::Test {
 protected:
  // Bob is named and befriended before any test acts, so that Invite can find him by name among
  // Ann's friends.
  Team() {
    world.keepsServerStandingBy = false;
    world.service.Call(bob, wire::SetDisplayName{"Bob"});
    world.service.MakeFriends(ann.account, bob);
  }

  // The service takes mail only from friends and teammates, so whoever writes to Ann is made her friend first.
  void Mail(const Caller& from, int type, const std::string& content) {
    // The set lets each writer be befriended once, at the first mail. Bob is left out because the
    // constructor has done it.
    if (from.id != bob.id && writers.insert(from.id).second) world.service.MakeFriends(ann.account, from);
    world.service.Run(
        from, "AddMessage",
        {{"FriendBackendId", ann.account.id}, {"MessageType", std::to_string(type)}, {"Content", content}});
  }

  // What has reached Bob after time enough for a poll and an answer.
  std::vector<std::string> BobsMail() {
    world.RunFor(3.5);
    std::vector<std::string> contents;
    const Json mail = world.service.Run(bob, "GetMessages");
    for (const Json& message : mail.AsArray()) contents.push_back(message["Content"].AsString());
    return contents;
  }

  // Writes the members as Ann's game holds them, for example "me6 them7+ " for Ann with hero 6 and
  // a ready teammate with hero 7. Each row ends in a space. The 2.1 s before it leave time for a
  // poll.
  std::string Rows() {
    world.RunFor(2.1);
    std::string rows;
    for (const CloudMemberData& row : Panel().currentTeamData.members) {
      rows += fmt::format("{}{}{} ", row.playerId == ann.account.id ? "me" : "them", row.characterIndex,
                          row.isReady ? "+" : "");
    }
    return rows;
  }

  void Invite(const std::string& name) {
    // The friends panel may still be open from an earlier invite, so it is opened only when it is
    // not there.
    if (!ann.ui->Find("Canvas/Friends/Refresh")) ann.ui->Press("FriendsButton");
    ann.ui->Press("Friends/'" + name + "'");
    ann.ui->Press("Popup/Invite");
  }

  bool WillBeRestored() {
    return ann.In([] { return BackendModule::BackendLobbyManager::lobbyRestoreData->isActive; });
  }

  // The first mail to Bob is the invite, and its text is the connection string with which he
  // joins. The lobby's id is kept because updates and records have to name it.
  void AnnHosts() {
    Invite("Bob");
    lobbyId = world.service.Call(bob, wire::JoinLobby{BobsMail().at(0), {bob.entity}}).lobbyId;
  }

  void AnnJoinsBob() {
    const auto lobby = world.service.Call(bob, wire::CreateLobby{{bob.entity}, 3});
    lobbyId = lobby.lobbyId;
    Mail(bob, 1, lobby.connectionString);
    ann.ui->Press("InvitesButton");
    ann.ui->Press("Invites/Accept");
  }

  // Gives the four parts of an update joined by underscores: the sender's entity, the hero, 1 or 0
  // for ready, and the lobby. "7_1" therefore means hero 7 and ready.
  std::string Update(const Caller& member, const char* heroAndReady) {
    return fmt::format("{}_{}_{}", member.entity.id, heroAndReady, lobbyId);
  }

  // Bob is listed as the host and not ready. Ann's entry holds only her id, so whatever hero her
  // game shows for her does not come from this record.
  std::string Record(CloudTeamState state, const std::string& ticketId = "", int bobsHero = 3) {
    return ToJsonText(CloudTeamData{state, ticketId, lobbyId, {{bob.id, bobsHero, 0, 1}, {ann.account.id}}});
  }

  MenuTeamUIController& Panel() { return *ann.In(MainMenu::Shell)->menuTeamUI; }

  TestWorld world;
  TestPlayer& ann = world.AddRegular("Ann");
  Caller bob = world.service.SignIn("bob");
  Caller cat = world.service.SignIn("cat");
  Caller dan = world.service.SignIn("dan");
  std::string lobbyId;
  std::set<std::string> writers;
};

TEST_F(Team, TheHostKeepsTheRecordFromItsMembersUpdates) {
  AnnHosts();
  // A host with no news sends nothing, unlike a member, who repeats the last report.
  world.RunFor(15);
  EXPECT_THAT(BobsMail(), IsEmpty());

  // This splits into three parts where an update has four, so it is dropped. The next one counts
  // in spite of the space at its end, and the two together bring Bob a single record.
  Mail(bob, 3, "too_few_parts");
  Mail(bob, 3, Update(bob, "7_1") + " ");
  EXPECT_THAT(BobsMail(),
              ElementsAre(fmt::format(
                  R"({{"state":1,"ticketId":null,"lobbyId":"{}","members":[{{"playerId":"{}","characterIndex":6,)"
                  R"("isReady":0,"isHost":1}},{{"playerId":"{}","characterIndex":7,"isReady":1,"isHost":0}}]}})",
                  lobbyId, ann.account.id, bob.id)));
  EXPECT_TRUE(ann.ui->CanPress("Play"));

  // Hero 99 is out of range and becomes 0. Dan's update comes when the team already has its three
  // members, so it adds no row, and Play is off because cat is not ready.
  Mail(cat, 3, Update(cat, "99_0"));
  Mail(dan, 3, Update(dan, "1_1"));
  EXPECT_EQ(Rows(), "me6 them7+ them0 ");
  EXPECT_FALSE(ann.ui->CanPress("Play"));

  // The empty text takes cat out. Hero x cannot be read and becomes 0, while the ready mark beside
  // it still counts. Dan's update names another lobby, so it is refused even though a place is
  // free now.
  Mail(cat, 3, "");
  Mail(bob, 3, Update(bob, "x_1"));
  Mail(dan, 3, "id_1_1_another lobby");
  Mail(bob, 3, Update(bob, "5_0"));
  EXPECT_EQ(Rows(), "me6 them0+ ");
  EXPECT_THAT(Panel().GetTeammateEntityKeys(), ElementsAre(bob.entity));

  ann.ui->Press("Team/Dismiss");
  EXPECT_EQ(BobsMail().back(), "");
  EXPECT_THAT(Panel().GetTeammateEntityKeys(), IsEmpty());
  EXPECT_TRUE(ann.ui->CanPress("Play"));
}

TEST_F(Team, ATeammatesNameThatCouldNotBeHadIsAskedForAgainAtAGrowingPace) {
  ann.app->TolerateError("Out of order.");
  const auto seesBob = [&] { return std::ranges::count(ann.ui->VisibleTexts(), "Bob") > 0; };
  // Set before the team forms, so that the very first request for the name already fails.
  world.service.failingOperations = {"GetAccount"};
  AnnHosts();
  world.RunFor(1);
  // Requests made while the team was forming are subtracted, so lookups counts only those caused
  // from here on.
  const auto before = std::ranges::count(world.service.servedOperations, "GetAccount");
  const auto lookups = [&] { return std::ranges::count(world.service.servedOperations, "GetAccount") - before; };
  Mail(bob, 3, Update(bob, "7_1"));
  world.RunFor(3);
  EXPECT_EQ(lookups(), 1);
  EXPECT_FALSE(seesBob());

  // The team goes on changing while the service is away; that asks no faster.
  for (int second = 0; second < 40; ++second) {
    // Ready switches on and off, so each update is a real change. One request for each would make
    // about 40, but only 3 to 5 are allowed in all.
    Mail(bob, 3, Update(bob, second % 2 ? "7_1" : "7_0"));
    world.RunFor(1);
  }
  EXPECT_GE(lookups(), 3);
  EXPECT_LE(lookups(), 5);
  EXPECT_FALSE(seesBob());

  world.service.failingOperations.clear();
  // Long enough for the longest pause between two attempts to run out, with no new update to set
  // one off.
  world.RunFor(31);
  EXPECT_TRUE(seesBob());
  const auto settled = lookups();
  Mail(bob, 3, Update(bob, "2_1"));
  world.RunFor(30);
  // A name once known is kept, so neither time nor another change asks for it again.
  EXPECT_EQ(lookups(), settled);
  EXPECT_TRUE(seesBob());
}

TEST_F(Team, ASearchThatIsCancelledElsewhereFreesTheHostsButtons) {
  AnnHosts();
  Mail(bob, 3, Update(bob, "7_1"));
  // Empties the box, so that the first mail after Play is the record that carries the ticket.
  BobsMail();
  ann.ui->Press("Play");
  const std::string ticket = *CloudTeamData::Parse(BobsMail().at(0))->ticketId;
  // Bob joins the ticket as a member's game would and then cancels it, so Ann's game can learn of
  // the end only from the service.
  world.service.Call(bob, wire::JoinTicket{"ProductionQueue", ticket, {bob.entity}});
  world.service.Call(bob, wire::CancelAllTickets{"ProductionQueue"});
  world.RunFor(3);
  EXPECT_EQ(CloudTeamData::Parse(BobsMail().back())->state, CloudTeamState::Idle);
  EXPECT_TRUE(ann.ui->CanPress("Team/Dismiss"));
  EXPECT_TRUE(ann.ui->CanPress("Play"));
}

TEST_F(Team, AMemberReportsToItsHostAndBelievesNobodyElse) {
  AnnJoinsBob();
  EXPECT_THAT(BobsMail(), ElementsAre(Update(ann.account, "6_0")));
  // Cat is not the host, so neither the dismissal nor the update has any effect. Bob's broken
  // record is dropped, and in the next one hero -5 becomes 0.
  Mail(cat, 2, "");
  Mail(cat, 3, Update(cat, "1_1"));
  Mail(bob, 2, "{broken");
  Mail(bob, 2, Record(CloudTeamState::Idle, "", -5));
  EXPECT_EQ(Rows(), "them0 me6 ");

  ann.ui->Press("Team/Ready");
  EXPECT_THAT(BobsMail(), ElementsAre(Update(ann.account, "6_1")));
  EXPECT_FALSE(ann.ui->CanPress("HeroesButton"));
  // With the 3.5 s inside BobsMail this makes 12.5 s in which nothing changes, and exactly one
  // more report arrives: a member repeats itself, but slowly.
  world.RunFor(9);
  EXPECT_EQ(BobsMail().size(), 1u);

  Mail(bob, 2, "");
  EXPECT_TRUE(ann.ui->Sees("Host dismissed the team."));
  // Longer than the pause between two reports, so an empty box shows that the repeating ended with
  // the team.
  world.RunFor(15);
  EXPECT_THAT(BobsMail(), IsEmpty());
  EXPECT_TRUE(ann.ui->CanPress("HeroesButton"));
  EXPECT_TRUE(ann.ui->CanPress("Play"));
}

TEST_F(Team, AMemberTriesATicketOnceAndCanLeaveWhenThatFails) {
  AnnJoinsBob();
  world.RunFor(1);
  // The same record arrives twice with a ticket that does not exist. The failure must be shown,
  // yet the service may be asked to join only once.
  for (int copy = 0; copy < 2; ++copy) Mail(bob, 2, Record(CloudTeamState::WaitingMembersToJoinTicket, "stale"));
  EXPECT_TRUE(ann.ui->Sees("Failed to join ticket!"));
  EXPECT_EQ(std::ranges::count(world.service.servedOperations, "JoinTicket"), 1);
  ann.ui->Press("Team/Leave");
  EXPECT_EQ(BobsMail().back(), "");
  EXPECT_FALSE(WillBeRestored());
}

TEST_F(Team, TheLoadingCircleEndsWhenTheHostNeverAnswersOrTheLobbyIsGone) {
  AnnJoinsBob();
  world.RunFor(11);
  EXPECT_TRUE(ann.ui->Find("LoadingCircle"));
  ann.ui->Press("Team/Leave");

  Mail(cat, 1, world.service.Call(cat, wire::CreateLobby{{cat.entity}, 3}).connectionString);
  ann.ui->Press("InvitesButton");
  ASSERT_TRUE(ann.ui->Sees(cat.id));
  // A second lobby takes cat out of the first, which ends it while Ann's invite still points
  // there. The check above makes sure that the invite was on show before that.
  world.service.Call(cat, wire::CreateLobby{{cat.entity}, 3});
  ann.ui->Press("Invites/Accept");
  EXPECT_TRUE(ann.ui->Sees("Join Lobby Failed"));
  ann.ui->Press("Invites/Close");
}

TEST_F(Team, ARestoreTakesOnlyTheFormerHostsInviteAndCanBeCancelled) {
  const auto comeBackAsBobsMember = [&] {
    ann.In([&] {
      // The restore starts when the menu loads, so its data is set before the scene is loaded
      // again.
      BackendModule::BackendLobbyManager::instance()->SetRestoreDataAsMember(bob.id);
      App().Get<Scenes>().Load("menu");
    });
    world.RunFor(1);
  };
  comeBackAsBobsMember();
  // An invite from anyone but the former host must not be accepted by the restore. It stays in the
  // list, where Ann finds it after cancelling.
  Mail(cat, 1, world.service.Call(cat, wire::CreateLobby{{cat.entity}, 3}).connectionString);
  world.RunFor(3);
  ann.ui->Press("RestoreTeam/Cancel");
  ann.ui->Press("InvitesButton");
  EXPECT_TRUE(ann.ui->Sees(cat.id));

  comeBackAsBobsMember();
  Mail(bob, 1, world.service.Call(bob, wire::CreateLobby{{bob.entity}, 3}).connectionString);
  // Nobody presses Accept here: the one mail is Ann's report as a member, sent because the restore
  // took Bob's invite itself.
  EXPECT_THAT(BobsMail(), testing::SizeIs(1));
  EXPECT_FALSE(ann.ui->Find("RestoreTeam"));

  // The restore's polling for invites ended with it, so one that comes once Ann is on her own waits for her to look.
  Mail(bob, 2, "");
  world.RunFor(5);
  Mail(cat, 1, world.service.Call(cat, wire::CreateLobby{{cat.entity}, 3}).connectionString);
  world.RunFor(10);
  ann.ui->Press("InvitesButton");
  EXPECT_TRUE(ann.ui->Sees(cat.id));
}

TEST_F(Team, InvitesThatWaitForTheLobbyAllLeadIntoIt) {
  world.service.Call(cat, wire::SetDisplayName{"Cat"});
  world.service.MakeFriends(ann.account, cat);
  // The lobby takes 3 s to come, so both invites are pressed while there is none to invite to.
  // They must share one request, and each must carry the same connection string.
  world.service.latencies["CreateLobby"] = 3;
  Invite("Bob");
  Invite("Cat");
  const std::string bobsInvite = BobsMail().at(0);
  // Read without a wait of its own, since BobsMail has just let 3.5 s pass.
  EXPECT_EQ(world.service.Run(cat, "GetMessages").AsArray().at(0)["Content"].AsString(), bobsInvite);
  EXPECT_EQ(std::ranges::count(world.service.servedOperations, "CreateLobby"), 1);
}

TEST_F(Team, ADoubleClickOnPlayMakesOneTicket) {
  ann.ui->Press("Play");
  world.RunFor(0.1);
  // The button can still be tapped 0.1 s after the first press, so the game itself has to ignore
  // the second.
  ASSERT_TRUE(ann.ui->TapIfPossible("Play"));
  world.RunFor(2);
  EXPECT_EQ(std::ranges::count(world.service.servedOperations, "CreateTicket"), 1);
}

TEST_F(Team, APlayThatCannotStartOrFindsNoMatchSaysSo) {
  ann.app->TolerateError("Out of order.");
  ann.app->TolerateError("Error when creating ticket!");
  // Fails before a ticket is asked for, while the next round gets as far as the ticket itself. The
  // two give different messages.
  world.service.failingOperations = {"GetTitleData"};
  ann.ui->Press("Play");
  EXPECT_TRUE(ann.ui->Sees("Could not start the search. Out of order."));

  world.service.failingOperations = {"CreateTicket"};
  ann.ui->Press("Play");
  EXPECT_TRUE(ann.ui->Sees("the server did not answer"));
  world.RunFor(3);
  world.service.failingOperations.clear();

  ann.ui->Press("Play");
  ASSERT_TRUE(ann.ui->Sees("Finding tovaker..."));
  // Cancelled at the service without the game's knowledge, so the search can notice only when it
  // next polls.
  world.service.Call(ann.account, wire::CancelAllTickets{"ProductionQueue"});
  world.RunFor(6);  // the next poll
  EXPECT_TRUE(ann.ui->Sees("No match was found."));
  world.RunFor(3);
  EXPECT_TRUE(ann.ui->CanPress("Play"));
}

TEST_F(Team, ADismissalThatTheServiceMissesStillEndsTheTeam) {
  AnnHosts();
  ann.In([&] { BackendModule::BackendLobbyManager::instance()->SetRestoreDataAsHost({bob.id}); });
  // Remains in force to the end of the test, so Ann hosts the second team although the service
  // never carried out her leaving the first.
  world.service.failingOperations = {"LeaveLobby"};
  ann.ui->Press("Team/Dismiss");
  EXPECT_FALSE(WillBeRestored());
  AnnHosts();
  EXPECT_TRUE(ann.ui->CanPress("Team/Dismiss"));
}

TEST_F(Team, AMemberWhoStartsATeamOfTheirOwnLeavesTheOldOne) {
  AnnJoinsBob();
  Mail(bob, 2, Record(CloudTeamState::Idle));
  BobsMail();
  Invite("Bob");
  // Other mail, such as the new invite, may be there too, so the farewell is only looked for among
  // it.
  EXPECT_THAT(BobsMail(), testing::Contains(""));
}

TEST_F(Team, AHostWhoseLobbyCannotBeRestoredIsLeftWithNoTeam) {
  world.service.failingOperations = {"CreateLobby"};
  ann.In([&] {
    BackendModule::BackendLobbyManager::instance()->SetRestoreDataAsHost({bob.id});
    App().Get<Scenes>().Load("menu");
  });
  world.RunFor(1.5);
  EXPECT_FALSE(ann.ui->Find("Teammates"));
  EXPECT_TRUE(ann.ui->CanPress("Play"));
}

TEST_F(Team, ARestoreIsNotPassedOnToAnotherAccount) {
  ann.In([&] { BackendModule::BackendLobbyManager::instance()->SetRestoreDataAsHost({bob.id}); });
  world.service.Call(cat, wire::BindEmail{"cat", "cat@example.org", "secret 1"});
  ann.In([] {
    BackendModule::SavedAccount::Save("cat@example.org", "secret 1");
    App().Get<Scenes>().Load("startup");
  });
  // The menu is the active scene already, so waiting for it alone could succeed before the
  // restart. Startup has to be seen first.
  ASSERT_TRUE(ann.WaitForScene("startup") && ann.WaitForScene("menu"));
  EXPECT_FALSE(WillBeRestored());
}

TEST_F(Team, TheLobbyCanBeReadSearchedAndRun) {
  AnnHosts();
  const Application::Scope scope(*ann.app);
  using BackendModule::BackendLobbyManager;
  BackendLobbyManager& lobby = *BackendLobbyManager::instance();
  size_t found = 0;
  BackendLobbyManager::OnFindFriendLobbiesSuccessEvent->Subscribe(&lobby,
                                                                  [&](const auto& list) { found = list.size(); });
  // The answer arrives later, so a short run comes between the request and the reading of the
  // lobby's data.
  const auto read = [&] {
    lobby.GetLobby();
    world.RunFor(0.1);
    return std::pair(lobby.lobbyData.members.size(), lobby.AreAllPlayersReady());
  };

  // Marks Ann alone as ready. With Bob in the lobby not all are ready, and once he is removed they
  // are.
  lobby.SetLobbyReady();
  lobby.FindFriendLobbies();
  lobby.UpdateLobby();
  EXPECT_EQ(read(), std::pair(size_t{2}, false));
  EXPECT_EQ(found, 1u);
  lobby.RemoveMember(bob.entity);
  EXPECT_EQ(read(), std::pair(size_t{1}, true));
  EXPECT_TRUE(lobby.lobbyData.members[0].isHost);
}

TEST_F(Team, TheCustomRoomNeedsNoLobbyAndTalksEverySecond) {
  ann.In([] { App().Get<Scenes>().Load("menu_dev"); });
  ann.ui->Press("CreateCustomRoom");
  // The last part names no real lobby, which a team would refuse; a custom room has none to
  // compare it with.
  Mail(bob, 3, "id_2_1_any text");
  // Clears what came earlier, so that the next call counts 3.5 s of mail, enough for three
  // messages at one a second.
  BobsMail();
  EXPECT_GE(BobsMail().size(), 3u);

  const auto acceptInvite = [&] {
    Mail(cat, 1, world.service.Call(cat, wire::CreateLobby{{cat.entity}, 3}).connectionString);
    ann.ui->Press("CustomRoomInvites/Accept");
  };
  ann.ui->Press("CustomRoomInvitesButton");
  // Fails because Ann is still in a room of her own. The same steps succeed once that is
  // dismissed.
  acceptInvite();
  EXPECT_TRUE(ann.ui->Sees("Join Custom Room Failed"));
  ann.ui->Press("CustomRoomInvites/Close");
  ann.ui->Press("CustomRoom/Dismiss");
  ann.ui->Press("CustomRoomInvitesButton");
  acceptInvite();
  EXPECT_TRUE(ann.ui->Sees("Join Custom Room Success"));
}

TEST_F(Team, TheTipSuitsTheVotedModeAndTheWayThePlayerPoints) {
  using MainMenu::PlayTip;
  ann.In([] {
    // A cast to a reference throws if the panel is of another type, so the test stops here and
    // does not go on with a null pointer.
    auto& screen = dynamic_cast<MainMenu::MatchmakingUIController&>(*MainMenu::Shell()->matchmakingPanel);
    // The first two tips belong to one mode each. The third has none and suits them all, and its
    // second text is for the mouse.
    screen.tipsPool = {PlayTip{"Hold the gems.", "", GameModeType::GemGrab_3v3},
                       PlayTip{"Take the zone.", "", GameModeType::ZoneCapture_3v3},
                       PlayTip{"Drag to aim.", "Hold the button to aim."}};
    NetworkingManager::instance()->playerLocalData->selectedGameMode = GameModeType::GemGrab_3v3;
  });
  const auto tipOfASearch = [&](bool withTheMouse) {
    EXPECT_TRUE(ann.ui->Press("Play"));
    // The mouse moves after the search has begun, and the tip on the screen still has to take its
    // wording.
    if (withTheMouse) ann.ui->Send({.kind = InputEvent::Kind::PointerMove, .pointerId = kMousePointerId});
    world.RunFor(1);
    std::string tip = ann.ui->TextOf("Tip/Text");
    EXPECT_TRUE(ann.ui->Press("Matchmaking/Leave"));
    world.RunFor(1);
    return tip;
  };
  std::set<std::string> seen;
  // The tip may differ from one search to the next, so several are gathered. The zone's tip must
  // never be among them.
  for (int search = 0; search < 8; ++search) seen.insert(tipOfASearch(false));
  EXPECT_THAT(seen, testing::UnorderedElementsAre("Hold the gems.", "Drag to aim."));
  ann.In([] { NetworkingManager::instance()->playerLocalData->selectedGameMode = GameModeType::Deathmatch_3v3; });
  // No tip belongs to this mode, so the one without a mode is the only choice and a single search
  // is enough.
  EXPECT_EQ(tipOfASearch(true), "Hold the button to aim.");
}

TEST(MatchmakingScreen, ShowsMinutesAndSecondsOfTheHour) {
  EXPECT_EQ(MainMenu::MatchmakingUIController::GetTimeString(59.9f), "00:59");
  // 3725 s are 1 hour, 2 minutes and 5 seconds, of which the hour is left out. Fractions are cut
  // off, so 59.9 stays at 00:59.
  EXPECT_EQ(MainMenu::MatchmakingUIController::GetTimeString(3725), "02:05");
}

}  // namespace
}  // namespace tovake
