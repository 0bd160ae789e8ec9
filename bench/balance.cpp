// Plays seeded matches with mixed heroes, in each mode in turn, and prints how fair and how long they were. The matches
// are shared among worker processes, and the figures are summed in the order of the seeds, so that they do not depend
// on the number of workers.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

#include "combat/entities/ai/ai_controller.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/movement.h"
#include "combat/entities/heroes/player_controller.h"
#include "match/modes/capturable_zone.h"
#include "match/round/player_round_data.h"
#include "platform/text/strings.h"
#include "rig/match_rig.h"

namespace tovake {
namespace {

constexpr const char* kUsage = "usage: tovake-balance [MATCHES [FIRST_SEED [WORKERS]]]\n";
// Fewer matches leave a hero's win rate too noisy to tell a few points apart: each hero plays about 290 seats of 480.
constexpr int kDefaultMatches = 480;
constexpr int kMostWorkers = 8;
constexpr double kLongestWait = 90;
constexpr double kLongestRound = 900;
constexpr size_t kSeats = 6;
constexpr float kZoneSeconds = 10;
// A hero that dies this soon after coming back had no fair start.
constexpr double kFairStartSeconds = 5;
// Measured from the middle of a team's spawn points, which lie 3 apart: an enemy within the first stands on the spawn,
// and a hero who dies within the second has not yet left its own.
constexpr float kSpawnRadius = 4;
constexpr float kNearSpawn = 7;

// Notices a hero that keeps trying to walk for five seconds and gets nowhere.
class StuckWatch {
 public:
  // Call it once a tick.
  bool IsStuck(const GameCharacter& hero) {
    constexpr int kPatience = 5 * kTickRate;
    const Vec3 position = hero.GetTransform().Position();
    if (!hero.IsAlive() || Distance(position, place) > 0.5f || ticks == kPatience) *this = {position};
    ++ticks;
    walkingTicks += hero.movementController->CurrentMovement.Get() != Vec2();
    return ticks == kPatience && walkingTicks > kPatience * 9 / 10;
  }

  Vec3 place;
  int ticks = 0;
  int walkingTicks = 0;
};

// What one match leaves behind. A worker writes it to the parent as it stands, so it holds plain values only.
struct MatchResult {
  struct Seat {
    int hero = 0;
    int team = 0;
    int kills = 0;
    int deaths = 0;
    bool playedTheGoal = false;  // picked up a gem, or stood in a zone for a while
  };

  int seed = 0;
  GameModeType mode = GameModeType::None;
  bool isFinished = false;
  double seconds = 0;
  std::array<int, 2> scores{};  // of teams A and B
  int stuck = 0;
  std::array<Seat, kSeats> seats{};
  int seatCount = 0;
  int revivals = 0;               // the first spawn included
  int diedSoonAfterReviving = 0;  // and near the spawn
  // By the team whose spawn it is: seconds into the round at which an enemy first stood on it; -1 for never.
  std::array<double, 2> firstCampSeconds{-1, -1};
  std::array<int, 2> ticksHoldingAZone{};
  int ticks = 0;
};

std::shared_ptr<Application> MakeQuietApp(ApplicationSettings settings, const std::string& name) {
  auto app = std::make_shared<Application>(std::move(settings));
  app->log.sink = [name](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) Log::WriteToStandardError(level, fmt::format("[{}] {}", name, line));
  };
  return app;
}

bool PlayedTheGoal(GameModeType mode, const PlayerController& player, int mostGems) {
  switch (mode) {
    case GameModeType::GemGrab_3v3: return mostGems > 0;
    case GameModeType::ZoneCapture_3v3: return player.roundData->TotalTimeInZone >= kZoneSeconds;
    default: return false;
  }
}

// Follows each seat's deaths and revivals, and the enemies that stand on a team's spawn.
class FairStartWatch {
 public:
  // Call it once a tick.
  void Watch(const GameplayManager& match, double roundSeconds, MatchResult& result) {
    std::array<Vec3, 2> spawnMiddle{};
    std::array<int, 2> spawnPoints{};
    const std::vector<PlayerController*> players = match.GetAllPlayerData();
    for (const PlayerController* player : players) {
      const int side = player->teamId - kTeamA;
      if (side < 0 || side > 1) continue;
      spawnMiddle[side] += player->gameCharacter->spawnPosition.Get();
      ++spawnPoints[side];
    }
    const auto spawnOf = [&](int side) { return spawnMiddle[side] / static_cast<float>(spawnPoints[side]); };
    for (const PlayerController* player : players) {
      const int side = player->teamId == kTeamA ? 0 : 1;
      if (spawnPoints[side] == 0 || spawnPoints[1 - side] == 0) continue;
      const GameCharacter& hero = *player->gameCharacter;
      const Vec3 position = hero.GetTransform().Position();
      Seat& seat = seats[player->playerIndex];
      if (hero.IsAlive() && !seat.wasAlive) {
        ++result.revivals;
        seat.revivedAt = roundSeconds;
      } else if (!hero.IsAlive() && seat.wasAlive) {
        result.diedSoonAfterReviving +=
            roundSeconds - seat.revivedAt < kFairStartSeconds && Distance(position, spawnOf(side)) < kNearSpawn;
      }
      seat.wasAlive = hero.IsAlive();

      const int otherSide = 1 - side;
      if (hero.IsAlive() && result.firstCampSeconds[otherSide] < 0 &&
          Distance(position, spawnOf(otherSide)) < kSpawnRadius) {
        result.firstCampSeconds[otherSide] = roundSeconds;
      }
    }
  }

