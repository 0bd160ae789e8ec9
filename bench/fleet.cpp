// Fifty matches at once through two instances of the service on one PostgreSQL, with real server processes, and one
// instance killed halfway. Every search must end in a match, and every player must end it holding exactly what the
// match rules give for the result that its battle log records. Run it with bench/fleet.
//
// With --pair or --draw it is a test instead, of one match through a service with its default settings.
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <list>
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
#include "platform/device/preferences.h"
#include "platform/files/files.h"
#include "platform/online/wire/progress.h"
#include "platform/scene/frame_pacer.h"
#include "platform/scene/scenes.h"
#include "service/secrets.h"
#include "service/store/database.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "support/service/backend_process.h"

namespace tovake {
namespace {

using BackendModule::BackendMatchmakingManager;
using service::ChildProcess;

constexpr int kMatches = 50;
constexpr int kQueues = 4;
// Players of one queue arrive further apart than its patience, so that each gets a match of their own.
constexpr std::chrono::milliseconds kArrivalInterval{6400 / kQueues};

// A player who ends a match holding what the rules give exits with its result: a draw, a win or a loss.
enum Outcome { kDrawn, kWon, kLost, kNoMatch = 10, kRecordLost, kWrongAmounts, kErrorLogged };

// What one player process is to do. Its command line: QUEUE MARK [test] [still].
struct Orders {
  int queue = 0;
  std::string markWhilePlaying;  // a file that exists while the player is in its match
  // In a test the players of one match write MARK.ready once they can search, and search only once the file `start`
  // is beside the mark, so that they queue within the queue's patience however slowly each starts. An error fails it.
  bool isTest = false;
  bool standsStill = false;  // else its hero plays on autoplay

  static Orders Read(const std::vector<std::string>& words) {
    const auto has = [&](const char* word) { return std::ranges::count(words, word) > 0; };
    return {.queue = std::stoi(words.at(0)),
            .markWhilePlaying = words.at(1),
            .isTest = has("test"),
            .standsStill = has("still")};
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
      if (level != LogLevel::Error) return;
      Log::WriteToStandardError(level, line);
      ++errorsLogged;
    };
    app.Get<Preferences>().SetInt(TutorialManager::kFinishedKey, 1);
    // Like a person, it tries again when a call falls on the instance as that is killed.
    for (int attempt = 0; attempt < 3 && !RunUntil(BackendMatchmakingManager::instance, attempt ? 10 : 0); ++attempt) {
      app.Get<Scenes>().LoadNow(0);
    }
    const Ref matchmaking = BackendMatchmakingManager::instance();
    if (!matchmaking) return kNoMatch;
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
    const std::string& mark = orders.markWhilePlaying;
    if (!WriteFileAtomically(mark, "")) throw std::runtime_error("Cannot write " + mark);
    for (int check = 0; check < 100 && !IsResultStored(); ++check) RunUntil([] { return false; }, 4);
    unlink(mark.c_str());
    if (!IsResultStored()) return kRecordLost;
    // The client's last writes may still be on their way.
    for (int check = 0; check < 10 && !HoldsWhatTheRulesGive(); ++check) RunUntil([] { return false; }, 2);
    const std::optional<wire::MatchResult> result = HoldsWhatTheRulesGive();
    if (!result) return kWrongAmounts;
    // As in every test, an error line fails it, even where the amounts come out right.
    return orders.isTest && errorsLogged > 0 ? kErrorLogged : static_cast<Outcome>(*result);
  }

 private:
  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    const double deadline = app.clock.preciseUnscaledTime + seconds;
    while (!condition() && app.clock.preciseUnscaledTime < deadline) app.RunFrame(pacer.WaitForNextFrame(20));
    return condition();
  }

  template <class Request>
  typename Request::Result Ask(const Request& request) {
    const BackendModule::PendingCall<typename Request::Result> call;
    BackendModule::Send(request, call.MakeReply().onSuccessCallback, call.MakeReply().onErrorCallback);
    RunUntil([&] { return call.GetResult() || call.GetFailure(); }, 30);
    return call.GetResult().value_or(typename Request::Result());
  }

