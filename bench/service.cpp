// Measures the real tovake-backend over loopback HTTP, and prints each figure beside its target.
#include <arpa/inet.h>
#include <fmt/core.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/online/wire/accounts.h"
#include "platform/online/wire/progress.h"
#include "service/no_show_drill.h"
#include "service/store/database.h"
#include "support/service/backend_process.h"

namespace tovake {
namespace {

constexpr int kPlayers = 10'000;
constexpr int kBusyConnections = 64;
// Players come from many networks, and the service limits what one network does.
constexpr int kSigningInConnections = 500;
constexpr double kPollInterval = 2;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The address of 127.0.0.0/8 that a numbered player calls from, in the block of one kind of caller.
std::string AddressOf(int block, int number) {
  return fmt::format("127.{}.{}.{}", block, number / 250 % 250, number % 250 + 1);
}

// A connection to the service from `source`. Throws when none is made.
int ConnectFrom(const std::string& source, uint16_t port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{.sin_family = AF_INET};
  inet_pton(AF_INET, source.c_str(), &local.sin_addr);
  const sockaddr_in service{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  if (bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      connect(socket, reinterpret_cast<const sockaddr*>(&service), sizeof service) != 0) {
    close(socket);
    throw std::runtime_error("Cannot connect from " + source);
  }
  return socket;
}

// Sends one request on a connection and waits for its whole answer. Empty when the service closed the connection.
std::string Exchange(int socket, const std::string& request) {
  if (write(socket, request.data(), request.size()) != std::ssize(request)) return "";
  std::string answer;
  char piece[4096];
  while (true) {
    const size_t blank = answer.find("\r\n\r\n");
    const size_t length = answer.find("Content-Length: ");
    if (blank != std::string::npos && length != std::string::npos &&
        answer.size() >= blank + 4 + std::stoul(answer.substr(length + 16))) {
      return answer;
    }
    const ssize_t size = read(socket, piece, sizeof piece);
    if (size <= 0) return "";
    answer.append(piece, size);
  }
}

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

  // The connections take turns among the instances.
  Load(const std::vector<uint16_t>& ports, int count) : connections(count) {
    for (uint32_t index = 0; Connection & connection : connections) {
      connection.socket = ConnectFrom(AddressOf(1, static_cast<int>(index)), ports[index % ports.size()]);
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

// The same accounts in PostgreSQL's words, which has no row numbers of its own and plans by what ANALYZE found.
void AddAMillionRankedAccountsToPostgres(service::Database& db) {
  db.RunScript(R"(
    INSERT INTO scores SELECT id, 'RankScore', n % 2 * (n % 5000), 2000000
      FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY signed_in_at, id) AS n FROM accounts) AS numbered;
    INSERT INTO accounts (id, entity, custom_id_hash, signed_in_at)
      SELECT 'p' || n, 'e' || n, 'c' || n, 0 FROM generate_series(1, 1000000) AS n;
    INSERT INTO scores SELECT 'p' || n, 'RankScore', n % 2 * (n % 5000), n FROM generate_series(1, 1000000) AS n;
    INSERT INTO score_counts
      WITH levels (level) AS (VALUES (0), (1), (2), (3)), counts AS (SELECT value, COUNT(*) AS n FROM scores GROUP BY 1)
      SELECT 'RankScore', level, (value + 2147483648) >> (8 * level), SUM(n) FROM counts, levels GROUP BY 2, 3;
    ANALYZE;)");
}

// Each figure as measured on SQLite and on PostgreSQL, printed side by side once both have run.
class Figures {
 public:
  explicit Figures(bool withPostgres) : withPostgres(withPostgres) {}

  void Add(bool onPostgres, const std::string& what, std::string measured, const std::string& target) {
    auto figure = std::ranges::find(figures, what, &Figure::what);
    if (figure == figures.end()) figure = figures.insert(figures.end(), Figure{.what = what, .target = target});
    (onPostgres ? figure->postgres : figure->sqlite) = std::move(measured);
  }
  void Add(bool onPostgres, const std::string& what, double figure, const char* unit, const std::string& target) {
    Add(onPostgres, what, fmt::format("{:.1f}{}", figure, unit), target);
  }

  void Print() const {
    const auto orDash = [](const std::string& measured) { return measured.empty() ? "-" : measured; };
    for (const Figure& figure : figures) {
      if (withPostgres) {
        fmt::print("{} | SQLite {}; PostgreSQL {} | {}\n", figure.what, orDash(figure.sqlite), orDash(figure.postgres),
                   figure.target);
      } else {
        fmt::print("{} | {} | {}\n", figure.what, orDash(figure.sqlite), figure.target);
      }
    }
  }

 private:
  struct Figure {
    std::string what;
    std::string target;
    std::string sqlite;
    std::string postgres;
  };

  bool withPostgres;
  std::vector<Figure> figures;
};

// The settings of a service on a schema of its own on `postgres`, which nothing else uses; none for SQLite, whose file
// each service keeps in its own folder.
std::map<std::string, std::string> DatabaseSettings(const std::optional<std::string>& postgres) {
  if (!postgres) return {};
  const std::string database =
      *postgres + ("&options=-csearch_path%3Dbench_" + service::RandomText(service::SystemRandom, 12));
  service::OpenPostgres(database)->RunScript(
      "DO $$ BEGIN EXECUTE 'CREATE SCHEMA ' || current_setting('search_path'); END $$");
  return {{"TOVAKE_DATABASE", database}};
}

// Instances of the real service that share one database.
class Instances {
 public:
  Instances(const std::map<std::string, std::string>& settings, int count) {
    for (int index = 0; index < count; ++index) all.push_back(std::make_unique<BackendProcess>(settings));
    // The first instance's SQLite file is everyone's.
    for (auto& instance : all) instance->settings["TOVAKE_DATABASE"] = Database();
    Start();
  }

  void Start() {
    for (auto& instance : all) instance->Start();
  }
  void Stop() {
    for (auto& instance : all) instance->process.reset();
  }

  std::vector<uint16_t> Ports() const {
    std::vector<uint16_t> ports;
    for (const auto& instance : all) ports.push_back(instance->port);
    return ports;
  }
  const std::string& Database() const { return all.front()->settings.at("TOVAKE_DATABASE"); }

 private:
  std::vector<std::unique_ptr<BackendProcess>> all;
};

off_t SizeOf(const std::string& path) {
  struct stat status{};
  return stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

// For a minute, bots on ever new addresses make accounts, one address tries passwords on unknown e-mail addresses, and
// sixty hold all the connections they can, dribbling a header line on each now and then. Meanwhile an honest player
// signs in with a password twice a second.
void MeasureAbuse(Figures& figures, const std::optional<std::string>& postgres) {
  constexpr double kFloodSeconds = 60;
  constexpr double kHonestFrom = 5;
  constexpr int kAccountBots = 64;
  constexpr int kAccountsPerAddress = 60;
  constexpr int kPasswordGuessers = 32;
  // Past three quarters of the service's descriptors, which it shares a limit with, and short of this process's own.
  constexpr int kIdleConnections = 19'000;
  constexpr int kIdleAddresses = 60;
  constexpr double kDribbleInterval = 3;

  BackendProcess backend(DatabaseSettings(postgres));
  backend.Start();
  const std::string honestAddress = "127.0.0.3";
  const int honest = ConnectFrom(honestAddress, backend.port);
  const std::string created = Exchange(honest, Post(wire::SignInWithCustomId{"the owner", true}));
  const auto account = FromJsonText<wire::SignInResult>(created.substr(created.find("\r\n\r\n") + 4)).value();
  Exchange(honest, Post(wire::BindEmail{"owner", "owner@example.org", "the owner's secret"}, account.sessionTicket));

  const double end = Now() + kFloodSeconds;
  std::atomic<int> nextAddress = 0;
  std::atomic<int64_t> accounts = 0;
  std::vector<std::jthread> floods;
  for (int bot = 0; bot < kAccountBots; ++bot) {
    floods.emplace_back([&, bot] {
      for (int round = 0; Now() < end; ++round) {
        const int socket = ConnectFrom(AddressOf(2, nextAddress++), backend.port);
        for (int number = 0; number < kAccountsPerAddress && Now() < end; ++number) {
          const std::string id = fmt::format("bot {} {} {}", bot, round, number);
          accounts += Exchange(socket, Post(wire::SignInWithCustomId{id, true})).starts_with("HTTP/1.1 200");
        }
        close(socket);
      }
    });
  }
  for (int guesser = 0; guesser < kPasswordGuessers; ++guesser) {
    floods.emplace_back([&] {
      int socket = -1;
      for (int number = 0; Now() < end; ++number) {
        if (socket < 0) socket = ConnectFrom("127.3.0.1", backend.port);
        const auto guess = Post(wire::SignInWithEmail{fmt::format("someone{}@example.org", number), "a guess"});
        if (Exchange(socket, guess).empty()) socket = (close(socket), -1);
      }
      if (socket >= 0) close(socket);
    });
  }
  std::atomic<int> heldAtOnce = 0;
  floods.emplace_back([&] {
    std::vector<int> held;
    // As many as this process may open, up to the count.
    for (int count = 0; count < kIdleConnections; ++count) {
      int socket = -1;
      try {
        socket = ConnectFrom(AddressOf(4, count % kIdleAddresses), backend.port);
      } catch (const std::runtime_error&) {
        break;
      }
      held.push_back(socket);
      (void)!write(socket, "POST /v1/GetNews HTTP/1.1\r\n", 27);
    }
    for (double nextDribble = Now(); Now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
      if (Now() < nextDribble) continue;
      nextDribble += kDribbleInterval;
      std::erase_if(held, [](int socket) {
        // What the service has closed reads as its end.
        char ignored;
        const bool isOpen = write(socket, "X-Slow: 1\r\n", 11) == 11 && recv(socket, &ignored, 1, MSG_DONTWAIT) != 0;
        if (!isOpen) close(socket);
        return !isOpen;
      });
      heldAtOnce = std::max(heldAtOnce.load(), static_cast<int>(held.size()));
    }
    for (const int socket : held) close(socket);
  });

  off_t largestLog = 0;
  std::vector<double> latencies;
  const std::string signIn = Post(wire::SignInWithEmail{"owner@example.org", "the owner's secret"});
  int refused = 0;
  for (double nextSignIn = Now() + kHonestFrom; Now() < end;) {
    largestLog = std::max(largestLog, SizeOf(backend.settings.at("TOVAKE_DATABASE") + "-wal"));
    if (Now() < nextSignIn) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // Each time from another network, as a player on the move would.
    const double start = std::exchange(nextSignIn, nextSignIn + 0.5);
    const int socket = ConnectFrom(AddressOf(5, static_cast<int>(latencies.size())), backend.port);
    refused += !Exchange(socket, signIn).starts_with("HTTP/1.1 200");
    close(socket);
    latencies.push_back(Now() - start);
  }
  floods.clear();
  close(honest);
  std::ranges::sort(latencies);
  const bool onPostgres = postgres.has_value();
  if (!onPostgres) {
    figures.Add(false, "largest SQLite log during a minute of account floods",
                static_cast<double>(largestLog) / (1 << 20), " MB", "tens of MB at most");
  }
  figures.Add(onPostgres, "accounts made by bots in that minute",
              fmt::format("{} on {} addresses", accounts.load(), nextAddress.load()), "-");
  figures.Add(onPostgres, "honest password sign-in during floods of accounts, passwords and idle connections, p99",
              1000 * latencies[latencies.size() * 99 / 100], " ms", "under 1,000 ms");
  figures.Add(onPostgres, "honest sign-ins refused during the floods",
              fmt::format("{} of {}", refused, latencies.size()), "0");
  figures.Add(onPostgres, fmt::format("connections that the idle flood from {} addresses held at once", kIdleAddresses),
              std::to_string(heldAtOnce.load()), "under three quarters of the service's descriptors");
}

// On the service's own clock: for an hour, one address makes every account that it may, and has each save all that
// it may.
void MeasureStorage(Figures& figures) {
  const TemporaryFolder folder;
  LocalService local(folder.path + "/service.db");
  const std::string value(30 * 1024, 'x');
  int64_t saved = 0;
  for (int minute = 0, number = 0; minute < 60; ++minute, local.Advance(60)) {
    for (bool mayMake = true; mayMake; ++number) {
      const wire::SignInWithCustomId signIn{fmt::format("hoarder {}", number), true};
      const service::Response made = local.service.Handle({signIn.kOperation, "", ToJsonText(signIn), "127.6.0.1"});
      mayMake = made.status == 200;
      const auto player = FromJsonText<wire::SignInResult>(made.body);
      for (int key = 0; mayMake && key < 8; ++key) {
        const wire::UpdatePlayerData write{{{fmt::format("K{}", key), value}}, true};
        const int status =
            local.service.Handle({write.kOperation, player->sessionTicket, ToJsonText(write), "127.6.0.1"}).status;
        saved += status == 200 ? std::ssize(value) : 0;
        mayMake = status != 429;
      }
    }
  }
  figures.Add(false, "saved data that one address adds in its first hour with fresh accounts",
              static_cast<double>(saved) / (1 << 20), " MiB", "a few tens of MiB");
}

// On the service's own clock: thirty addresses guess an e-mail's password four times a second each, for a minute, and
// its owner tries from an address that it never used, every three seconds.
void MeasureGuessers(Figures& figures) {
  const TemporaryFolder folder;
  LocalService local(folder.path + "/service.db");
  const Caller owner = local.SignIn("the owner");
  local.Call(owner, wire::BindEmail{"owner", "owner@example.org", "the owner's secret"});
  const auto signIn = [&](const std::string& address, const char* password) {
    const wire::SignInWithEmail request{"owner@example.org", password};
    return local.service.Handle({request.kOperation, "", ToJsonText(request), address}).status;
  };
  int guessed = 0;
  double ownerInAfter = -1;
  for (int quarter = 0; quarter < 4 * 60; ++quarter, local.Advance(0.25)) {
    for (int guesser = 0; guesser < 30; ++guesser) guessed += signIn(AddressOf(7, guesser), "a guess") == 401;
    if (ownerInAfter < 0 && quarter >= 40 && quarter % 12 == 4 && signIn("127.8.0.1", "the owner's secret") == 200) {
      ownerInAfter = (quarter - 40) / 4.0;
    }
  }
  figures.Add(false, "an owner's wait to sign in from a new address while 30 addresses guess", ownerInAfter, " s",
              "within a minute");
  figures.Add(false, "wrong passwords that those addresses could try in that minute", std::to_string(guessed),
              "20, then one each 5 s, and one for each address");
}

void MeasureNoShows(Figures& figures, const std::optional<std::string>& postgres) {
  const TemporaryFolder folder;
  const auto settings = DatabaseSettings(postgres);
  LocalService local(postgres ? settings.at("TOVAKE_DATABASE") : folder.path + "/service.db");
  const NoShowDrill::Outcome outcome = NoShowDrill::Run(local, local.SignIn("an honest player"));
  figures.Add(
      postgres.has_value(),
      "honest time to a match from a burst of 120 fresh accounts from 4 addresses that never come, longest of 8",
      std::ranges::max(outcome.honestWaits), " s", "under 15 s");
  figures.Add(postgres.has_value(), "accounts that those addresses made, and searches of theirs refused",
              fmt::format("{} and {}", outcome.accounts, outcome.refusals), "-");
}

// SQLite serves one machine, and PostgreSQL a fleet, here of two instances.
void MeasureCalls(Figures& figures, const std::optional<std::string>& postgres) {
  const bool onPostgres = postgres.has_value();
  Instances instances(DatabaseSettings(postgres), onPostgres ? 2 : 1);
  const std::vector<uint16_t> ports = instances.Ports();

  std::vector<wire::SignInResult> players;
  {
    Load load(ports, kSigningInConnections);
    load.onAnswer = [&](std::string_view body) { players.push_back(FromJsonText<wire::SignInResult>(body).value()); };
    const auto signIn = [](int number) { return Post(wire::SignInWithCustomId{std::to_string(number), true}); };
    figures.Add(onPostgres, "New-account sign-ins", load.Flood(kPlayers, signIn), "/s", "at least 2,000/s");
  }

  std::vector<std::string> polls;
  for (const wire::SignInResult& player : players) {
    const Json arguments = Json::Object({{"BackendIdRequest", player.playerId}});
    polls.push_back(Post(wire::RunFunction{"GetMessages", arguments, player.entity}, player.sessionTicket));
  }
  const auto poll = [&](int number) { return polls[number % kPlayers]; };
  figures.Add(onPostgres, "Empty mailbox polls", Load(ports, kBusyConnections).Flood(100'000, poll), "/s",
              "at least 20,000/s");
  {
    Load load(ports, kPlayers);
    load.Pace(3, poll);
    figures.Add(onPostgres, "10,000 players polling every 2 s, p99", load.P99Milliseconds(), " ms", "under 20 ms");
  }

  instances.Stop();
  service::Store(instances.Database())
      .Transact(onPostgres ? AddAMillionRankedAccountsToPostgres : AddAMillionRankedAccounts);
  instances.Start();
  Load load(ports, 1);
  load.Flood(
      2000, [&](int number) { return Post(wire::GetOwnLeaderboardEntry{"RankScore"}, players[number].sessionTicket); });
  figures.Add(onPostgres, "Own leaderboard entry among a million accounts, p99", load.P99Milliseconds(), " ms",
              "under 5 ms");
}

// All figures, or with "abuse" only those of the service under abuse, or with "calls" only those of honest calls. Each
// is measured on SQLite, and also on the PostgreSQL that scripts/with-postgres starts when there is one.
void Run(std::string_view only) {
  std::signal(SIGPIPE, SIG_IGN);  // the service closes the connections that it refuses
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  std::vector<std::optional<std::string>> databases{std::nullopt};
  if (const char* postgres = std::getenv("TOVAKE_TEST_POSTGRES")) databases.emplace_back(postgres);
  Figures figures(databases.size() > 1);
  for (const std::optional<std::string>& database : databases) {
    if (only != "abuse") MeasureCalls(figures, database);
    if (only == "calls") continue;
    MeasureAbuse(figures, database);
    MeasureNoShows(figures, database);
  }
  // The allowances run on the service's own clock, the same on either database.
  if (only != "calls") {
    MeasureStorage(figures);
    MeasureGuessers(figures);
  }
  figures.Print();
}

}  // namespace
}  // namespace tovake

int main(int count, char** arguments) { tovake::Run(count == 2 ? arguments[1] : ""); }