 private:
  struct Seat {
    bool wasAlive = false;
    double revivedAt = 0;
  };
  std::map<int, Seat> seats;
};

void CountGoals(const GameplayManager& match, MatchResult& result) {
  ++result.ticks;
  for (const int team : {kTeamA, kTeamB}) {
    result.ticksHoldingAZone[team - kTeamA] += std::ranges::any_of(
        match.zones, [&](const Ref<CapturableZone>& zone) { return zone && zone->CapturedTeamId == team; });
  }
}

MatchResult Play(int seed) {
  MatchResult result{.seed = seed, .mode = kOnlineGameModes[static_cast<size_t>(seed) % std::size(kOnlineGameModes)]};
  MatchRig rig({.mode = result.mode, .seed = static_cast<uint64_t>(seed)}, MakeQuietApp);
  rig.Matchmake();
  const RigPeer& server = rig.Server();
  if (!rig.RunUntil([&] { return rig.IsRoundRunning(); }, kLongestWait)) return result;
  // A client's own autoplay knows nothing of gems and zones, which would tilt its side. The host plays its seat.
  server.In([&] { server.Seat(1)->aiController->SetBotAiActivation(true); });
  const double start = server.app->clock.preciseTime;

  std::map<int, StuckWatch> stuckWatches;
  FairStartWatch fairStartWatch;
  std::map<int, int> mostGems;
  const auto watchUntilFinished = [&] {
    const GameplayManager& match = *server.Gameplay();
    fairStartWatch.Watch(match, server.app->clock.preciseTime - start, result);
    CountGoals(match, result);
    for (const PlayerController* player : match.GetAllPlayerData()) {
      int& gems = mostGems[player->playerIndex];
      gems = std::max<int>(gems, player->GemCount);
      StuckWatch& watch = stuckWatches[player->playerIndex];
      if (!watch.IsStuck(*player->gameCharacter)) continue;
      ++result.stuck;
      fmt::print(stderr, "seed {}: seat {} is stuck at x {:.1f}, z {:.1f}\n", seed, player->playerIndex, watch.place.x,
                 watch.place.z);
    }
    return rig.IsGameFinished();
  };
  if (!rig.RunUntil(watchUntilFinished, kLongestRound)) return result;

  result.isFinished = true;
  result.seconds = server.app->clock.preciseTime - start;
  result.scores = {server.Score(kTeamA), server.Score(kTeamB)};
  for (const PlayerController* player : server.Gameplay()->GetAllPlayerData()) {
    if (result.seatCount == std::ssize(result.seats)) break;
    const auto gems = mostGems.find(player->playerIndex);
    result.seats[static_cast<size_t>(result.seatCount++)] = {
        .hero = player->characterIndex,
        .team = player->teamId,
        .kills = player->roundData->KillCount,
        .deaths = player->roundData->DeathCount,
        .playedTheGoal = PlayedTheGoal(result.mode, *player, gems == mostGems.end() ? 0 : gems->second)};
  }
  return result;
}

bool WriteAll(int file, const void* data, size_t size) {
  for (const char* at = static_cast<const char*>(data); size > 0;) {
    const ssize_t written = write(file, at, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Worker k plays the matches k, k + workers, k + 2 workers and so on. A worker that fails loses only its own matches,
// which then count as matches that did not finish.
std::vector<MatchResult> PlayAll(int matches, int firstSeed, int workers) {
  std::vector<MatchResult> results;
  if (workers == 1) {
    for (int i = 0; i < matches; ++i) results.push_back(Play(firstSeed + i));
    return results;
  }
  std::fflush(nullptr);
  std::vector<pid_t> children;
  std::vector<pollfd> pipes;
  for (int worker = 0; worker < workers; ++worker) {
    int ends[2];
    if (pipe(ends) != 0) break;
    const pid_t child = fork();
    if (child == 0) {
      close(ends[0]);
      for (int i = worker; i < matches; i += workers) {
        const MatchResult result = Play(firstSeed + i);
        if (!WriteAll(ends[1], &result, sizeof result)) _exit(1);
      }
      _exit(0);
    }
    close(ends[1]);
    if (child < 0) {
      close(ends[0]);
      break;
    }
    children.push_back(child);
    pipes.push_back({.fd = ends[0], .events = POLLIN});
  }

  std::vector<std::vector<char>> received(pipes.size());
  for (size_t open = pipes.size(); open > 0;) {
    if (poll(pipes.data(), pipes.size(), -1) < 0 && errno != EINTR) break;
    for (size_t i = 0; i < pipes.size(); ++i) {
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t size = read(pipes[i].fd, buffer, sizeof buffer);
      if (size < 0 && errno == EINTR) continue;
      if (size > 0) {
        received[i].insert(received[i].end(), buffer, buffer + size);
        continue;
      }
      close(pipes[i].fd);
      pipes[i].fd = -1;
      --open;
    }
  }
  for (const pid_t child : children) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fmt::print(stderr, "a worker of the balance run failed\n");
  }

  for (const std::vector<char>& bytes : received) {
    for (size_t at = 0; at + sizeof(MatchResult) <= bytes.size(); at += sizeof(MatchResult)) {
      MatchResult& result = results.emplace_back();
      std::memcpy(&result, bytes.data() + at, sizeof result);
    }
  }
  // Matches that a failed worker never reported.
  for (int i = 0; i < matches; ++i) {
    const int seed = firstSeed + i;
    if (std::ranges::none_of(results, [&](const MatchResult& result) { return result.seed == seed; })) {
      results.push_back({.seed = seed});
    }
  }
  std::ranges::sort(results, {}, &MatchResult::seed);
  return results;
}

struct Record {
  double WinPercent() const { return 100 * wins / std::max(matches, 1); }

  int matches = 0;
  double wins = 0;  // a draw is half of one
  int kills = 0;
  int deaths = 0;
};

struct ModeRecord {
  std::vector<double> seconds;
  Record firstSide;
  int scoreless = 0;
  double loserShare = 0;  // of the winner's score, summed
  int seats = 0;
  int seatsThatPlayedTheGoal = 0;
  std::array<int64_t, 2> ticksHoldingAZone{};  // by team
  int64_t ticks = 0;
};

struct Tally {
  void Count(const MatchResult& result) {
    stuck += result.stuck;
    if (!result.isFinished) {
      ++failures;
      return fmt::print(stderr, "seed {}: the match did not finish\n", result.seed);
    }
    const auto [first, second] = result.scores;
    const double firstWins = first == second ? 0.5 : first > second;
    ++firstSide.matches;
    firstSide.wins += firstWins;
    draws += first == second;
    revivals += result.revivals;
    diedSoonAfterReviving += result.diedSoonAfterReviving;
    for (const double seconds : result.firstCampSeconds) firstCampSeconds.push_back(seconds < 0 ? 1e9 : seconds);

    ModeRecord& played = modes[result.mode];
    played.seconds.push_back(result.seconds);
    ++played.firstSide.matches;
    played.firstSide.wins += firstWins;
    played.scoreless += first == 0 && second == 0;
    played.loserShare += static_cast<double>(std::min(first, second)) / std::max({first, second, 1});
    for (size_t side = 0; side < 2; ++side) played.ticksHoldingAZone[side] += result.ticksHoldingAZone[side];
    played.ticks += result.ticks;

    for (int i = 0; i < result.seatCount; ++i) {
      const MatchResult::Seat& seat = result.seats[static_cast<size_t>(i)];
      Record& hero = heroes[static_cast<GameCharacterId>(seat.hero)];
      ++hero.matches;
      hero.wins += seat.team == kTeamA ? firstWins : 1 - firstWins;
      hero.kills += seat.kills;
      hero.deaths += seat.deaths;
      ++played.seats;
      played.seatsThatPlayedTheGoal += seat.playedTheGoal;
    }
  }

  std::map<GameCharacterId, Record> heroes;
  std::map<GameModeType, ModeRecord> modes;
  Record firstSide;
  int draws = 0;
  int stuck = 0;
  int failures = 0;
  int revivals = 0;
  int diedSoonAfterReviving = 0;
  std::vector<double> firstCampSeconds;  // by match and team; "never" is very late
};

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values.empty() ? 0 : values[values.size() / 2];
}

void Print(const Tally& tally) {
  const int matches = std::max(tally.firstSide.matches, 1);
  double lowest = 100;
  double highest = 0;
  for (const auto& [id, hero] : tally.heroes) {
    fmt::print("wins of {}'s team | {:.1f}% of {} ({} kills, {} deaths) | 42% to 58%\n", EnumName(id),
               hero.WinPercent(), hero.matches, hero.kills, hero.deaths);
    lowest = std::min(lowest, hero.WinPercent());
    highest = std::max(highest, hero.WinPercent());
  }
  fmt::print("lowest and highest hero's team win rate | {:.1f}% and {:.1f}% | 42% to 58%\n", lowest, highest);
  fmt::print("wins of the first side | {:.1f}% of {} | 45% to 55%\n", tally.firstSide.WinPercent(), matches);
  fmt::print("draws | {:.1f}% | under 15%\n", 100.0 * tally.draws / matches);
  for (const auto& [mode, played] : tally.modes) {
    fmt::print("median round of {} | {:.0f} s (the loser reaches {:.0f}% of the winner's score) | 90 to 180 s\n",
               EnumName(mode), Median(played.seconds),
               100 * played.loserShare / static_cast<double>(played.seconds.size()));
    fmt::print("wins of the first side in {} | {:.1f}% | about half\n", EnumName(mode), played.firstSide.WinPercent());
    fmt::print("rounds of {} in which no bot scored | {} | 0\n", EnumName(mode), played.scoreless);
    if (mode == GameModeType::GemGrab_3v3) {
      fmt::print("bots that picked up a gem in {} | {:.0f}% | most\n", EnumName(mode),
                 100.0 * played.seatsThatPlayedTheGoal / std::max(played.seats, 1));
    } else if (mode == GameModeType::ZoneCapture_3v3) {
      fmt::print("bots that stood in a zone for {:.0f} s in {} | {:.0f}% | most\n", kZoneSeconds, EnumName(mode),
                 100.0 * played.seatsThatPlayedTheGoal / std::max(played.seats, 1));
      const double ticks = static_cast<double>(std::max<int64_t>(played.ticks, 1));
      fmt::print("time in which each side held a zone in {} | {:.0f}% and {:.0f}% | about equal\n", EnumName(mode),
                 100.0 * static_cast<double>(played.ticksHoldingAZone[0]) / ticks,
                 100.0 * static_cast<double>(played.ticksHoldingAZone[1]) / ticks);
    }
  }
  fmt::print("revived heroes that died within {:.0f} s, near their spawn | {:.1f}% of {} | under 2%\n",
             kFairStartSeconds, 100.0 * tally.diedSoonAfterReviving / std::max(tally.revivals, 1), tally.revivals);
  const double camp = Median(tally.firstCampSeconds);
  fmt::print("median time before an enemy stands on a team's spawn | {} | over 30 s\n",
             camp > kLongestRound ? "never" : fmt::format("{:.0f} s", camp));
  fmt::print("bots stuck for 5 s | {} | 0\n", tally.stuck);
}

}  // namespace
}  // namespace tovake

int main(int count, char** arguments) {
  using namespace tovake;
  const int matches = count > 1 ? ParseInt(arguments[1]).value_or(0) : kDefaultMatches;
  const int firstSeed = count > 2 ? ParseInt(arguments[2]).value_or(-1) : 1;
  const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
  const int workers = count > 3 ? ParseInt(arguments[3]).value_or(0) : std::min(cores, kMostWorkers);
  if (count > 4 || matches < 1 || firstSeed < 0 || workers < 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Tally tally;
  for (const MatchResult& result : PlayAll(matches, firstSeed, std::min(workers, matches))) tally.Count(result);
  Print(tally);
  return tally.failures > 0;
}
