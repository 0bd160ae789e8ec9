#include "platform/online/report_outbox.h"
#include "platform/files/files.h"
#include "platform/online/wire/hosting.h"
#include "platform/online/wire/matchmaking.h"
#include "platform/online/wire/progress.h"
#include "support/engine/test_app.h"
#include "support/service/local_service.h"
#include "support/temporary_folder.h"

namespace tovake {
namespace {

constexpr const char* kQueue = "ProductionQueue";

// A match server's reports, on a service that may be away, from servers that may end before they are sent.
class Reports : public testing::Test {
 protected:
  Reports() {
    const std::string first = local.Call(ann, wire::CreateTicket{kQueue, {ann.entity}, {}, 120}).ticketId;
    local.Call(bob, wire::CreateTicket{kQueue, {bob.entity}, {}, 120});
    local.Advance(6);
    local.Call(server, wire::ServerHeartbeat{true});
    local.Advance(1.2);
    const std::string match = local.Call(ann, wire::GetTicket{kQueue, first}).matchId;
    for (const wire::MatchPlayer& member : local.Call(ann, wire::GetMatch{kQueue, match}).members) {
      const int team = member.teamId == "team1" ? 1 : 2;
      end.players.push_back({member.entity.id == ann.entity.id ? ann.id : bob.id, team});
      if (member.entity.id == ann.entity.id) end.winnerTeamId = team;
    }
  }

  // A server process: its own Application, on the folder that they share.
  struct Server {
    explicit Server(Reports& test) : outbox(test.folder.path + "/reports") {
      app.Provide<HttpTransport>(test.local.MakeTransport());
      app.Phase(FramePhase::EndOfFrame).Subscribe(Owner::WholeRun(), [&test] {
        test.local.Advance(kTestFrameSeconds);
      });
    }

    TestApp app;
    Application::Scope scope{app};
    ReportOutbox outbox;
  };

  void SendEnd(Server& sender) { sender.outbox.Send(end.kOperation, ToJsonText(end), server.ticket); }

  int Score(const Caller& player) {
    for (const wire::Statistic& score : local.Call(player, wire::GetStatistics{}).statistics) {
      if (score.name == "RankScore") return score.value;
    }
    return 0;
  }

  size_t FilesKept() const { return ListFiles(folder.path + "/reports").size(); }

  LocalService local{":memory:", 1, LocalService::Trust::Nobody};
  const Caller ann = local.SignIn("ann");
  const Caller bob = local.SignIn("bob");
  const Caller server = local.StartServer();
  wire::ReportMatchEnd end;
  TemporaryFolder folder;
};

// The service is away at the round's end, longer than a server waits to quit, and the server ends: the next server
// started on the folder sends the report, and the winner is paid.
TEST_F(Reports, AReportOutlivesTheServiceAwayAndItsServerEnding) {
  local.isDown = true;
  {
    Server first(*this);
    SendEnd(first);
    first.app.RunFor(600);
    EXPECT_FALSE(first.outbox.IsEmpty());
    EXPECT_GT(first.outbox.SecondsUnanswered(), 500);
    // While the first runs, the report is its own to send.
    Server rival(*this);
    rival.outbox.TakeOverLeftovers();
    EXPECT_TRUE(rival.outbox.IsEmpty());
  }
  EXPECT_EQ(FilesKept(), 1U);
  EXPECT_EQ(Score(ann), 0);

  local.isDown = false;
  Server next(*this);
  next.outbox.TakeOverLeftovers();
  ASSERT_TRUE(next.app.RunUntil([&] { return next.outbox.IsEmpty(); }, 400));
  EXPECT_EQ(FilesKept(), 0U);
  EXPECT_EQ(Score(ann), 25);
  EXPECT_EQ(local.Call(bob, wire::GetInventory{}).currencies["CO"], 50);
}

// Sent again after a lost answer, or by two servers at once, a report counts once; one that the service refuses for
// good is dropped rather than sent for two days.
TEST_F(Reports, AReportCountsOnceAndARefusedOneIsDropped) {
  int answersLost = 0;
  local.losesRequest = [&] { return answersLost++ == 1; };  // the request arrives; its answer does not
  Server sender(*this);
  SendEnd(sender);
  ASSERT_TRUE(sender.app.RunUntil([&] { return sender.outbox.IsEmpty(); }, 120));
  SendEnd(sender);
  ASSERT_TRUE(sender.app.RunUntil([&] { return sender.outbox.IsEmpty(); }, 120));
  EXPECT_EQ(Score(ann), 25);
  EXPECT_EQ(local.Call(ann, wire::GetInventory{}).currencies["CO"], 250);

  sender.outbox.Send(end.kOperation, ToJsonText(end), "a ticket that the service never gave");
  ASSERT_TRUE(sender.app.RunUntil([&] { return sender.outbox.IsEmpty(); }, 10));
  EXPECT_EQ(FilesKept(), 0U);
  EXPECT_TRUE(sender.app.HasLogged("The service refused the match's report"));
}

// A file that a server left half written, or that holds something else, is removed and sends nothing.
TEST_F(Reports, AFileThatHoldsNoReportIsRemoved) {
  ASSERT_TRUE(WriteFileAtomically(folder.path + "/reports/1-1-1.report", "{\"operation\": \"SignInWithCustomId\"}"));
  ASSERT_TRUE(WriteFileAtomically(folder.path + "/reports/1-1-2.report.writing", "{\"operat"));
  ASSERT_TRUE(WriteFileAtomically(folder.path + "/reports/notes.txt", "mine"));
  Server next(*this);
  next.outbox.TakeOverLeftovers();
  EXPECT_TRUE(next.outbox.IsEmpty());
  EXPECT_EQ(ListFiles(folder.path + "/reports"), std::vector<std::string>{"notes.txt"});
}

}  // namespace
}  // namespace tovake
