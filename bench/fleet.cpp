// Fifty matches at once, with real server processes, while the service is SIGKILLed every 6 to 20 seconds and started
// again: through one instance on SQLite, and through two on one PostgreSQL. Every player must end holding exactly
// what the match rules give for the result that its game showed, and the match in its battle log: nothing lost,
// nothing paid twice. Run it with bench/fleet.
//
// With --pair, --draw, --restart, --database-restart, --service-away, --service-killed-at-end, --disk-full or
// --server-dies it is a test instead, of one match through a service with its default settings.
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <list>
#include <random>
#include <set>
#include <thread>

#include "backend/account/account_manager.h"
#include "backend/play/matchmaking_manager.h"
#include "combat/entities/ai/ai_controller.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/player_controller.h"
#include "match/battle_log.h"
#include "match/match_rewards.h"
#include "match/modes/game_mode.h"
#include "match/tutorial.h"
#include "menus/startup/game_scenes.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"
#include "platform/files/files.h"
#include "platform/online/wire/progress.h"
#include "platform/scene/frame_pacer.h"
#include "platform/scene/scenes.h"
#include "platform/text/strings.h"
#include "service/secrets.h"
#include "service/store/database.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "support/service/backend_process.h"
#include "support/service/small_disk.h"

namespace tovake {
namespace {

using BackendModule::BackendMatchmakingManager;
using service::ChildProcess;

constexpr int kMatches = 50;
constexpr int kQueues = 4;
// Players of one queue arrive further apart than its patience, so that each gets a match of their own.
constexpr std::chrono::milliseconds kArrivalInterval{6400 / kQueues};

// The match and its players run on a clock faster than the real one, as the rules hold in the programs' own time: a
// round of three minutes takes under one. A service's own match servers take it from the service. TOVAKE_CLOCK_RATE
// sets it for a test, as for each program, up to 16 times the real clock; where it is unset, four times.
constexpr double kTestClockRate = 4;

double TestClockRate() { return std::getenv("TOVAKE_CLOCK_RATE") ? FramePacer::RateFromEnvironment() : kTestClockRate; }

// A player who ends a match holding what the rules give exits with its result: a draw, a win or a loss, or a round
// that its match server never ended.
enum Outcome { kDrawn, kWon, kLost, kVoided, kNoMatch = 10, kRecordLost, kWrongAmounts, kErrorLogged, kPaidTwice };

// A test exits with this where it cannot run here.
constexpr int kSkipped = 77;

// What a staked player's account holds before its match, so that the stake is worth something.
constexpr int kStakedRank = 100;

std::string NameOf(int outcome) {
  switch (outcome) {
    case kNoMatch: return "no match, or no end of it";
    case kRecordLost: return "a result or a battle log missing";
    case kWrongAmounts: return "amounts of no result";
    case kErrorLogged: return "an error logged";
    case kPaidTwice: return "paid twice";
    case kVoided: return "a void round";
    default: return fmt::format("exit code {}", outcome);
  }
}

// What one player process is to do. Its command line: QUEUE MARK [test] [still] [faults] [profile=FOLDER [prepare]]
// [void].
struct Orders {
  int queue = 0;
  std::string markWhilePlaying;  // a file that exists while the player is in its match
  // In a test the players of one match write MARK.ready once they can search, and search only once the file `start`
  // is beside the mark, so that they queue within the queue's patience however slowly each starts. An error fails it.
  bool isTest = false;
  bool standsStill = false;  // else its hero plays on autoplay
  // The service may be away: what fails meanwhile is logged, and only the amounts count.
  bool mayMeetFaults = false;
  // Where a staked player keeps its device id, and so its account, which holds kStakedRank before the match. Empty
  // for a new account, whose rank score of 0 puts nothing at stake.
  std::string profile;
  bool prepares = false;     // only gives the account kStakedRank, through a developer's service
  bool expectsVoid = false;  // its match server dies mid-round

