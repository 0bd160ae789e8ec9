/*
 * Tests the online client against a LocalService that lives in the same process and supplies the
 * app's HTTP transport. The service's clock moves at the end of each frame, so minutes of retrying
 * pass without a real wait. Requests go out through the app and their outcomes collect in `heard`,
 * while direct calls on `local` show what the service really stored. Switches on `local` make it
 * refuse, fall silent, fail, delay or lose requests. The last two tests drive the session
 * directory and the hosting agent in the same way.
 */
#include "platform/net/session_directory.h"
#include "platform/online/hosting_agent.h"
#include "platform/online/service_client.h"
#include "platform/online/wire/protocol.h"
#include "platform/text/strings.h"
#include "support/engine/test_app.h"
#include "support/service/local_service.h"

namespace tovake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Online : public testing::Test {
 protected:
  Online() {
    app.Provide<HttpTransport>(local.MakeTransport());
    // Service time follows the frames: without this, latencies and expiry would stand still while
    // the app runs.
    app.Phase(FramePhase::EndOfFrame).Subscribe(Owner::WholeRun(), [this] { local.Advance(kTestFrameSeconds); });
  }

  // Notes the outcome in `heard`.
  template <class Request>
  void Call(const Request& request, Owner owner = Owner::WholeRun(), Delivery delivery = Delivery::Once) {
    app.Get<ServiceClient>().Call(
        owner, request, [this](const auto&) { heard.push_back("ok"); },
        [this](const ServiceError& error) {
          // The "!" marks errors that count as refused credentials, so the expected texts can tell
          // them from other failures.
          heard.push_back(error.Report() + (error.RefusedCredentials() ? "!" : ""));
        },
        delivery);
  }

  template <class Request>
  void CallUntilAnswered(const Request& request) {
    Call(request, Owner::WholeRun(), Delivery::UntilAnswered);
  }

  // Signs the app in and runs the frame that brings the answer, then signs in to the same account
  // directly. The returned Caller lets a test look at the account without going through the client
  // under test.
  Caller SignIn() {
    app.Get<ServiceClient>().Call(Owner::WholeRun(), wire::SignInWithCustomId{"ann", true});
    app.RunFrames(1);
    return local.SignIn("ann");
  }

  // Declared before `app`, so it is destroyed after it: the app's transport and its frame
  // subscription both use the service. `scope` comes last and ends first, while the app still
  // exists.
  LocalService local{":memory:", 1, LocalService::Trust::Everyone};  // the calls are tested here, not the rules
  std::vector<std::string> heard;
  TestApp app;
  Application::Scope scope{app};
};

// A report reaches players in toasts and panels, so it never carries a status line such as "(401 Unauthorized)".
TEST(ServiceErrors, ReportInWordsWhatHappened) {
  using enum wire::ErrorCode;
  for (const wire::ErrorCode code :
       {BadRequest, NotSignedIn, InvalidCredentials, Forbidden, NotFound, Conflict, TooLarge, TooManyAttempts, Internal,
        Unavailable, Unreachable, TimedOut, BadAnswer}) {
    const std::string said = wire::Error{code, "That name is taken."}.Report();
    // A message of blanks counts as no message, so the report has to fall back on words of its
    // own.
    const std::string unsaid = wire::Error{code, " "}.Report();
    EXPECT_EQ(said, "That name is taken.");
    EXPECT_FALSE(IsBlank(unsaid));
    EXPECT_EQ(unsaid.find(wire::Error{code}.HttpStatus()), std::string::npos) << unsaid;
    EXPECT_EQ(unsaid.find_first_of("0123456789()"), std::string::npos) << unsaid;
  }
}

