/*
 * Turns environment variables into checked options and runs the service with them until a stop
 * signal comes. Serve blocks the signals, opens the database, then an HTTP server for players and
 * one on loopback for match servers, and only then starts the pool, whose servers need the
 * loopback port. Its loop alternates maintenance with waiting for a signal. Locals are destroyed
 * in reverse order, so the pool goes first, then the HTTP servers, then the service they use.
 */
#include "service/program.h"

#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "platform/files/files.h"
#include "platform/text/strings.h"
#include "service/http_server.h"
#include "service/log.h"
#include "service/server_pool.h"
#include "service/service.h"

namespace tovake::service {
namespace {

constexpr timespec kMaintenanceInterval{.tv_nsec = 200'000'000};

// A variable that is set but empty counts as unset and gives the fallback.
std::string Setting(const char* name, const std::string& fallback = "") {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

int CountSetting(const char* name, int fallback) {
  const int count = ParseInt(Setting(name, std::to_string(fallback))).value_or(-1);
  if (count < 0) throw std::runtime_error(name + std::string(" must be a whole number, 0 or more"));
  return count;
}

bool SwitchSetting(const char* name) {
  const std::string value = Setting(name, "0");
  if (value != "0" && value != "1") throw std::runtime_error(name + std::string(" must be 0 or 1"));
  return value == "1";
}

std::string FileSetting(const char* name) {
  const std::string path = Setting(name);
  const std::optional<std::string> contents = path.empty() ? "" : ReadFile(path);
  // The two sides differ when a path is given but the file is empty, which is refused like an
  // unreadable one. With no path both are empty, and the setting is simply off.
  if (!contents || contents->empty() != path.empty()) throw std::runtime_error(name + (": cannot read " + path));
  return *contents;
}

// The mask is set before the first file is created and holds for the whole process, so files
// created later come under it too.
std::string DatabaseLocation() {
  umask(S_IRWXG | S_IRWXO);  // the file holds e-mail addresses and password hashes
  if (std::string location = Setting("TOVAKE_DATABASE"); !location.empty()) return location;
  const std::string folder = Setting("XDG_DATA_HOME", Setting("HOME", ".") + "/.local/share") + "/tovake";
  std::filesystem::create_directories(folder);
  return folder + "/service.db";
}

HttpOptions ReadHttpOptions(const std::string& database) {
  // A call to a database over the network spends most of its time waiting on round trips, so threads of their own
  // answer it, enough of them to keep the cores busy, while the event threads go on reading requests.
  constexpr unsigned kReadingThreadsForNetwork = 32;
  HttpOptions options{.address = Setting("TOVAKE_LISTEN", wire::kDefaultAddress),
                      .readingThreads = IsPostgresUrl(database) ? kReadingThreadsForNetwork : 0,
                      .tlsCertificate = FileSetting("TOVAKE_TLS_CERTIFICATE"),
                      .tlsKey = FileSetting("TOVAKE_TLS_KEY")};
  if (options.tlsCertificate.empty() != options.tlsKey.empty()) {
    throw std::runtime_error("Set both TOVAKE_TLS_CERTIFICATE and TOVAKE_TLS_KEY, or neither");
  }
  return options;
}

ServerPoolOptions ReadPoolOptions() {
  // The key is new in each run, so a match server left from an earlier run cannot register with
  // it. RegisterServer knows this run's children by it.
  ServerPoolOptions options{.program = ProgramFolder() + "/tovake-server", .key = RandomSecret(SystemRandom)};
  options.standingBy = CountSetting("TOVAKE_STANDBY_SERVERS", options.standingBy);
  options.maximum = CountSetting("TOVAKE_MAX_SERVERS", options.maximum);
  if (options.standingBy > 0 && !FileExists(options.program)) {
    Log("There is no {}, so matches need servers that are started elsewhere", options.program);
    options.standingBy = 0;
  }

  // Without a dash the front and back are the same item: 8500 means that one port, and the default
  // 0 lets the system choose. 8500-8563 gives 64 ports, and 1-2-3 is refused for its three items.
  const std::vector<std::string> range = Split(Setting("TOVAKE_SERVER_PORTS", "0"), '-');
  const int first = ParseInt(range.front()).value_or(-1);
  const int last = ParseInt(range.back()).value_or(-1);
  if (range.size() > 2 || first < 0 || last < first || last > UINT16_MAX) {
    throw std::runtime_error("TOVAKE_SERVER_PORTS must be a range such as 8500-8563");
  }
  options.firstPort = static_cast<uint16_t>(first);
  options.lastPort = static_cast<uint16_t>(last);
  return options;
}

// Match servers that this service starts play their matches on when it stops or dies, and report them to its next
// run through the same door. So the door's port, and the name that tells its servers from others in the database,
// are kept beside a SQLite database, which is one service's own.
struct ChildrenDoor {
  uint16_t port = 0;
  std::string instance;

  void Map(JsonMapper& json) { json("port", port)("instance", instance); }
};

std::string DoorFile(const std::string& database) {
  return database.find("://") == std::string::npos ? database + ".servers.json" : "";
}

// A missing file or text that does not parse gives port 0, which lets the system choose, and a
// newly drawn name. Without a file, as with PostgreSQL, each run has a new name.
ChildrenDoor RememberedDoor(const std::string& file) {
  ChildrenDoor door =
      file.empty() ? ChildrenDoor() : FromJsonText<ChildrenDoor>(ReadFile(file).value_or("")).value_or(ChildrenDoor());
  if (door.instance.empty()) door.instance = RandomText(SystemRandom, 16);
  return door;
}

std::unique_ptr<HttpServer> OpenChildrenDoor(Service& service, ChildrenDoor& door, const std::string& file) {
  std::unique_ptr<HttpServer> server;
  try {
    server = std::make_unique<HttpServer>(service,
                                          HttpOptions{.address = fmt::format("127.0.0.1:{}", door.port), .threads = 1});
  } catch (const std::exception& error) {
    Log("The match servers of the last run cannot reach this one: {}", error.what());
    server = std::make_unique<HttpServer>(service, HttpOptions{.address = "127.0.0.1:0", .threads = 1});
  }
  // The port is read back because 0 asks for any free one. It is saved only now, so the next run
  // tries the port that was really opened.
  door.port = server->Port();
  if (!file.empty() && !WriteFileAtomically(file, ToJsonText(door))) Log("Cannot write {}", file);
  return server;
}

// Blocked before any thread starts, so that they reach only the loop that waits for them.
sigset_t BlockStopSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // Threads started later inherit this mask, so the signals stay pending until sigtimedwait takes
  // them.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

}  // namespace

void Serve() {
  const sigset_t stopSignals = BlockStopSignals();
  const std::string database = DatabaseLocation();
  const HttpOptions httpOptions = ReadHttpOptions(database);
  ServerPoolOptions poolOptions = ReadPoolOptions();
  const std::string doorFile = DoorFile(database);
  ChildrenDoor door = RememberedDoor(doorFile);
  Service service({.database = database,
                   .rules = LoadRules(AssetsFolder()),
                   .serverKey = Setting("TOVAKE_SERVER_KEY"),
                   .childrenKey = poolOptions.key,
                   .instance = door.instance,
                   .developmentMode = SwitchSetting("TOVAKE_DEVELOPMENT"),
                   .voidRoundAfter = 1000 * int64_t{CountSetting("TOVAKE_VOID_AFTER", kVoidRoundAfter / 1000)}});
  if (service.IsInDevelopmentMode()) Log("Development mode: players may set their own scores, balances and heroes");
  service.Publish(LoadPublication(AssetsFolder() + "/service/published.yaml"), Service::Publisher::Shipped);

  const HttpServer forPlayers(service, httpOptions);
  // The children have a door of their own, because the certificate does not name the loopback address.
  const std::unique_ptr<HttpServer> forChildren = OpenChildrenDoor(service, door, doorFile);
  poolOptions.serviceUrl = fmt::format("http://127.0.0.1:{}", door.port);
  // This must come before the pool starts servers, or it would delete the rows of new ones.
  // Without it, AllocateMatch could give a match to an idle server of the last run whose heartbeat
  // is still recent.
  service.ForgetIdleChildren();
  ServerPool pool(poolOptions);
  Log("Serving {} on {}:{}", httpOptions.tlsKey.empty() ? "HTTP" : "HTTPS",
      httpOptions.address.substr(0, httpOptions.address.rfind(':')), forPlayers.Port());

  bool wasHealthy = true;
  do {
    try {
      service.Maintain();
      pool.Refill(service.BusyChildren(), SystemClock());
      wasHealthy = true;
    } catch (const std::exception& error) {
      // Only the first failure in a row is logged; a pass that succeeds arms the message again.
      if (std::exchange(wasHealthy, false)) Log("Maintenance failed, and will be tried again: {}", error.what());
    }
  } while (sigtimedwait(&stopSignals, nullptr, &kMaintenanceInterval) < 0);
  Log("Stopping");
  try {
    // The last Refill also counted as busy the servers whose match has a result. This narrows the
    // list to unfinished matches, so the pool's destructor ends the others. If the query fails,
    // the wider list stands.
    pool.LetPlayOn(service.PlayingChildren());
  } catch (const std::exception& error) {
    Log("Leaving every busy match server to end by itself: {}", error.what());
  }
}

void Load(const std::string& path) {
  const Publication publication = LoadPublication(path);
  Service({.database = DatabaseLocation()}).Publish(publication, Service::Publisher::Operator);
  Log("Published {}", path);
}

}  // namespace tovake::service
