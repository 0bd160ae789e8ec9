// Plays seeded matches with mixed heroes, in each mode in turn, and prints how fair and how long they were.
#include <cstdio>
#include <map>

#include "combat/entities/ai/ai_controller.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/movement.h"
#include "combat/entities/heroes/player_controller.h"
#include "match/round/player_round_data.h"
#include "platform/text/strings.h"
#include "rig/match_rig.h"

namespace tovake {
namespace {

constexpr const char* kUsage = "usage: tovake-balance [MATCHES [FIRST_SEED]]\n";
constexpr int kDefaultMatches = 200;
constexpr double kLongestWait = 90;
constexpr double kLongestRound = 900;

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
  int seatsThatPlayedTheGoal = 0;  // picked up a gem, or stood in a zone for a while
};

struct Tally {
  std::map<GameCharacterId, Record> heroes;
  std::map<GameModeType, ModeRecord> modes;
  Record firstSide;
  int draws = 0;
  int stuck = 0;
  int failures = 0;
};

std::shared_ptr<Application> MakeQuietApp(ApplicationSettings settings, const std::string& name) {
  auto app = std::make_shared<Application>(std::move(settings));
  app->log.sink = [name](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) Log::WriteToStandardError(level, fmt::format("[{}] {}", name, line));
  };
  return app;
}

constexpr float kZoneSeconds = 10;

// Whether a seat went for what wins the mode: picked up a gem, or stood in a zone for a while.
bool PlayedTheGoal(GameModeType mode, const PlayerController& player, int mostGems) {
  switch (mode) {
    case GameModeType::GemGrab_3v3: return mostGems > 0;
    case GameModeType::ZoneCapture_3v3: return player.roundData->TotalTimeInZone >= kZoneSeconds;
    default: return false;
  }
}

void CountResult(const RigPeer& server, GameModeType mode, double seconds, const std::map<int, int>& mostGems,
                 Tally& tally) {
  const int first = server.Score(kTeamA);
  const int second = server.Score(kTeamB);
  const double firstWins = first == second ? 0.5 : first > second;
  ++tally.firstSide.matches;
  tally.firstSide.wins += firstWins;
  tally.draws += first == second;

  ModeRecord& played = tally.modes[mode];
  played.seconds.push_back(seconds);
  ++played.firstSide.matches;
  played.firstSide.wins += firstWins;
  played.scoreless += first == 0 && second == 0;
  played.loserShare += static_cast<double>(std::min(first, second)) / std::max({first, second, 1});

  for (const PlayerController* player : server.Gameplay()->GetAllPlayerData()) {
    Record& hero = tally.heroes[static_cast<GameCharacterId>(player->characterIndex)];
    ++hero.matches;
    hero.wins += player->teamId == kTeamA ? firstWins : 1 - firstWins;
    hero.kills += player->roundData->KillCount;
    hero.deaths += player->roundData->DeathCount;
    ++played.seats;
    const auto gems = mostGems.find(player->playerIndex);
    played.seatsThatPlayedTheGoal += PlayedTheGoal(mode, *player, gems == mostGems.end() ? 0 : gems->second);
  }
}

void Play(int seed, Tally& tally) {
  const GameModeType mode = kOnlineGameModes[static_cast<size_t>(seed) % std::size(kOnlineGameModes)];
  MatchRig rig({.mode = mode, .seed = static_cast<uint64_t>(seed)}, MakeQuietApp);
  rig.Matchmake();
  const RigPeer& server = rig.Server();
  const bool started = rig.RunUntil([&] { return rig.IsRoundRunning(); }, kLongestWait);
  // A client's own autoplay knows nothing of gems and zones, which would tilt its side. The host plays its seat.
  if (started) server.In([&] { server.Seat(1)->aiController->SetBotAiActivation(true); });
  const double start = server.app->clock.preciseTime;

  std::map<int, StuckWatch> watches;
  std::map<int, int> mostGems;
  const auto watchUntilFinished = [&] {
    for (const PlayerController* player : server.Gameplay()->GetAllPlayerData()) {
      int& gems = mostGems[player->playerIndex];
      gems = std::max<int>(gems, player->GemCount);
      StuckWatch& watch = watches[player->playerIndex];
      if (!watch.IsStuck(*player->gameCharacter)) continue;
      ++tally.stuck;
      fmt::print(stderr, "seed {}: seat {} is stuck at x {:.1f}, z {:.1f}\n", seed, player->playerIndex, watch.place.x,
                 watch.place.z);
    }
    return rig.IsGameFinished();
  };
  if (started && rig.RunUntil(watchUntilFinished, kLongestRound)) {
    return CountResult(server, mode, server.app->clock.preciseTime - start, mostGems, tally);
  }
  ++tally.failures;
  fmt::print(stderr, "seed {}: the match did not finish\n", seed);
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values.empty() ? 0 : values[values.size() / 2];
}

void Print(const Tally& tally) {
  const int matches = std::max(tally.firstSide.matches, 1);
  for (const auto& [id, hero] : tally.heroes) {
    fmt::print("wins of {}'s team | {:.1f}% of {} ({} kills, {} deaths) | 35% to 65%\n", EnumName(id),
               hero.WinPercent(), hero.matches, hero.kills, hero.deaths);
  }
  fmt::print("wins of the first side | {:.1f}% of {} | 42% to 58%\n", tally.firstSide.WinPercent(), matches);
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
    }
  }
  fmt::print("bots stuck for 5 s | {} | 0\n", tally.stuck);
}

}  // namespace
}  // namespace tovake

int main(int count, char** arguments) {
  using namespace tovake;
  const int matches = count > 1 ? ParseInt(arguments[1]).value_or(0) : kDefaultMatches;
  const int firstSeed = count > 2 ? ParseInt(arguments[2]).value_or(-1) : 1;
  if (count > 3 || matches < 1 || firstSeed < 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Tally tally;
  for (int i = 0; i < matches; ++i) Play(firstSeed + i, tally);
  Print(tally);
  return tally.failures > 0;
}
