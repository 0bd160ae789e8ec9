// Measures the real tovake-backend over loopback HTTP, and prints each figure beside its target.
#include <fmt/core.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/online/wire/accounts.h"
#include "platform/online/wire/progress.h"
#include "service/store/database.h"
#include "support/service/backend_process.h"

namespace tovake {
namespace {

constexpr int kPlayers = 10'000;
constexpr int kBusyConnections = 64;
constexpr double kPollInterval = 2;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

template <class Request>
std::string Post(const Request& request, const std::string& ticket = "") {
  const std::string body = ToJsonText(request);
  return fmt::format("POST /v1/{} HTTP/1.1\r\nHost: bench\r\nAuthorization: Bearer {}\r\nContent-Length: {}\r\n\r\n{}",
                     Request::kOperation, ticket, body.size(), body);
}

// Keep-alive connections with one request under way on each.
class Load {
 public:
  using MakeRequest = std::function<std::string(int number)>;

  Load(uint16_t port, int count) : connections(count) {
    for (uint32_t index = 0; Connection & connection : connections) {
      connection.socket = ConnectToLoopback(port);
      epoll_event event{.events = EPOLLIN, .data = {.u32 = index++}};
      if (epoll_ctl(poller, EPOLL_CTL_ADD, connection.socket, &event) != 0) throw std::runtime_error("Cannot connect");
    }
  }

  ~Load() {
    for (const Connection& connection : connections) close(connection.socket);
    close(poller);
  }

  // Sends each request as soon as a connection is free. Gives requests a second.
  double Flood(int total, const MakeRequest& make) {
    const double start = Now();
    int sent = 0;
    for (Connection& connection : connections) Send(connection, make(sent++), Now());
    while (std::ssize(latencies) < total) {
      for (Connection* free : Receive(100)) {
        if (sent < total) Send(*free, make(sent++), Now());
      }
    }
    return total / (Now() - start);
  }

  // Has every connection ask once an interval. Latency counts from when a request was due, so a stall cannot hide.
  void Pace(int rounds, const MakeRequest& make) {
    const int count = static_cast<int>(connections.size());
    const double start = Now();
    const auto due = [&](int number) { return start + number * kPollInterval / count; };
    for (int sent = 0; std::ssize(latencies) < rounds * count; Receive(1)) {
      for (; sent < rounds * count && due(sent) <= Now() && connections[sent % count].sentAt == 0; ++sent) {
        Send(connections[sent % count], make(sent), due(sent));
      }
    }
  }

  double P99Milliseconds() {
    std::ranges::sort(latencies);
    return 1000 * latencies[latencies.size() * 99 / 100];
  }

  std::function<void(std::string_view body)> onAnswer;

 private:
  struct Connection {
    int socket = -1;
    double sentAt = 0;
    std::string received;
  };

  static void Send(Connection& connection, const std::string& request, double sentAt) {
    connection.sentAt = sentAt;
    if (write(connection.socket, request.data(), request.size()) != std::ssize(request)) {
      throw std::runtime_error("Cannot send");
    }
  }

  // Gives the connections that have become free.
  std::vector<Connection*> Receive(int timeOutMilliseconds) {
    epoll_event events[256];
    const int count = epoll_wait(poller, events, std::size(events), timeOutMilliseconds);
    std::vector<Connection*> free;
    for (const epoll_event& event : std::span(events, std::max(count, 0))) {
      if (Connection& connection = connections[event.data.u32]; ReadAnswer(connection)) free.push_back(&connection);
    }
    return free;
  }

  bool ReadAnswer(Connection& connection) {
    constexpr std::string_view kLength = "Content-Length: ";
    char piece[4096];
    const ssize_t size = read(connection.socket, piece, sizeof piece);
    if (size <= 0) throw std::runtime_error("The service closed a connection");
    std::string& text = connection.received.append(piece, size);
    const size_t blankLine = text.find("\r\n\r\n");
    if (blankLine == std::string::npos) return false;
    const std::string_view body = std::string_view(text).substr(blankLine + 4);
    if (body.size() < std::stoul(text.substr(text.find(kLength) + kLength.size(), 10))) return false;
    if (!text.starts_with("HTTP/1.1 200")) throw std::runtime_error(text);

    latencies.push_back(Now() - std::exchange(connection.sentAt, 0));
    if (onAnswer) onAnswer(body);
    text.clear();
    return true;
  }

  int poller = epoll_create1(0);
  std::vector<Connection> connections;
  std::vector<double> latencies;
};

// Half of them on 0 trophies, as new players are, and the rest spread up to 5,000. The players who have really signed
// in get the last places of their ties, which cost the most to find.
void AddAMillionRankedAccounts(service::Database& db) {
  db.RunScript(R"(
    INSERT INTO scores SELECT id, 'RankScore', rowid % 2 * (rowid % 5000), 2000000 FROM accounts;
    CREATE TEMP TABLE numbers AS
      WITH RECURSIVE up (n) AS (VALUES (1) UNION ALL SELECT n + 1 FROM up WHERE n < 1000000) SELECT n FROM up;
    INSERT INTO accounts (id, entity, custom_id_hash, signed_in_at) SELECT 'p' || n, 'e' || n, 'c' || n, 0 FROM numbers;
    INSERT INTO scores SELECT 'p' || n, 'RankScore', n % 2 * (n % 5000), n FROM numbers;
    INSERT INTO score_counts
      WITH levels (level) AS (VALUES (0), (1), (2), (3)), counts AS (SELECT value, COUNT(*) AS n FROM scores GROUP BY 1)
      SELECT 'RankScore', level, (value + 2147483648) >> (8 * level), SUM(n) FROM counts, levels GROUP BY 2, 3;)");
}

void Print(const char* what, double figure, const char* unit, const char* target) {
  fmt::print("{} | {:.1f}{} | {}\n", what, figure, unit, target);
}

void Run() {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  BackendProcess backend;
  backend.Start();

  std::vector<wire::SignInResult> players;
  {
    Load load(backend.port, kBusyConnections);
    load.onAnswer = [&](std::string_view body) { players.push_back(FromJsonText<wire::SignInResult>(body).value()); };
    const auto signIn = [](int number) { return Post(wire::SignInWithCustomId{std::to_string(number), true}); };
    Print("New-account sign-ins", load.Flood(kPlayers, signIn), "/s", "at least 2,000/s");
  }

  std::vector<std::string> polls;
  for (const wire::SignInResult& player : players) {
    const Json arguments = Json::Object({{"BackendIdRequest", player.playerId}});
    polls.push_back(Post(wire::RunFunction{"GetMessages", arguments, player.entity}, player.sessionTicket));
  }
  const auto poll = [&](int number) { return polls[number % kPlayers]; };
  Print("Empty mailbox polls", Load(backend.port, kBusyConnections).Flood(100'000, poll), "/s", "at least 20,000/s");
  {
    Load load(backend.port, kPlayers);
    load.Pace(3, poll);
    Print("10,000 players polling every 2 s, p99", load.P99Milliseconds(), " ms", "under 20 ms");
  }

  backend.process.reset();
  service::Store(backend.settings.at("TOVAKE_DATABASE")).Transact(AddAMillionRankedAccounts);
  backend.Start();
  Load load(backend.port, 1);
  load.Flood(
      2000, [&](int number) { return Post(wire::GetOwnLeaderboardEntry{"RankScore"}, players[number].sessionTicket); });
  Print("Own leaderboard entry among a million accounts, p99", load.P99Milliseconds(), " ms", "under 5 ms");
}

}  // namespace
}  // namespace tovake

int main() { tovake::Run(); }
