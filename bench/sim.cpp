// Plays one whole match in one process, and prints how it went as JSON.
#include <cstdio>
#include <list>
#include <map>

#include "combat/entities/damage/damaging_controller.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "match/round/player_round_data.h"
#include "platform/net/network_transform.h"
#include "platform/text/strings.h"
#include "rig/match_rig.h"

namespace tovake {
namespace {

// Options become a MatchSetup, Play runs the match to its end on a MatchRig, and one line of JSON
// goes to standard output. Corrections listens to the peers and samples them throughout the round,
// while two Meters readings bracket it to give time, processor and traffic figures. The exit code
// is 0 only if the round finished, the peers agree and no errors were logged.
constexpr const char* kUsage =
    "usage: tovake-sim --mode deathmatch|gem-grab|zone-capture --clients 1..6 --seed N\n"
    "                  [--heroes 6,0,2,7,5,9] [--rtt MS] [--jitter MS] [--loss PERCENT]\n";

constexpr double kLongestWait = 90;
constexpr double kLongestRound = 900;
constexpr double kSettlingTime = 3;

// The position in kNames indexes kOnlineGameModes, so both must keep the same order: "gem-grab" is
// found at 1 and takes entry 1. An unknown name leaves mode untouched.
bool ReadMode(std::string_view name, GameModeType& mode) {
  constexpr std::string_view kNames[] = {"deathmatch", "gem-grab", "zone-capture"};
  const auto found = std::ranges::find(kNames, name);
  if (found != std::end(kNames)) mode = kOnlineGameModes[found - kNames];
  return found != std::end(kNames);
}

// Text that is no number becomes -1, which isHero then refuses, so "6,x" fails as a whole. Values
// are appended, so a repeated --heroes adds to the earlier list and the limit of six counts them
// together.
bool ReadHeroes(std::string_view list, std::vector<int>& heroes) {
  for (const std::string& text : Split(list, ',')) heroes.push_back(ParseInt(text).value_or(-1));
  const auto isHero = [](int index) { return index >= 0 && index < CharacterLibrary::CharacterCount; };
  return heroes.size() <= 6 && std::ranges::all_of(heroes, isHero);
}

bool ReadOption(std::string_view name, std::string_view text, MatchSetup& setup) {
  // The limit applies after scaling: --rtt 80 is stored as 0.08, and --loss 100 gives 1, the
  // highest accepted. Unreadable text turns into a negative amount and is refused.
  const auto readAmount = [&](double& amount, double unit, double limit) {
    amount = ParseDouble(text).value_or(-1) * unit;
    return amount >= 0 && amount <= limit;
  };
  if (name == "--mode") return ReadMode(text, setup.mode);
  if (name == "--heroes") return ReadHeroes(text, setup.heroes);
  if (name == "--rtt") return readAmount(setup.link.roundTrip, 0.001, 10);
  if (name == "--jitter") return readAmount(setup.link.jitter, 0.001, 10);
  if (name == "--loss") return readAmount(setup.link.loss, 0.01, 1);
  if (name == "--clients") {
    setup.clients = ParseInt(text).value_or(0);
    return setup.clients >= 1 && setup.clients <= 6;
  }
  // Unknown option names end up here too; they may overwrite the seed, but the false result makes
  // ReadOptions discard the whole setup. A negative seed wraps to a large unsigned value.
  const std::optional<int64_t> seed = ParseInt64(text);
  setup.seed = static_cast<uint64_t>(seed.value_or(0));
  return name == "--seed" && seed;
}

std::optional<MatchSetup> ReadOptions(std::span<char*> arguments) {
  MatchSetup setup{.autoplay = true};
  // Options come as name and value pairs, so an odd count means that one lacks its partner; the
  // check also keeps arguments[i + 1] in range.
  if (arguments.size() % 2 != 0) return std::nullopt;
  for (size_t i = 0; i < arguments.size(); i += 2) {
    if (!ReadOption(arguments[i], arguments[i + 1], setup)) return std::nullopt;
  }
  return setup;
}

std::shared_ptr<Application> MakeApp(ApplicationSettings settings, const std::string& name) {
  auto app = std::make_shared<Application>(std::move(settings));
  // The sink keeps its own copy of the name because it outlives this call. Log lines go to
  // standard error, leaving standard output to the JSON.
  app->log.sink = [name](LogLevel level, std::string_view line) {
    Log::WriteToStandardError(level, fmt::format("[{}] {}", name, line));
  };
  return app;
}

// The scores and statistics as one peer has them.
std::string Standings(const RigPeer& peer) {
  // The result is a piece of a JSON object without outer braces, which Play sets among its other
  // fields. Play also compares these texts between peers, so the order of players counts as well
  // as the numbers. Without gameplay the list is empty.
  std::vector<std::string> players;
  for (const PlayerController* player :
       peer.Gameplay() ? peer.Gameplay()->GetAllPlayerData() : std::vector<PlayerController*>()) {
    const PlayerRoundDataNetworked& data = *player->roundData;
    players.push_back(fmt::format(R"({{"hero": {}, "team": {}, "kills": {}, "deaths": {}, "damage": {}}})",
                                  player->characterIndex, player->teamId, data.KillCount, data.DeathCount,
                                  data.TotalDamageDealt));
  }
  return fmt::format(R"("scores": [{}, {}], "players": [{}])", peer.Score(1), peer.Score(2), Join(players, ", "));
}

uint64_t HashOf(std::string_view text) {
  uint64_t hash = 0xCBF29CE484222325;
  // This is 64-bit FNV-1a, which gives the same value on every platform. The cast matters where
  // char is signed: a negative one would otherwise spread ones through the upper bits.
  for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3;
  return hash;
}

// Takes in where everybody stands as well, which the smallest difference during the match would change.
uint64_t StateHash(const RigPeer& server) {
  std::string state = Standings(server);
  for (const NetworkObject* object : server.In(FindObjectsOfType<NetworkObject>)) {
    const Vec3 position = object->GetTransform().Position();
    state += fmt::format(" {} {} {} {}", object->Id(), position.x, position.y, position.z);
  }
  return HashOf(state);
}

// Running totals; the round's share is the difference between two readings.
struct Meters {
  explicit Meters(MatchRig& rig)
      : seconds(rig.Server().app->clock.preciseUnscaledTime),
        cpu(rig.Server().cpuSeconds),
        frames(rig.Server().app->clock.frameCount) {
    for (const auto& [name, host] : rig.directory.hosts) traffic = rig.network->TrafficOf(host.port);
  }

