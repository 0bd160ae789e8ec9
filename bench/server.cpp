// Measures a real tovake-server: standing by, taking six clients in under a flood of hellos, and then hosting them on
// autoplay, over UDP and in real time, beside the peer's server that bench/with-peer may run.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "combat/entities/heroes/player_controller.h"
#include "platform/files/files.h"
#include "platform/online/service_client.h"
#include "platform/online/service_directory.h"
#include "platform/online/wire/accounts.h"
#include "platform/online/wire/matchmaking.h"
#include "platform/scene/frame_pacer.h"
#include "platform/text/strings.h"
#include "rig/hello_flood.h"
#include "rig/match_rig.h"
#include "rig/port_traffic.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "support/service/backend_process.h"

namespace tovake {
namespace {

constexpr const char* kServerKey = "key for the benchmark";
constexpr const char* kQueue = "ProductionQueue";
constexpr int kClients = 6;
constexpr double kStandbySeconds = 10;
constexpr double kFightSeconds = 30;
// Hellos, each said again with the cookie that its port was given, from 600 ports of one address.
constexpr double kFloodPerSecond = 20000;
constexpr int kFloodAddresses = 200;
constexpr unsigned kFloodSeconds = 3;  // well inside the time that a server waits for its players

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string ReadProcessFile(int process, const std::string& name) {
  return ReadFile(fmt::format("/proc/{}/{}", process, name)).value_or("");
}

double CpuSeconds(int process) {
  clockid_t clock{};
  timespec time{};
  if (clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &time) != 0) {
    throw std::runtime_error("The server has ended");
  }
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

double PeakResidentMebibytes(int process) {
  const std::string status = ReadProcessFile(process, "status");
  return std::stod(status.substr(status.find("VmHWM:") + 6)) / 1024;
}

// Each process's share of a core over one and the same stretch of time.
std::vector<double> PercentsOfCore(const std::vector<int>& processes, const std::function<void()>& during) {
  const double start = Now();
  std::vector<double> shares;
  for (const int process : processes) shares.push_back(CpuSeconds(process));
  during();
  const double seconds = Now() - start;
  for (size_t i = 0; i < processes.size(); ++i) shares[i] = 100 * (CpuSeconds(processes[i]) - shares[i]) / seconds;
  return shares;
}

double PercentOfCore(int process, const std::function<void()>& during) { return PercentsOfCore({process}, during)[0]; }

// The process and the port of the peer's server that bench/with-peer runs beside this one, if it could.
std::optional<int> PeerSetting(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return std::nullopt;
  return std::stoi(text);
}

// The rig's clients, but on the real network, the real service and the real clock.
class Players {
 public:
  explicit Players(const std::string& serviceUrl) {
    for (int i = 0; i < kClients; ++i) {
      rig.AddClient().In([&] {
        App().Provide<Network>(std::make_shared<UdpNetwork>());
        App().Provide<SessionDirectory>(std::make_shared<ServiceDirectory>());
        App().Get<ServiceClient>().url = serviceUrl;
      });
    }
  }

  // Gives the port of the server that the match is on, once every client knows it.
  uint16_t Matchmake() {
    std::vector<wire::Ticket> tickets;
    for (const RigPeer* client : rig.clients) {
      const auto signIn = Ask(*client, wire::SignInWithCustomId{"a device in the benchmark: " + client->name, true});
      tickets.push_back(Ask(*client, wire::CreateTicket{kQueue, {signIn.entity}, {}, 60}));
    }
    std::optional<wire::ServerDetails> server;
    for (int i = 0; i < kClients; ++i) {
      const RigPeer& client = rig.Client(i);
      while (!(server = Ask(client, wire::GetMatch{kQueue, AwaitMatch(client, tickets[i])}).server)) RunFor(0.2);
      matchIds.push_back(tickets[i].matchId);
    }
    return static_cast<uint16_t>(server->ports.at(0).number);
  }

  // Gives the seconds from the first client's start to the last one's seat; then runs until the round starts.
  double Join() {
    const double start = Now();
    for (int i = 0; i < kClients; ++i) {
      const RigPeer& client = rig.Client(i);
      client.Manager().playerLocalData->preferedTeamId = i % 2 + 1;
      client.Manager().playerLocalData->selectedGameMode = GameModeType::ZoneCapture_3v3;
      client.In([&] { client.Manager().StartSession(matchIds[i]); });
    }
    RunUntil([&] {
      return std::ranges::all_of(rig.clients, [](const RigPeer* client) {
        return client->Runner() && client->Runner()->IsRunning() && !client->Runner()->LocalPlayer().IsNone();
      });
    });
    const double joined = Now() - start;
    RunUntil([&] { return rig.Client(0).LocalSeat() && rig.Client(0).LocalSeat()->CanControl(); });
    return joined;
  }

  void RunFor(double seconds) {
    RunUntil([end = Now() + seconds] { return Now() >= end; });
  }

 private:
  void RunUntil(const std::function<bool()>& condition) {
    for (const double deadline = Now() + 60; !condition(); rig.RunFrame(pacer.WaitForNextFrame(kTickRate))) {
      if (Now() > deadline) throw std::runtime_error("The match did not come about");
    }
  }