  static Orders Read(const std::vector<std::string>& words) {
    const auto has = [&](const char* word) { return std::ranges::count(words, word) > 0; };
    constexpr std::string_view kProfile = "profile=";
    const auto profile =
        std::ranges::find_if(words, [&](const std::string& word) { return word.starts_with(kProfile); });
    return {.queue = std::stoi(words.at(0)),
            .markWhilePlaying = words.at(1),
            .isTest = has("test"),
            .standsStill = has("still"),
            .mayMeetFaults = has("faults"),
            .profile = profile == words.end() ? "" : profile->substr(kProfile.size()),
            .prepares = has("prepare"),
            .expectsVoid = has("void")};
  }
};

// Stands for the load balancer: spreads connections over the instances that take them.
class Balancer {
 public:
  explicit Balancer(std::vector<uint16_t> ports) {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener, SOMAXCONN) != 0) {
      throw std::runtime_error("Cannot listen");
    }
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    url = fmt::format("http://127.0.0.1:{}", ntohs(address.sin_port));
    acceptor = std::jthread([this, ports] {
      size_t turn = 0;
      for (int client; (client = accept(listener, nullptr, nullptr)) >= 0;) {
        int instance = -1;
        for (size_t tries = 0; instance < 0 && tries < ports.size(); ++tries) {
          instance = ConnectToLoopback(ports[turn++ % ports.size()]);
        }
        std::thread(Relay, client, instance).detach();
      }
    });
  }
  ~Balancer() { shutdown(listener, SHUT_RDWR); }

  std::string url;

 private:
  static void Relay(int client, int instance) {
    pollfd ends[] = {{client, POLLIN}, {instance, POLLIN}};
    char piece[16384];
    while (instance >= 0 && poll(ends, 2, -1) > 0) {
      const int from = ends[0].revents ? 0 : 1;
      const ssize_t size = read(ends[from].fd, piece, sizeof piece);
      if (size <= 0 || send(ends[1 - from].fd, piece, size, MSG_NOSIGNAL) != size) break;
    }
    close(client);
    close(instance);
  }

  int listener = socket(AF_INET, SOCK_STREAM, 0);
  std::jthread acceptor;
};

// The real game without a window, its hero on autoplay or standing still.
class Player {
 public:
  Outcome Play(const Orders& orders) {
    app.log.sink = [this](LogLevel level, std::string_view line) {
      // The round-end screen names the coins of the result that the game showed.
      if (const size_t coins = line.find(kCoinsLine); coins != std::string_view::npos) {
        shownCoins = ParseInt(std::string(line.substr(coins + std::strlen(kCoinsLine))));
      }
      if (level != LogLevel::Error) return;
      Log::WriteToStandardError(level, line);
      ++errorsLogged;
    };
    if (!orders.profile.empty()) {
      std::filesystem::create_directories(orders.profile);
      app.Get<Device>().OpenProfile(orders.profile);
      startingRank = kStakedRank;
    }
    app.Get<Preferences>().SetInt(TutorialManager::kFinishedKey, 1);
    // Like a person, it tries again when a call falls on the instance as that is killed.
    for (int attempt = 0; attempt < 3 && !RunUntil(BackendMatchmakingManager::instance, attempt ? 10 : 0); ++attempt) {
      app.Get<Scenes>().LoadNow(0);
    }
    const Ref matchmaking = BackendMatchmakingManager::instance();
    if (!matchmaking) return kNoMatch;
    if (orders.prepares) return TakeStartingRank() ? kDrawn : kNoMatch;
    matchmaking->queueType = static_cast<BackendMatchmakingManager::MatchmakingQueueType>(orders.queue);
    // A vote for team deathmatch, in which a hero that stands still scores nothing.
    if (orders.standsStill) {
      NetworkingManager::instance()->playerLocalData->selectedGameMode = GameModeType::Deathmatch_3v3;
    }
    if (orders.isTest) {
      const std::string start = orders.markWhilePlaying.substr(0, orders.markWhilePlaying.rfind('/') + 1) + "start";
      if (!WriteFileAtomically(orders.markWhilePlaying + ".ready", "")) throw std::runtime_error("Cannot mark ready");
      if (!RunUntil([&] { return FileExists(start); }, 120)) return kNoMatch;
    }
    for (int attempt = 0; attempt < 3 && matchmaking; ++attempt) {
      matchmaking->StartMatchmaking();
      if (!RunUntil([&] { return !matchmaking || !matchmaking->IsSearching(); }, 150)) return kNoMatch;
    }
    if (!RunUntil([] { return GameCore::instance() && GameCore::instance()->gameplayManager->localPlayer; }, 60)) {
      return kNoMatch;
    }
    if (!orders.standsStill) {
      GameCore::instance()->gameplayManager->localPlayer->aiController->SetLocalAiActivation(true);
    }
    // The service takes the stake once its match server reports the round's start.
    const auto isStaked = [&] { return RankScore() == MatchRewards::Rules().RankScoreAfter(startingRank, kLose); };
    if (startingRank > 0 && !RunUntil([&] { return isStaked() || RunUntil([] { return false; }, 1); }, 120)) {
      return kNoMatch;
    }
    const std::string& mark = orders.markWhilePlaying;
    if (!WriteFileAtomically(mark, "")) throw std::runtime_error("Cannot write " + mark);
    // The service may be away, and its answers, or its report from the match server, still on their way.
    const double patience = orders.mayMeetFaults ? 600 : 400;
    std::optional<wire::MatchResult> shown;
    if (!orders.expectsVoid) {
      if (!RunUntil([&] { return shownCoins.has_value(); }, 400)) return kNoMatch;
      unlink(mark.c_str());
      shown = ShownResult();
      if (!shown) return kWrongAmounts;
    }
    const double deadline = app.clock.preciseUnscaledTime + patience;
    Holding holding = Holding::Short;
    while ((holding = Holds(shown)) == Holding::Short && app.clock.preciseUnscaledTime < deadline) {
      RunUntil([] { return false; }, 4);
    }
    unlink(mark.c_str());
    if (holding == Holding::TooMuch) return kPaidTwice;
    if (holding == Holding::Short) return kRecordLost;
    if (!shown) return shownCoins ? kWrongAmounts : kVoided;
    // As in every test, an error line fails it, even where the amounts come out right.
    return orders.isTest && !orders.mayMeetFaults && errorsLogged > 0 ? kErrorLogged : static_cast<Outcome>(*shown);
  }