TEST_F(Online, EveryCallIsAnsweredOnceAndNeverInsideTheCall) {
  Call(wire::GetAccount{});
  // Even a call that fails for want of a sign-in is not answered on the spot; the frame inside
  // SignIn delivers it.
  EXPECT_THAT(heard, IsEmpty());
  SignIn();
  Call(wire::GetAccount{});
  Call(wire::SignInWithEmail{"ann@example.org", "wrong"});
  // Answered "ok" after the wrong password, so a refused sign-in leaves the present session in
  // place.
  Call(wire::GetAccount{});
  EXPECT_EQ(heard.size(), 1u);
  app.RunFrames(1);
  local.isDown = true;
  Call(wire::GetAccount{});
  app.RunFrames(1);
  // `isDown` is still set, yet the last outcome is a timeout: silence takes precedence over
  // refusal.
  local.isSilent = true;
  Call(wire::GetAccount{});
  app.RunFor(30);
  EXPECT_THAT(heard, ElementsAre("You are not signed in.", "ok", "Wrong e-mail address or password.!", "ok",
                                 "Cannot reach the server: Connection refused.", "The server did not answer in time."));
}

TEST_F(Online, AWriteGoesThroughWhenItsOwnerIsGone) {
  const Caller ann = SignIn();
  // The owner is a temporary that dies at the end of this statement, before a frame has run. Its
  // callbacks must stay quiet, but the five coins still have to arrive.
  Call(wire::AddCurrency{{"CO", 5}}, *std::make_unique<Object>());
  app.RunFrames(2);
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_EQ(local.Call(ann, wire::GetInventory{}).currencies["CO"], 5);
}

TEST_F(Online, ALaterScoreNeverOvertakesAnEarlierOne) {
  const Caller ann = SignIn();
  // The first score takes three seconds and the second none. Sent side by side, 2 would land first
  // and then be overwritten by 1, so the client has to hold the second back.
  for (const auto& [score, latency] : {std::pair(1, 3.0), std::pair(2, 0.0)}) {
    local.latencies["UpdateStatistics"] = latency;
    wire::UpdateStatistics request;
    request.statistics.push_back({"RankScore", score});
    Call(request);
  }
  app.RunFor(5);
  EXPECT_EQ(local.Call(ann, wire::GetStatistics{}).statistics.at(0).value, 2);
}

// Refused connections, a 503 and an answer lost on its way back: each write lands in the end, in its order, and its
// caller hears only the answer that ended it. A refusal is not sent again.
TEST_F(Online, AWriteSentUntilAnsweredOutlastsAServiceThatIsAway) {
  const Caller ann = SignIn();
  ServiceClient& client = app.Get<ServiceClient>();
  const auto score = [](int value) {
    wire::UpdateStatistics request;
    request.statistics.push_back({"RankScore", value});
    return request;
  };
  const auto served = [&] { return std::ranges::count(local.servedOperations, std::string("UpdateStatistics")); };

  local.isDown = true;
  CallUntilAnswered(score(1));
  CallUntilAnswered(score(2));
  // Sent with Delivery::Once, so it reports the refusal while the two writes before it keep
  // waiting.
  Call(wire::GetAccount{});
  app.RunFor(300);
  EXPECT_THAT(heard, ElementsAre("Cannot reach the server: Connection refused."));
  EXPECT_TRUE(client.IsRetrying());
  // The time counts from the start of the trouble, not from the latest try; one second of slack
  // allows for the first attempt.
  EXPECT_GE(client.SecondsRetrying(), 299);
  local.isDown = false;
  // Long enough for the next retry to come round, after which both writes go through in order.
  app.RunFor(31);
  EXPECT_THAT(heard, ElementsAre(testing::_, "ok", "ok"));
  EXPECT_EQ(local.Call(ann, wire::GetStatistics{}).statistics.at(0).value, 2);
  EXPECT_FALSE(client.IsRetrying());

  heard.clear();
  local.failingOperations = {"UpdateStatistics"};
  CallUntilAnswered(score(3));
  app.RunFor(20);
  local.failingOperations.clear();
  int answers = 0;
  // Called for a request and again for its answer, so the second call loses the answer to a write
  // that was already carried out. The client has to send it again: it is served twice, but the
  // caller hears one "ok".
  local.losesRequest = [&] { return ++answers == 2; };  // the first one's answer
  // Taken after the failing spell, so that its attempts do not count.
  const int before = static_cast<int>(served());
  app.RunFor(61);
  EXPECT_THAT(heard, ElementsAre("ok"));
  EXPECT_EQ(served() - before, 2);
  EXPECT_EQ(local.Call(ann, wire::GetStatistics{}).statistics.at(0).value, 3);

  heard.clear();
  local.losesRequest = nullptr;
  // A refusal is an answer too: it ends the call even with UntilAnswered, and no second report
  // follows in the next 31 seconds.
  CallUntilAnswered(wire::SignInWithEmail{"ann@example.org", "wrong"});
  app.RunFor(31);
  EXPECT_THAT(heard, ElementsAre("Wrong e-mail address or password.!"));
  EXPECT_FALSE(client.IsRetrying());
}