  // From a fresh account, whose rank score of 0 puts nothing at stake. Gives the result that the player was paid for.
  std::optional<wire::MatchResult> HoldsWhatTheRulesGive() {
    wire::TextTable data = Ask(wire::GetPlayerData{}).data;
    const std::optional<BattleLogList> log = BattleLogList::FromStoredText(data[BattleLogList::LogKey]);
    if (!log || log->logEntries.size() != 1) return std::nullopt;
    const BattleLogEntry& match = log->logEntries.front();
    const std::string self = *BackendModule::BackendAccountManager::UserBackendId;
    const auto line = std::ranges::find(match.playerDatas, std::optional(self), &BattleLogPlayerEntry::backendId);
    if (line == match.playerDatas.end()) return std::nullopt;
    const wire::MatchRules& rules = MatchRewards::Rules();
    const wire::MatchResult result = wire::ResultOfTeam(line->teamId, match.winnerTeamId);
    int rankScore = 0;
    for (const wire::Statistic& score : Ask(wire::GetStatistics{}).statistics) {
      if (score.name == "RankScore") rankScore = score.value;
    }
    const bool isPaid = rankScore == rules.RankScoreAfter(0, result) &&
                        Ask(wire::GetInventory{}).currencies[rules.currency] == rules.For(result).coins &&
                        wire::MatchCounters::From(data) == rules.CountersAfter({}, result);
    return isPaid ? std::optional(result) : std::nullopt;
  }

  bool IsResultStored() {
    wire::TextTable data = Ask(wire::GetPlayerData{}).data;
    const std::optional<BattleLogList> log = BattleLogList::FromStoredText(data[BattleLogList::LogKey]);
    return data["GamePlayedCount"] == "1" && log && log->logEntries.size() == 1 &&
           Ask(wire::GetInventory{}).currencies["CO"] > 0;
  }

  Application app{ApplicationSettings::ForThisMachine(GameScenes())};
  Application::Scope scope{app};
  FramePacer pacer;
  int errorsLogged = 0;
};

int RunFleet(const std::string& database) {
  const std::string key = service::RandomSecret(service::SystemRandom);
  const std::map<std::string, std::string> settings{{"TOVAKE_DATABASE", database}, {"TOVAKE_SERVER_KEY", key}};
  BackendProcess doomed(settings);
  BackendProcess survivor(settings);
  doomed.Start();
  survivor.Start();
  const Balancer balancer({doomed.port, survivor.port});

  std::list<ChildProcess> servers;
  for (int count = 0; count < kMatches; ++count) {
    servers.emplace_back(
        std::vector<std::string>{"sh", "-c", "exec \"$0\" 2>/dev/null", ProgramFolder() + "/tovake-server"},
        std::map<std::string, std::string>{
            {"TOVAKE_BACKEND_URL", balancer.url}, {"TOVAKE_SERVER_KEY", key}, {"TOVAKE_PORT", "0"}});
  }

  const TemporaryFolder playing;
  std::list<ChildProcess> players;
  for (int number = 0; number < kMatches; ++number) {
    players.emplace_back(std::vector{ProgramFolder() + "/tovake-fleet-bench", std::to_string(number % kQueues),
                                     fmt::format("{}/{}", playing.path, number)},
                         std::map<std::string, std::string>{{"TOVAKE_BACKEND_URL", balancer.url}});
    std::this_thread::sleep_for(kArrivalInterval);
  }
  // By now most matches are being played, and the last tickets are still waiting.
  doomed.process->Signal(SIGKILL);

  size_t mostAtOnce = 0;
  while (std::ranges::any_of(players, &ChildProcess::IsRunning)) {
    mostAtOnce = std::max(mostAtOnce, ListFiles(playing.path).size());
    sleep(1);
  }
  std::map<int, int> outcomes;
  for (ChildProcess& player : players) ++outcomes[player.Wait()];
  fmt::print("most matches at once, through two instances on PostgreSQL | {} | {}\n", mostAtOnce, kMatches);
  fmt::print("searches that ended in no match, with one instance killed | {} | 0\n", outcomes[kNoMatch]);
  const int paid = outcomes[kWon] + outcomes[kLost] + outcomes[kDrawn];
  fmt::print("matches whose records were all stored | {} | {}\n", paid + outcomes[kWrongAmounts], kMatches);
  fmt::print("players who hold exactly what the rules give (won, lost, drawn) | {} ({}, {}, {}) | {}\n", paid,
             outcomes[kWon], outcomes[kLost], outcomes[kDrawn], kMatches);
  return paid == kMatches ? 0 : 1;
}