 private:
  // Waits `seconds` of the program's clock, and at least as long in the real one as at the tests' usual rate: what a
  // player waits on, its own loading and the service, takes real time, more of it on a busy machine.
  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    const double deadline = app.clock.preciseUnscaledTime + seconds;
    const auto realDeadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds / kTestClockRate);
    const auto isWaiting = [&] {
      return app.clock.preciseUnscaledTime < deadline || std::chrono::steady_clock::now() < realDeadline;
    };
    while (!condition() && isWaiting()) app.RunFrame(pacer.WaitForNextFrame(20));
    return condition();
  }

  template <class Request>
  typename Request::Result Ask(const Request& request) {
    const BackendModule::PendingCall<typename Request::Result> call;
    BackendModule::Send(request, call.MakeReply().onSuccessCallback, call.MakeReply().onErrorCallback);
    RunUntil([&] { return call.GetResult() || call.GetFailure(); }, 30);
    return call.GetResult().value_or(typename Request::Result());
  }

  static constexpr const char* kCoinsLine = "addCoins: ";
  static constexpr wire::MatchResult kLose = wire::MatchResult::Lose;

  // As a developer's service lets it.
  bool TakeStartingRank() {
    wire::UpdateStatistics request;
    request.statistics.push_back({"RankScore", kStakedRank});
    const BackendModule::PendingCall<wire::Empty> call;
    BackendModule::Send(request, call.MakeReply().onSuccessCallback, call.MakeReply().onErrorCallback);
    RunUntil([&] { return call.GetResult() || call.GetFailure(); }, 30);
    return call.GetResult().has_value();
  }

  int RankScore() {
    for (const wire::Statistic& score : Ask(wire::GetStatistics{}).statistics) {
      if (score.name == "RankScore") return score.value;
    }
    return 0;
  }

  std::optional<wire::MatchResult> ShownResult() const {
    const wire::MatchRules& rules = MatchRewards::Rules();
    for (const wire::MatchResult result : {wire::MatchResult::Draw, wire::MatchResult::Win, wire::MatchResult::Lose}) {
      if (shownCoins == rules.For(result).coins) return result;
    }
    return std::nullopt;
  }

  enum class Holding { Short, Exactly, TooMuch };

  // What the rules give for the match's result, or for a void round, in the account's rank score, coins, counters and
  // battle log. The host writes the battle logs a few seconds apart, each until the service takes it.
  Holding Holds(std::optional<wire::MatchResult> result) {
    const wire::MatchRules& rules = MatchRewards::Rules();
    const wire::PlayerData data = Ask(wire::GetPlayerData{});
    if (data.playerId.empty()) return Holding::Short;  // the service did not answer
    const int rankScore = RankScore();
    const int coins = Ask(wire::GetInventory{}).currencies[rules.currency];
    const wire::MatchCounters counters = wire::MatchCounters::From(data.data);
    const int coinsDue = result ? rules.For(*result).coins : 0;
    const int rankDue = result ? rules.RankScoreAfter(startingRank, *result) : startingRank;
    if (coins > coinsDue || counters.gamesPlayed > (result ? 1 : 0) || rankScore > rankDue) return Holding::TooMuch;
    const bool isPaid = rankScore == rankDue && coins == coinsDue &&
                        counters == (result ? rules.CountersAfter({}, *result) : wire::MatchCounters()) &&
                        HasBattleLogOf(data.data, result);
    return isPaid ? Holding::Exactly : Holding::Short;
  }

  // A void round has none.
  bool HasBattleLogOf(wire::TextTable data, std::optional<wire::MatchResult> result) {
    const std::optional<BattleLogList> log = BattleLogList::FromStoredText(data[BattleLogList::LogKey]);
    if (!result) return !log || log->logEntries.empty();
    if (!log || log->logEntries.size() != 1) return false;
    const BattleLogEntry& match = log->logEntries.front();
    const std::string self = *BackendModule::BackendAccountManager::UserBackendId;
    const auto line = std::ranges::find(match.playerDatas, std::optional(self), &BattleLogPlayerEntry::backendId);
    return line != match.playerDatas.end() && wire::ResultOfTeam(line->teamId, match.winnerTeamId) == *result;
  }

  Application app{ApplicationSettings::ForThisMachine(GameScenes())};
  Application::Scope scope{app};
  FramePacer pacer;
  int errorsLogged = 0;
  std::optional<int> shownCoins;
  int startingRank = 0;
};

