/*
 * Follows a search for a match from the ticket to joining the session, with the service slowed
 * down, failing or gone. The fixture signs ann in, spawns the matchmaking manager with known waits
 * and writes the events it raises into one list. A test then mixes calls, faults and simulated
 * seconds, and compares that list, so a missing event, an extra one and a wrong order all show.
 */
#include "backend/play/matchmaking_manager.h"
#include "backend/play/matchmaking_player_data.h"
#include "backend_test.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake::BackendModule {
namespace {

using Matchmaking = BackendMatchmakingManager;
using testing::ElementsAre;

class Play : public BackendTest {
 protected:
  Play() {
    SignIn();
    LocalBackendPlayer().SaveLoginData("ann", ann.ticket, ann.id, ann.entity);
    app.Spawn("extends: templates/session/networking_manager");
    app.Spawn(R"(
      components:
        BackendMatchmakingManager:
          queueType: ProductionQueue
          giveupFindingMatchInSeconds: 30
          joinNetworkRoomInitialDelay: 1
          joinNetworkRoomRetryInterval: 2
          joinNetworkRoomRetryLimit: 3)");
    Settle();

    const Owner run = Owner::WholeRun();
    Matchmaking::OnMatchmakingFailedEvent->Subscribe(run, [this](const std::string& why) { heard.push_back(why); });
    Matchmaking::OnSearchLostEvent->Subscribe(run, [this] { heard.push_back("lost"); });
    Matchmaking::OnCancelMatchmakingSuccessEvent->Subscribe(run, [this] { heard.push_back("cancelled"); });
    Matchmaking::OnJoinNetworkSessionRetryCountUpdatedEvent->Subscribe(
        run, [this](int used, int limit) { heard.push_back(fmt::format("{}/{}", used, limit)); });
  }

  static Matchmaking& Manager() { return *Matchmaking::instance(); }
  std::string StatusOf(const std::string& ticket) {
    return local.Call(ann, wire::GetTicket{"ProductionQueue", ticket}).status;
  }

  std::vector<std::string> heard;
};

// Bob's ticket gives ann an opponent, and the started server never reports its session as open.
// The first try counts as 0/3, so three retries follow it before the search is lost. Ann queued
// after bob and gets team 2.
TEST_F(Play, AServerThatNeverOpensItsSessionUsesUpTheAttempts) {
  const Caller bob = local.SignIn("bob");
  local.Call(bob, wire::CreateTicket{"ProductionQueue", {bob.entity}, {}, 60});
  Settle();
  Manager().StartMatchmaking();
  app.RunFor(4);
  local.StartServer();
  app.RunFor(20);
  EXPECT_THAT(heard, ElementsAre("0/3", "1/3", "2/3", "3/3", "lost"));
  EXPECT_EQ(NetworkingManager::instance()->playerLocalData->preferedTeamId, 2);
  EXPECT_FALSE(Manager().IsSearching());
}

TEST_F(Play, OneFailedPollIsForgivenButNotAServiceThatStaysAway) {
  Manager().StartMatchmaking();
  app.RunFor(5);
  local.isDown = true;
  app.RunFor(2);
  local.isDown = false;
  app.RunFor(6);
  EXPECT_TRUE(heard.empty());

  // The cancel cannot reach the service either, so no "cancelled" is heard; the search ends
  // through the polls that keep failing.
  local.isDown = true;
  Manager().CanceledMatchmaking();
  app.RunFor(20);
  EXPECT_THAT(heard, ElementsAre("Error when getting ticket!", "lost"));
}

TEST_F(Play, ASearchThatRunsOutOfTimeEndsOnceAndKeepsItsTicket) {
  Manager().StartMatchmaking();
  // Runs 20 seconds past the limit of 30, so that a second ending would be heard too.
  app.RunFor(50);
  EXPECT_THAT(heard, ElementsAre("Matchmakig cancelled!", "lost"));
  EXPECT_TRUE(Manager().HasTicket());
}

TEST_F(Play, AnswersForAnOldTicketAreIgnored) {
  // Answers take 3 seconds, so one for the old ticket can still be on its way when the second
  // search begins.
  local.latencies["GetTicket"] = 3;
  Manager().StartMatchmaking();
  Settle();
  const std::string old = Manager().ticketId;
  Manager().StartMatchmaking();
  app.RunFor(14);
  EXPECT_EQ(StatusOf(old), "Canceled");
  EXPECT_TRUE(heard.empty());
  // If the old search went on polling beside the new one, this count would be higher.
  EXPECT_EQ(std::ranges::count(local.servedOperations, "GetTicket"), 3);
}

TEST_F(Play, ATicketThatArrivesAfterLeavingIsCancelled) {
  local.latencies["CreateTicket"] = 2;
  Manager().StartMatchmaking();
  // There is no ticket id to cancel yet. The wish has to be remembered until the ticket arrives 2
  // seconds later, and the server started afterwards must find no session waiting.
  Manager().CancelPendingTicket();
  app.RunFor(5);
  const Caller server = local.StartServer();
  app.RunFor(3);
  EXPECT_THAT(heard, ElementsAre("cancelled"));
  EXPECT_EQ(local.Call(server, wire::ServerHeartbeat{true}).sessionId, "");
}

// No ticket exists that a later poll could report on, so the failed cancel itself has to end the
// search.
TEST_F(Play, ACancelThatFailsBeforeThereIsATicketStillEndsTheSearch) {
  local.latencies["CreateTicket"] = 2;
  local.failingOperations = {"CancelAllTickets"};
  Manager().StartMatchmaking();
  Manager().CanceledMatchmaking();
  app.RunFor(5);
  EXPECT_THAT(heard, ElementsAre("Error when cancelling all tickets!", "lost"));
}

}  // namespace
}  // namespace tovake::BackendModule
