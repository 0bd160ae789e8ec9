// The client library against the real program, over loopback.
#include "support/service/backend_process.h"

#include <chrono>
#include <csignal>

#include "platform/online/http_client.h"
#include "platform/online/service_client.h"
#include "platform/online/wire/accounts.h"
#include "platform/online/wire/progress.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

// Runs the app's own clients against a separate service process. The constructor hands over the
// address but starts nothing, so a test can still change `backend.settings` before it calls Start.
// Answers arrive while frames run, which is why Call and Status both wait through RunUntil.
class RealService : public EngineTest {
 protected:
  RealService() { app.Get<ServiceClient>().url = backend.url; }

  void RunUntil(const std::function<bool()>& done) {
    // The limit is in real time, since another process does the work. A frame advances the app by
    // 0.1 ms after a sleep of at least 0.5 ms, so app time runs slower than the clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("The service took too long");
      usleep(500);
      app.RunFrame(0.0001);
    }
  }

  template <class Request>
  typename Request::Result Call(const Request& request) {
    std::optional<typename Request::Result> answer;
    app.Get<ServiceClient>().Call(
        Owner::WholeRun(), request, [&](const auto& result) { answer = result; },
        [&](const ServiceError& error) {
          ADD_FAILURE() << error.Report();
          // An empty result ends the wait and gives the caller something to read; the failure is
          // already recorded.
          answer.emplace();
        });
    RunUntil([&] { return answer.has_value(); });
    return *answer;
  }

  // Goes past ServiceClient with no headers of its own, so it can send requests that the typed
  // calls would not. A status of 0 means that no HTTP answer came.
  int Status(const std::string& method, const std::string& path, std::optional<std::string> body = {}) {
    std::optional<int> status;
    app.Get<HttpClient>().Send(Owner::WholeRun(), {method, backend.url + path, {}, body},
                               [&](const HttpResponse& response) { status = response.status; });
    RunUntil([&] { return status.has_value(); });
    return *status;
  }

  BackendProcess backend;
};

TEST_F(RealService, ServesIsReloadedWhileRunningAndStopsCleanly) {
  backend.Start();
  EXPECT_EQ(Status("GET", "/healthz"), 200);
  EXPECT_EQ(Status("GET", "/v1/GetNews"), 404);
  EXPECT_EQ(Status("POST", "/v1/GetNews", "{}"), 401);
  EXPECT_EQ(Status("POST", "/v1/SignInWithCustomId", std::string(300'000, ' ')), 413);

  const std::string playerId = Call(wire::SignInWithCustomId{"ann", true}).playerId;
  Call(wire::BindEmail{"ann", "ann@example.org", "secret 1"});
  EXPECT_EQ(Call(wire::SignInWithEmail{"ann@example.org", "secret 1"}).playerId, playerId);

  EXPECT_EQ(backend.Load("titleData: {ServerMaintenance: 1}\nnews: [{title: Hello, body: There}]"), 0);
  // The unknown key makes the whole file fail to load. Had it been taken in part,
  // ServerMaintenance would read 0 below; the 1 and the news come from the load before.
  EXPECT_EQ(backend.Load("titleData: {ServerMaintenance: 0}\nnwes: []"), 1);
  EXPECT_EQ(Call(wire::GetTitleData{}).data["ServerMaintenance"], "1");
  EXPECT_EQ(Call(wire::GetNews{}).items.at(0).title, "Hello");

  backend.process->Signal(SIGTERM);
  EXPECT_EQ(backend.process->Wait(), 0);
}

TEST_F(RealService, LosesNoAcknowledgedWriteWhenKilled) {
  constexpr int kWriters = 8;
  backend.settings["TOVAKE_DEVELOPMENT"] = "1";  // takes coins that no match gave, which count the writes
  backend.Start();
  Call(wire::SignInWithCustomId{"ann", true});
  int acknowledged = 0;
  int stoppedWriters = 0;
  std::function<void()> write = [&] {
    app.Get<ServiceClient>().Call(
        Owner::WholeRun(), wire::AddCurrency{{"CO", 1}},
        [&](const auto&) {
          // The next write goes out before this one is counted, so each of the eight writers keeps
          // one call under way until its first error.
          write();
          // Equality sends the signal once, although answers already received may still raise the
          // count above 200.
          if (++acknowledged == 200) backend.process->Signal(SIGKILL);
        },
        [&](const ServiceError&) { ++stoppedWriters; });
  };
  for (int writer = 0; writer < kWriters; ++writer) write();
  RunUntil([&] { return stoppedWriters == kWriters; });
  ASSERT_GE(acknowledged, 200);

  backend.Start();
  // A killed service may have stored a write whose answer was lost, at most one for each writer.
  // With 203 acknowledged, 203 to 211 coins are right; fewer would mean a lost write.
  EXPECT_THAT(Call(wire::GetInventory{}).currencies["CO"],
              testing::AllOf(testing::Ge(acknowledged), testing::Le(acknowledged + kWriters)));
}

TEST_F(RealService, ServesTlsThatTheGameTrustsOnlyWithAKnownCertificate) {
  const std::string certificate = backend.settings["TOVAKE_TLS_CERTIFICATE"] = backend.folder.path + "/certificate.pem";
  const std::string key = backend.settings["TOVAKE_TLS_KEY"] = backend.folder.path + "/key.pem";
  const auto run = [](const std::vector<std::string>& command) { return service::ChildProcess(command, {}).Wait(); };
  // `-nodes` leaves the key without a passphrase, and the alternative name carries the loopback
  // address that a client compares with the one it called.
  ASSERT_EQ(run({"openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=test", "-addext",
                 "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate}),
            0);
  backend.Start();
  backend.url.insert(4, "s");
  // curl is given the certificate and succeeds, which shows that the service does speak TLS. The 0
  // from the game's client below is therefore a matter of trust, not of a service that is away.
  EXPECT_EQ(run({"curl", "--fail", "--silent", "--output", "/dev/null", "--noproxy", "*", "--cacert", certificate,
                 backend.url + "/healthz"}),
            0);
  EXPECT_EQ(Status("GET", "/healthz"), 0);
}

}  // namespace
}  // namespace tovake