  template <class Request>
  typename Request::Result Ask(const RigPeer& client, const Request& request) {
    std::optional<typename Request::Result> result;
    client.In([&] {
      App().Get<ServiceClient>().Call(
          Owner::WholeRun(), request, [&](const auto& answer) { result = answer; },
          [](const ServiceError& error) { LogError("{}", error.Report()); });
    });
    RunUntil([&] { return result.has_value(); });
    return *result;
  }

  std::string AwaitMatch(const RigPeer& client, wire::Ticket& ticket) {
    for (; ticket.matchId.empty(); RunFor(0.2)) ticket = Ask(client, wire::GetTicket{kQueue, ticket.ticketId});
    return ticket.matchId;
  }

  MatchRig rig{{.autoplay = true, .signIn = false}, MatchRig::MakeQuietApp};
  std::vector<std::string> matchIds;
  FramePacer pacer;
};

void Measure() {
  BackendProcess backend;
  backend.settings["TOVAKE_SERVER_KEY"] = kServerKey;
  backend.Start();
  const std::string log = backend.folder.path + "/server.log";
  const double launched = Now();
  service::ChildProcess server(
      {"/bin/sh", "-c", R"(exec "$0" 2>"$1")", ProgramFolder() + "/tovake-server", log},
      {{"TOVAKE_BACKEND_URL", backend.url}, {"TOVAKE_SERVER_KEY", kServerKey}, {"TOVAKE_PORT", "0"}});
  while (server.IsRunning() && ReadFile(log).value_or("").find("Config Settings:") == std::string::npos) usleep(1000);
  fmt::print("a server's launch to its agent's start (it reports ready 1 s later) | {:.0f} ms | 250 ms\n",
             (Now() - launched) * 1000);

  sleep(2);
  fmt::print("a standing-by server | {:.2f}% of a core | under 0.2%\n",
             PercentOfCore(server.Id(), [] { sleep(kStandbySeconds); }));

  Players players(backend.url);
  const uint16_t port = players.Matchmake();
  {
    HelloFlood flood(port, {.addresses = kFloodAddresses, .hellosPerSecond = kFloodPerSecond, .junkPerSecond = 0});
    std::jthread flooding([&](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        flood.SendUntil(Now());
        usleep(1000);
      }
    });
    fmt::print(
        "a server waiting for its players under 20,000 hellos/s from 200 addresses | {:.2f}% of a core | at most "
        "5%\n",
        PercentOfCore(server.Id(), [] { sleep(kFloodSeconds); }));
    fmt::print("six clients' join time under 20,000 hellos/s from 200 addresses | {:.0f} ms | at most 300 ms\n",
               players.Join() * 1000);
    flooding.request_stop();
    flooding.join();
    fmt::print(stderr, "The flood said hello {} times, and was challenged {} times\n", flood.Sent().hellos,
               flood.Sent().challenges);
  }
  // Both over the same half minute, the peer's six clients fighting on their own server all the while.
  const std::optional<int> peer = PeerSetting("PEER_SERVER_PID");
  const std::optional<int> peerPort = PeerSetting("PEER_SERVER_PORT");
  std::vector<int> servers{server.Id()};
  if (peer) servers.push_back(*peer);
  // What each server sends to its clients, counted alike for both. Opening the counts needs the right to capture.
  std::optional<PortTraffic> sent;
  std::optional<PortTraffic> peerSent;
  try {
    sent.emplace(port);
    if (peer && peerPort) peerSent.emplace(static_cast<uint16_t>(*peerPort));
  } catch (const std::runtime_error& error) {
    fmt::print(stderr, "{}\n", error.what());
  }
  const double fightStart = Now();
  const std::vector<double> shares = PercentsOfCore(servers, [&] { players.RunFor(kFightSeconds); });
  const double fightSeconds = Now() - fightStart;
  const auto perClient = [&](const PortTraffic& traffic) {
    return static_cast<double>(traffic.PayloadBytes()) / kClients / fightSeconds;
  };
  if (sent) {
    fmt::print(
        "to each of six clients in a real fight on loopback, payloads only | {:.0f} bytes a second | none | {}\n",
        perClient(*sent),
        peerSent ? fmt::format("Teeworlds {:.0f}, to six of its clients fighting, in the same half minute",
                               perClient(*peerSent))
                 : std::string("Teeworlds not counted: see the log"));
  }
  if (peer) {
    fmt::print(
        "a real server with six clients | {:.2f}% of a core | at most {:.2f}%, 0.65 of Teeworlds' | Teeworlds {:.2f}% "
        "with six of its clients fighting, in the same half minute\n",
        shares[0], 0.65 * shares[1], shares[1]);
    fmt::print("its peak resident memory | {:.1f} MiB | at most 16.5 MiB | Teeworlds {:.1f} MiB\n",
               PeakResidentMebibytes(server.Id()), PeakResidentMebibytes(*peer));
  } else {
    fmt::print(
        "a real server with six clients | {:.2f}% of a core | at most 0.65 of Teeworlds' | Teeworlds not run: "
        "see the log\n",
        shares[0]);
    fmt::print("its peak resident memory | {:.1f} MiB | at most 16.5 MiB\n", PeakResidentMebibytes(server.Id()));
  }
}

}  // namespace
}  // namespace tovake

int main() {
  try {
    tovake::Measure();
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