// SIGKILLs one instance after another, every 6 to 20 seconds, and starts it again 0.2 to 1.5 seconds later, until it
// is told to stop. Gives the number of kills.
class Killer {
 public:
  explicit Killer(std::vector<BackendProcess*> instances)
      : thread([this, instances](std::stop_token stop) {
          std::mt19937 random(std::random_device{}());
          const auto pause = [&](double least, double most) {
            const auto until = std::chrono::steady_clock::now() +
                               std::chrono::duration<double>(std::uniform_real_distribution(least, most)(random));
            while (!stop.stop_requested() && std::chrono::steady_clock::now() < until) usleep(50'000);
          };
          for (pause(6, 20); !stop.stop_requested(); pause(6, 20)) {
            BackendProcess& doomed = *instances[random() % instances.size()];
            doomed.process->Signal(SIGKILL);
            doomed.process->Wait();
            ++kills;
            pause(0.2, 1.5);
            doomed.Start();
          }
        }) {}

  int Stop() {
    thread.request_stop();
    thread.join();
    return kills;
  }

 private:
  std::atomic<int> kills = 0;
  std::jthread thread;
};

std::vector<std::string> ServerCommand() {
  return {"sh", "-c", "exec \"$0\" 2>/dev/null", ProgramFolder() + "/tovake-server"};
}

// Fails when a player who played a match does not hold exactly what the rules give.
int RunFleet(const std::string& name, const std::string& database, int instanceCount) {
  const std::string key = service::RandomSecret(service::SystemRandom);
  std::map<std::string, std::string> settings{{"TOVAKE_SERVER_KEY", key}};
  if (!database.empty()) settings["TOVAKE_DATABASE"] = database;
  std::list<BackendProcess> instances;
  for (int count = 0; count < instanceCount; ++count) instances.emplace_back(settings);
  // On SQLite the one instance keeps the database in its folder.
  if (database.empty()) instances.front().settings["TOVAKE_DATABASE"] = instances.front().folder.path + "/service.db";
  std::vector<uint16_t> ports;
  std::vector<BackendProcess*> doomed;
  for (BackendProcess& instance : instances) {
    instance.Start();
    ports.push_back(instance.port);
    doomed.push_back(&instance);
  }
  const Balancer balancer(ports);
  Killer killer(doomed);

  const TemporaryFolder serversFolder;
  std::list<ChildProcess> servers;
  for (int count = 0; count < kMatches; ++count) {
    servers.emplace_back(ServerCommand(), std::map<std::string, std::string>{{"TOVAKE_BACKEND_URL", balancer.url},
                                                                             {"TOVAKE_SERVER_KEY", key},
                                                                             {"TOVAKE_PORT", "0"},
                                                                             {"TOVAKE_PROFILE", serversFolder.path}});
  }

  const TemporaryFolder playing;
  std::list<ChildProcess> players;
  for (int number = 0; number < kMatches; ++number) {
    players.emplace_back(std::vector{ProgramFolder() + "/tovake-fleet-bench", std::to_string(number % kQueues),
                                     fmt::format("{}/{}", playing.path, number), std::string("faults")},
                         std::map<std::string, std::string>{{"TOVAKE_BACKEND_URL", balancer.url}});
    std::this_thread::sleep_for(kArrivalInterval);
  }

  size_t mostAtOnce = 0;
  while (std::ranges::any_of(players, &ChildProcess::IsRunning)) {
    mostAtOnce = std::max(mostAtOnce, ListFiles(playing.path).size());
    sleep(1);
  }
  const int kills = killer.Stop();
  std::map<int, int> outcomes;
  for (ChildProcess& player : players) ++outcomes[player.Wait()];
  const int paid = outcomes[kWon] + outcomes[kLost] + outcomes[kDrawn];
  const int played = paid + outcomes[kRecordLost] + outcomes[kWrongAmounts] + outcomes[kPaidTwice];
  fmt::print("most matches at once, {} | {} | {}\n", name, mostAtOnce, kMatches);
  fmt::print("service SIGKILLed every 6-20 s, {} | {} times | -\n", name, kills);
  fmt::print("searches that ended in no match, {} | {} | 0\n", name, outcomes[kNoMatch]);
  fmt::print("players whose match lost their result, {} | {} of {} | 0\n", name,
             outcomes[kRecordLost] + outcomes[kWrongAmounts], played);
  fmt::print("players paid twice, {} | {} of {} | 0\n", name, outcomes[kPaidTwice], played);
  fmt::print("players who hold exactly what the rules give (won, lost, drawn), {} | {} ({}, {}, {}) | {}\n", name, paid,
             outcomes[kWon], outcomes[kLost], outcomes[kDrawn], kMatches);
  return paid == played ? 0 : 1;
}

// What befalls one match of a test.
enum class Fault {
  kNone,
  // The service that the players play through, and that started their match server, is SIGKILLed once the match is
  // under way and stopped with SIGTERM later, each time back 8 seconds of the programs' clock later.
  kServiceRestarts,
  // PostgreSQL is stopped mid-round, and started again once every player has seen the round's end.
  kDatabaseRestarts,
  // The service is stopped mid-round, and started again two minutes after every player has seen the round's end.
  kServiceAway,
  kServerDies,  // the match server is SIGKILLed mid-round
  // The service is SIGKILLed as the first player sees the round's end, when the server's report and the players' own
  // writes pass, and started again 45 seconds of the programs' clock later.
  kServiceKilledAtEnd,
  // The disk of the service's SQLite file is full from mid-round until 40 seconds after every player has seen the
  // round's end, in the programs' clock.
  kDiskFull,
};

// Where a fault takes the service or its database away, its players hold kStakedRank before the match, so that a
// stake lost or given back shows.
bool IsStaked(Fault fault) { return fault != Fault::kNone && fault != Fault::kServiceRestarts; }

// A void round's stakes come back this long after its start, in the programs' clock: long after the server is killed,
// and before the players' patience ends. The service's own time is the real one, so its setting is this over the rate.
constexpr double kVoidAfter = 120;

// Through scripts/with-postgres, which starts a PostgreSQL of the test's own for it.
void ControlPostgres(const char* action) {
  const char* control = std::getenv("TOVAKE_TEST_POSTGRES_CONTROL");
  if (!control) throw std::runtime_error("Run it under scripts/with-postgres");
  if (ChildProcess({control, action}, {}).Wait() != 0) throw std::runtime_error(fmt::format("Cannot {} it", action));
}

// Gives each player's account kStakedRank through a developer's service on the same database, and stops that.
void GiveStakes(BackendProcess& backend, const std::string& profiles, int playerCount) {
  backend.settings["TOVAKE_DEVELOPMENT"] = "1";
  backend.Start();
  std::list<ChildProcess> players;
  for (int number = 0; number < playerCount; ++number) {
    players.emplace_back(std::vector<std::string>{ProgramFolder() + "/tovake-fleet-bench", "0", "-", "prepare",
                                                  fmt::format("profile={}/{}", profiles, number)},
                         std::map<std::string, std::string>{{"TOVAKE_BACKEND_URL", backend.url}});
  }
  for (ChildProcess& player : players) {
    if (player.Wait() != 0) throw std::runtime_error("A player could not be given its rank score");
  }
  backend.process->Signal(SIGTERM);
  backend.process->Wait();
  backend.settings.erase("TOVAKE_DEVELOPMENT");
}

// For the tests: the players of one match queue at once, and a real match server plays it through a service with its
// default settings, which believes only what that server reports. Every player must end holding what the rules give,
// with no error on its side unless a fault may cause one, and no stake given back on the service's unless the round is
// void. Gives the players' outcomes, and one more kWrongAmounts if the service gave back stakes that it should not.
std::multiset<int> PlayOneMatch(int playerCount, bool standStill, std::map<std::string, std::string> settings = {},
                                Fault fault = Fault::kNone, SmallDisk* disk = nullptr) {
  const std::string key = service::RandomSecret(service::SystemRandom);
  const TemporaryFolder serversFolder;
  const double rate = TestClockRate();
  const std::string clockRate = fmt::format("{}", rate);
  // Each pause of the faults below is a time of the programs' clock, so that the match is at the same point of its
  // round at any rate.
  const auto pause = [rate](double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds / rate));
  };
  settings["TOVAKE_SERVER_KEY"] = key;
  settings["TOVAKE_CLOCK_RATE"] = clockRate;
  const bool hasOwnServers = fault == Fault::kServiceRestarts;
  if (hasOwnServers) {
    settings["TOVAKE_STANDBY_SERVERS"] = "1";
    settings["TOVAKE_PROFILE"] = serversFolder.path;  // for its servers
  }
  if (fault == Fault::kServerDies) settings["TOVAKE_VOID_AFTER"] = fmt::format("{:.0f}", std::ceil(kVoidAfter / rate));
  BackendProcess backend(settings);
  backend.logPath = backend.folder.path + "/service.log";
  const TemporaryFolder profiles;
  if (IsStaked(fault)) GiveStakes(backend, profiles.path, playerCount);
  backend.Start();
  std::optional<ChildProcess> server;
  if (!hasOwnServers) {
    server.emplace(ServerCommand(), std::map<std::string, std::string>{{"TOVAKE_BACKEND_URL", backend.url},
                                                                       {"TOVAKE_SERVER_KEY", key},
                                                                       {"TOVAKE_PORT", "0"},
                                                                       {"TOVAKE_PROFILE", serversFolder.path},
                                                                       {"TOVAKE_CLOCK_RATE", clockRate}});
  }
  const TemporaryFolder playing;
  std::list<ChildProcess> players;
  for (int number = 0; number < playerCount; ++number) {
    std::vector<std::string> command{ProgramFolder() + "/tovake-fleet-bench", "0",
                                     fmt::format("{}/{}", playing.path, number), "test"};
    if (standStill) command.emplace_back("still");
    if (fault != Fault::kNone) command.emplace_back("faults");
    if (IsStaked(fault)) command.push_back(fmt::format("profile={}/{}", profiles.path, number));
    if (fault == Fault::kServerDies) command.emplace_back("void");
    players.emplace_back(command, std::map<std::string, std::string>{{"TOVAKE_BACKEND_URL", backend.url},
                                                                     {"TOVAKE_CLOCK_RATE", clockRate}});
  }
  const auto count = [&](bool ready) {
    return std::ranges::count_if(ListFiles(playing.path),
                                 [&](const std::string& name) { return name.ends_with(".ready") == ready; });
  };
  const auto allRunning = [&] { return std::ranges::all_of(players, &ChildProcess::IsRunning); };
  while (count(true) < playerCount && allRunning()) usleep(100'000);
  if (!WriteFileAtomically(playing.path + "/start", "")) throw std::runtime_error("Cannot write the start");
  // Each one's mark, and the start, once every player is in the round, and staked if it is to be.
  const auto awaitMarks = [&](int marks) {
    while (count(false) != marks + 1 && allRunning()) usleep(100'000);
  };

  if (fault != Fault::kNone) awaitMarks(playerCount);
  switch (fault) {
    case Fault::kNone: break;
    case Fault::kServiceRestarts:
      for (const int signal : {SIGKILL, SIGTERM}) {
        pause(20);
        backend.process->Signal(signal);
        backend.process->Wait();
        pause(8);
        backend.Start();
      }
      break;
    case Fault::kDatabaseRestarts:
    case Fault::kServiceAway: {
      pause(8);
      const bool isDatabase = fault == Fault::kDatabaseRestarts;
      if (isDatabase) {
        ControlPostgres("stop");
      } else {
        backend.process->Signal(SIGTERM);
        backend.process->Wait();
      }
      awaitMarks(0);  // each player's round has ended
      pause(isDatabase ? 20 : 120);
      if (isDatabase) {
        ControlPostgres("start");
      } else {
        backend.Start();
      }
      break;
    }
    case Fault::kServerDies:
      pause(8);
      server->Signal(SIGKILL);
      server->Wait();
      break;
    case Fault::kDiskFull:
      pause(8);
      disk->Fill();
      awaitMarks(0);
      pause(40);
      disk->Empty();
      break;
    case Fault::kServiceKilledAtEnd:
      while (count(false) == playerCount + 1 && allRunning()) usleep(20'000);
      backend.process->Signal(SIGKILL);
      backend.process->Wait();
      pause(45);
      backend.Start();
      break;
  }

  std::multiset<int> outcomes;
  for (ChildProcess& player : players) outcomes.insert(player.Wait());
  for (const int outcome : outcomes) {
    if (outcome >= kNoMatch) fmt::print(stderr, "A player ended with: {}\n", NameOf(outcome));
  }
  const std::string log = ReadFile(backend.logPath).value_or("");
  size_t stakesGivenBack = 0;
  for (size_t at = 0; (at = log.find("Gave back the stake", at)) != std::string::npos; ++at) ++stakesGivenBack;
  if (stakesGivenBack != (fault == Fault::kServerDies ? static_cast<size_t>(playerCount) : 0)) {
    std::fputs(log.c_str(), stderr);
    outcomes.insert(kWrongAmounts);
  }
  // A full disk that no write met would have tried nothing.
  if (fault == Fault::kDiskFull && log.find(" is full") == std::string::npos) {
    std::fputs("The service never met the full disk\n", stderr);
    outcomes.insert(kNoMatch);
  }
  return outcomes;
}

// A schema of its own on the PostgreSQL that scripts/with-postgres starts, so that the tests beside it see none of its
// rows. Without that PostgreSQL, the service's own SQLite file.
std::map<std::string, std::string> TestDatabase() {
  const char* url = std::getenv("TOVAKE_TEST_POSTGRES");
  if (!url) return {};
  const std::string database =
      url + ("&options=-csearch_path%3Dtest_" + service::RandomText(service::SystemRandom, 12));
  service::OpenPostgres(database)->RunScript(
      "DO $$ BEGIN EXECUTE 'CREATE SCHEMA ' || current_setting('search_path'); END $$");
  return {{"TOVAKE_DATABASE", database}};
}

// Two players, each with two bots beside them and three against, end one the winner and one the loser, or both level.
int RunPair(const char* fault, std::map<std::string, std::string> settings = {}, Fault kind = Fault::kNone,
            SmallDisk* disk = nullptr) {
  const std::multiset<int> outcomes = PlayOneMatch(2, false, std::move(settings), kind, disk);
  fmt::print("players who hold exactly what the rules give (won, lost, drawn){} | {}, {}, {} | 1, 1, 0 or 0, 0, 2\n",
             fault, outcomes.count(kWon), outcomes.count(kLost), outcomes.count(kDrawn));
  return outcomes == std::multiset<int>{kWon, kLost} || outcomes == std::multiset<int>{kDrawn, kDrawn} ? 0 : 1;
}

// The service that the players play through, and that started their match server, is killed once the match is under
// way and stopped later, and comes back each time: the match plays on, and its end is settled after the restarts.
int RunRestart() { return RunPair(", across two restarts of the service", {}, Fault::kServiceRestarts); }

// The players' own writes at the round's end, the server's report and its battle logs all meet a database that is
// away, and are answered 503 until it is back.
int RunDatabaseRestart() {
  const std::map<std::string, std::string> database = TestDatabase();
  if (database.empty()) throw std::runtime_error("Run it under scripts/with-postgres");
  return RunPair(", across a restart of PostgreSQL", database, Fault::kDatabaseRestarts);
}

// Longer than the server waits after the round before it ends, so the battle logs too must wait for the service.
int RunServiceAway() { return RunPair(", with the service away at the round's end", {}, Fault::kServiceAway); }

int RunServiceKilledAtEnd() {
  return RunPair(", with the service killed as the round ends", {}, Fault::kServiceKilledAtEnd);
}

// The report and the battle logs are answered 503 while the disk is full, and taken once it has room.
int RunDiskFull() {
  SmallDisk disk;
  if (!disk.isMounted) {
    std::fputs("Mounting a small disk needs root\n", stderr);
    return kSkipped;
  }
  return RunPair(", with the database's disk full at the round's end",
                 {{"TOVAKE_DATABASE", disk.folder.path + "/service.db"}}, Fault::kDiskFull, &disk);
}

// Nobody finishes the round: each player's stake comes back once the round is void, and nothing else changes.
int RunServerDies() {
  const std::multiset<int> outcomes = PlayOneMatch(2, false, {}, Fault::kServerDies);
  fmt::print("players who hold what they had before a round whose server died | {} | 2\n", outcomes.count(kVoided));
  return outcomes == std::multiset<int>{kVoided, kVoided} ? 0 : 1;
}

// Six players fill the match, so that the server adds no bots, and stand still: nobody scores, and the round ends level
// at its time limit of three minutes. The pair plays on SQLite, and this on PostgreSQL where there is one.
int RunDraw() {
  constexpr int kPlayers = 6;
  const std::map<std::string, std::string> database = TestDatabase();
  const std::multiset<int> outcomes = PlayOneMatch(kPlayers, true, database);
  fmt::print("players who hold exactly what the rules give for a draw, on {} | {} | {}\n",
             database.empty() ? "SQLite" : "PostgreSQL", outcomes.count(kDrawn), kPlayers);
  return outcomes.size() == kPlayers && outcomes.count(kDrawn) == kPlayers ? 0 : 1;
}

}  // namespace
}  // namespace tovake

int main(int count, char** arguments) {
  const std::vector<std::string> words(arguments + 1, arguments + count);
  if (count >= 3) return tovake::Player().Play(tovake::Orders::Read(words));
  if (count == 2 && words[0] == "--pair") return tovake::RunPair("");
  if (count == 2 && words[0] == "--draw") return tovake::RunDraw();
  if (count == 2 && words[0] == "--restart") return tovake::RunRestart();
  if (count == 2 && words[0] == "--database-restart") return tovake::RunDatabaseRestart();
  if (count == 2 && words[0] == "--service-away") return tovake::RunServiceAway();
  if (count == 2 && words[0] == "--server-dies") return tovake::RunServerDies();
  if (count == 2 && words[0] == "--service-killed-at-end") return tovake::RunServiceKilledAtEnd();
  if (count == 2 && words[0] == "--disk-full") return tovake::RunDiskFull();
  const char* database = std::getenv("TOVAKE_TEST_POSTGRES");
  if (!database) {
    std::fputs("Run it with bench/fleet\n", stderr);
    return 2;
  }
  const int onSqlite = tovake::RunFleet("one instance on SQLite", "", 1);
  return tovake::RunFleet("two instances on PostgreSQL", database, 2) | onSqlite;
}