  double seconds;
  double cpu;
  int64_t frames;
  SimulatedNetwork::Traffic traffic;
};

// Takes a copy, so sorting leaves the caller's samples in order. The index is rounded down: of 200
// values, 0.99 * 199 = 197.01 picks index 197. No samples give 0, which reads the same as no jumps
// at all.
float Percentile(std::vector<float> values, double share) {
  std::ranges::sort(values);
  return values.empty() ? 0 : values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// What a player sees jump: each frame, how far each living hero is drawn off the path that it was on, on every client,
// the client's own hero and the others apart. Beside it, the corrections of the simulated own heroes, which the
// drawing hides, by cause. Only the host decides a hit, and what it does to a hero (a push, a stun, a slow) the hero's
// client learns with the state that follows: a correction that comes with a hit is told by the ability that hit, apart
// from those of the client's own guesses, which are told by its hero.
class Corrections {
 public:
  void Watch(MatchRig& rig) {
    for (const RigPeer* client : rig.clients) {
      NetworkRunner* runner = client->Runner();
      const PlayerController* local = client->LocalSeat();
      // The host's copy of the same seat, matched by player index, because hits are recorded where
      // they are decided.
      const PlayerController* hosts = local ? rig.Server().Seat(local->playerIndex) : nullptr;
      if (!runner) continue;
      // The handlers below keep a reference to this entry, so it must never move; a std::list
      // holds its elements in place as more are added.
      Watched& watched = this->watched.emplace_back(Watched{.hero = local ? local->characterIndex : -1});
      if (hosts && hosts->gameCharacter) {
        rig.Server().In([&] {
          hosts->gameCharacter->damagingController->HitTakenEvent.Subscribe(
              Owner::WholeRun(), [&watched, &server = rig.Server()](const DamageProfileInfo& hit) {
                watched.hits.push_back({server.Runner()->Tick(), hit.abilityId});
              });
        });
      }
      runner->CorrectionEvent.Subscribe(runner, [this, &watched](float distance, int tick) {
        std::string cause = fmt::format("own guess of hero {}", watched.hero);
        // With stateTick 100 and a correction for tick 105, a hit at 103 is the cause, while one
        // at 107 waits for a later state. Of several hits in the window, the last recorded wins.
        for (const Hit& hit : watched.hits) {
          if (hit.tick > watched.stateTick && hit.tick <= tick) cause = "hit by " + hit.abilityId;
        }
        std::erase_if(watched.hits, [&](const Hit& hit) { return hit.tick <= tick; });
        watched.stateTick = tick;
        // Every correction counts towards the percentiles, but only those above kVisible are
        // listed by cause. The split into afterHits and ownGuesses reads the first letters of the
        // cause, so its wording must keep them apart.
        simulated.push_back(distance);
        (cause.starts_with("hit") ? afterHits : ownGuesses).push_back(distance);
        if (distance > kVisible) byCause[cause].push_back(distance);
      });
    }
  }

  // After each frame.
  void Sample(const MatchRig& rig) {
    for (const RigPeer* client : rig.clients) {
      const GameplayManager* gameplay = client->Gameplay();
      const PlayerController* local = client->LocalSeat();
      if (!gameplay || !local) continue;
      client->In([&] {
        for (const PlayerController* player : gameplay->GetAllPlayerData()) {
          const GameCharacter* hero = player->gameCharacter.Get();
          const auto* transform = hero ? hero->GetComponent<NetworkTransform>() : nullptr;
          // Dead heroes and those without a transform add no sample, so they don't dilute the
          // percentiles with meaningless values.
          if (!transform || !player->IsAlive()) continue;
          (player == local ? ownDrawn : othersDrawn).push_back(transform->DrawnJump());
        }
      });
    }
  }

  std::string Figures() const {
    // The overall percentile needs the pooled samples; it can't be worked out from the two
    // separate ones.
    std::vector<float> drawn = ownDrawn;
    drawn.insert(drawn.end(), othersDrawn.begin(), othersDrawn.end());
    std::vector<std::string> causes;
    for (const auto& [cause, distances] : byCause) {
      // Each cause gives its count and its largest distance. A list exists only once something was
      // pushed to it, so max never meets an empty range.
      causes.push_back(fmt::format(R"("{}": [{}, {:.3f}])", cause, distances.size(), std::ranges::max(distances)));
    }
    return fmt::format(
        R"("correction_p99": {:.4f}, "correction_p99_own_hero": {:.4f}, )"
        R"("correction_p99_other_heroes": {:.4f}, "simulated_correction_p99": {:.4f}, )"
        R"("simulated_correction_p99_after_hits": {:.4f}, "simulated_correction_p99_own_guesses": {:.4f}, )"
        R"("simulated_corrections_over_{}": {{{}}})",
        Percentile(drawn, 0.99), Percentile(ownDrawn, 0.99), Percentile(othersDrawn, 0.99), Percentile(simulated, 0.99),
        Percentile(afterHits, 0.99), Percentile(ownGuesses, 0.99), kVisible, Join(causes, ", "));
  }

 private:
  // Also part of a key in the JSON, "simulated_corrections_over_0.02", so changing it renames that
  // field for whoever reads the output.
  static constexpr float kVisible = 0.02f;

  struct Hit {
    int tick;
    std::string abilityId;
  };

  struct Watched {
    int hero = 0;
    int stateTick = 0;      // of the state before
    std::vector<Hit> hits;  // since then
  };

  std::list<Watched> watched;
  std::vector<float> ownDrawn;     // a frame's jump of a client's own hero
  std::vector<float> othersDrawn;  // and of the others on that client
  std::vector<float> simulated;
  std::vector<float> afterHits;
  std::vector<float> ownGuesses;
  std::map<std::string, std::vector<float>> byCause;  // how many, and the worst
};

int Play(const MatchSetup& setup) {
  // Declared before the rig so that it is destroyed after it: the handlers that Watch subscribes
  // point into this object.
  Corrections corrections;
  MatchRig rig(setup, MakeApp);
  rig.Matchmake();
  // A match that doesn't start in time still runs through to the printout, with finished false and
  // exit code 1.
  const bool started = rig.RunUntil([&] { return rig.IsRoundRunning(); }, kLongestWait);

  corrections.Watch(rig);
  // Read after matchmaking, so that its time and traffic stay out of the round's figures.
  const Meters before(rig);
  rig.measuresHost = true;
  const bool finished = started && rig.RunUntil(
                                       [&] {
                                         // Sampling rides on the end condition, so it happens each
                                         // time RunUntil evaluates it.
                                         corrections.Sample(rig);
                                         return rig.IsGameFinished();
                                       },
                                       kLongestRound);
  rig.measuresHost = false;
  // Read before the settling time, which would otherwise lower the rates per second.
  const Meters after(rig);

  // Poison and burning ground outlast the round, and the last of their damage needs its time to reach the clients.
  const RigPeer& server = rig.Server();
  const auto agrees = [&](const RigPeer* client) { return Standings(*client) == Standings(server); };
  // The full wait comes first because peers may agree for a moment while damage is still to come;
  // only then do the clients get up to kSettlingTime more to match the host.
  rig.RunFor(kSettlingTime);
  const bool agree = rig.RunUntil([&] { return std::ranges::all_of(rig.clients, agrees); }, kSettlingTime);
  const std::string standings = Standings(server);
  int errors = 0;
  for (const RigPeer& peer : rig.peers) errors += peer.app->log.errorCount;
  const int lead = server.Score(1) - server.Score(2);
  const double seconds = after.seconds - before.seconds;
  // A round that never ran may have lasted no time at all; 0 then stands in for a division by
  // zero, which would not print as valid JSON.
  const auto perSecond = [&](double amount) { return seconds > 0 ? amount / seconds : 0; };
  // An average over clients: 600000 bytes in 60 seconds with 2 clients give 5000. ReadOption
  // guarantees at least one client.
  const auto perClient = [&](uint64_t bytes) { return perSecond(static_cast<double>(bytes)) / setup.clients; };

  fmt::print(R"({{"finished": {}, "seconds": {:.2f}, "winner": {}, {}, "errors": {}, "peers_agree": {}, )"
             R"("state_hash": "{:016x}", "server_ms_per_second": {:.3f}, "down_bytes_per_second": {:.0f}, )"
             R"("up_bytes_per_second": {:.0f}, {}, "host_frames": {}}})"
             "\n",
             finished, seconds,
             lead == 0  ? -1
             : lead > 0 ? 1
                        : 2,
             standings, errors, agree, StateHash(server), perSecond(after.cpu - before.cpu) * 1000,
             perClient(after.traffic.sent - before.traffic.sent),
             perClient(after.traffic.addressed - before.traffic.addressed), corrections.Figures(),
             after.frames - before.frames);
  // Scripts can tell a failed match, 1, from bad arguments, for which main returns 2.
  return finished && agree && errors == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tovake

int main(int count, char** arguments) {
  if (const auto setup = tovake::ReadOptions({arguments + 1, arguments + count})) return tovake::Play(*setup);
  std::fputs(tovake::kUsage, stderr);
  return 2;
}