// For the tests: the players of one match queue at once, and a real match server plays it through a service with its
// default settings, which believes only what that server reports. Every player must end holding what the rules give,
// with no error on its side and no write dropped on the service's. Gives the players' outcomes, and one more
// kWrongAmounts if the service dropped a write.
std::multiset<int> PlayOneMatch(int playerCount, bool standStill, std::map<std::string, std::string> settings = {}) {
  const std::string key = service::RandomSecret(service::SystemRandom);
  settings["TOVAKE_SERVER_KEY"] = key;
  BackendProcess backend(settings);
  backend.logPath = backend.folder.path + "/service.log";
  backend.Start();
  // The match and its players run on a clock four times as fast as the real one, as the rules hold in the programs'
  // own time: a round of three minutes takes under one.
  const std::string clockRate = "4";
  ChildProcess server(
      std::vector<std::string>{"sh", "-c", "exec \"$0\" 2>/dev/null", ProgramFolder() + "/tovake-server"},
      {{"TOVAKE_BACKEND_URL", backend.url},
       {"TOVAKE_SERVER_KEY", key},
       {"TOVAKE_PORT", "0"},
       {"TOVAKE_CLOCK_RATE", clockRate}});
  const TemporaryFolder playing;
  std::list<ChildProcess> players;
  for (int number = 0; number < playerCount; ++number) {
    std::vector<std::string> command{ProgramFolder() + "/tovake-fleet-bench", "0",
                                     fmt::format("{}/{}", playing.path, number), "test"};
    if (standStill) command.emplace_back("still");
    players.emplace_back(command, std::map<std::string, std::string>{{"TOVAKE_BACKEND_URL", backend.url},
                                                                     {"TOVAKE_CLOCK_RATE", clockRate}});
  }
  const auto ready = [&] {
    return std::ranges::count_if(ListFiles(playing.path),
                                 [](const std::string& name) { return name.ends_with(".ready"); });
  };
  while (ready() < playerCount && std::ranges::all_of(players, &ChildProcess::IsRunning)) usleep(100'000);
  if (!WriteFileAtomically(playing.path + "/start", "")) throw std::runtime_error("Cannot write the start");

  std::multiset<int> outcomes;
  for (ChildProcess& player : players) outcomes.insert(player.Wait());
  const std::string log = ReadFile(backend.logPath).value_or("");
  if (log.find("Dropped") != std::string::npos) {
    std::fputs(log.c_str(), stderr);
    outcomes.insert(kWrongAmounts);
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
int RunPair() {
  const std::multiset<int> outcomes = PlayOneMatch(2, false);
  fmt::print("players who hold exactly what the rules give (won, lost, drawn) | {}, {}, {} | 1, 1, 0 or 0, 0, 2\n",
             outcomes.count(kWon), outcomes.count(kLost), outcomes.count(kDrawn));
  return outcomes == std::multiset<int>{kWon, kLost} || outcomes == std::multiset<int>{kDrawn, kDrawn} ? 0 : 1;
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
  if (count == 2 && words[0] == "--pair") return tovake::RunPair();
  if (count == 2 && words[0] == "--draw") return tovake::RunDraw();
  const char* database = std::getenv("TOVAKE_TEST_POSTGRES");
  if (database) return tovake::RunFleet(database);
  std::fputs("Run it with bench/fleet\n", stderr);
  return 2;
}