TEST_F(Online, AHostedNameIsKeptAliveUntilItIsReleased) {
  SignIn();
  SessionDirectory& directory = *app.Find<SessionDirectory>();
  directory.Enter({.name = "123456", .mayHost = true, .port = 4000},
                  [](const auto& answer) { EXPECT_EQ(answer.outcome, SessionDirectory::Outcome::Host); });
  // The name has to be renewed during this minute, or Bob's join below would find nothing.
  app.RunFor(60);

  const Caller bob = local.SignIn("bob");
  const wire::EnterSession join{.name = "123456", .mayJoin = true};
  for (const std::string& token : {local.Call(bob, join).joinToken, std::string("forged")}) {
    directory.Redeem("123456", token, [&](const auto& playerId) { heard.push_back(playerId.value_or("refused")); });
  }
  // Follows both Redeem calls without a frame between them, so their answers must still come
  // although the name is being given up. Once released, it can no longer be joined.
  directory.Release("123456");
  app.RunFrames(1);
  EXPECT_THAT(heard, ElementsAre(bob.id, "refused"));
  EXPECT_EQ(local.Status(bob, join), 404);
}

TEST_F(Online, AServerGetsItsMatchOnceReadyAndEndsWhenNobodyComes) {
  HostingAgent& agent = app.Get<HostingAgent>();
  agent.serverKey = LocalService::kServerKey;
  // This handler replaces `heard` and the next one appends to it, so the expected list also proves
  // the order: the players are known before the server becomes active.
  agent.SessionConfigUpdatedEvent.Subscribe(&agent,
                                            [&](const SessionConfig& config) { heard = *config.InitialPlayers; });
  agent.ServerActiveEvent.Subscribe(&agent, [&] { heard.push_back(agent.GetConfigSettings().at("sessionId")); });
  // The agent starts while the service is away and has to get through by itself once it returns.
  local.isDown = true;
  agent.Start();
  app.RunFor(3);
  local.isDown = false;

  const Caller ann = local.SignIn("ann");
  const std::string ticket = local.Call(ann, wire::CreateTicket{"ProductionQueue", {ann.entity}, {}, 60}).ticketId;
  // The ticket is waiting, but the agent has not said that it is ready, so no match may reach it
  // yet.
  app.RunFor(8);
  EXPECT_THAT(heard, IsEmpty());
  agent.ReadyForPlayers();
  app.RunFor(20);
  EXPECT_THAT(heard, ElementsAre(ann.id, local.Call(ann, wire::GetTicket{"ProductionQueue", ticket}).matchId));
  // Nobody connects to the match. The agent must still be waiting 20 seconds after ReadyForPlayers
  // and must have asked to quit by 35.
  EXPECT_FALSE(app.IsQuitRequested());
  app.RunFor(15);
  EXPECT_TRUE(app.IsQuitRequested());
}

}  // namespace
}  // namespace tovake
