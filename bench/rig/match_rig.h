#pragma once

#include <list>

#include "match/modes/game_mode.h"
#include "platform/net/link/simulated_directory.h"
#include "platform/net/link/simulated_network.h"
#include "platform/net/network_runner.h"

namespace tovake {

class GameplayManager;
class NetworkingManager;
class PlayerController;

struct MatchSetup {
  GameModeType mode = GameModeType::Deathmatch_3v3;
  int clients = 1;          // they take seats 1, 4, 2, 5, 3 and 6, in that order, unless the link reorders them
  std::vector<int> heroes;  // by seat; the seed draws those that are missing
  uint64_t seed = 1;
  LinkConditions link;
  bool autoplay = false;  // the clients' heroes play by themselves
  bool botsPlay = true;
  bool signIn = true;    // to a service that agrees to everything and keeps nothing; turn it off to provide a real one
  bool overUdp = false;  // real datagrams on loopback, still on the virtual clock, in place of the simulated network
};

// One of the programs in a rig.
struct RigPeer {
  // Runs `function` with this peer's Application as the running one.
  auto In(auto function) const {
    const Application::Scope scope(*app);
    return function();
  }

  NetworkingManager& Manager() const;
  // Each is null while this peer does not have it.
  NetworkRunner* Runner() const;
  GameplayManager* Gameplay() const;
  PlayerController* Seat(int playerIndex) const;
  PlayerController* LocalSeat() const;
  int Score(int teamId) const;

  std::string name;  // also its player id
  std::shared_ptr<Application> app;
  bool isFrozen = false;  // it runs no frames, as if its device had vanished
  bool hasAutoplay = false;
  double cpuSeconds = 0;
};

// Any number of game programs in one process, on one virtual clock and a simulated network (or loopback). There is no
// service: the rig plays the parts of matchmaking, the hosting agent and the session directory.
class MatchRig {
 public:
  using AppMaker = std::function<std::shared_ptr<Application>(ApplicationSettings, const std::string& name)>;

  static constexpr double kFrameSeconds = 1.0 / kTickRate;
  // A client's scenes outside the match are bare: they hold only the managers that a match needs.
  static constexpr const char* kHomeScene = "rig_home";

  // One that logs only its errors.
  static std::shared_ptr<Application> MakeQuietApp(ApplicationSettings settings, const std::string& name);

  MatchRig(MatchSetup setup, AppMaker makeApp);

  // A program in the first of its scenes.
  RigPeer& AddPeer(std::string name, std::vector<std::string> scenes, bool showsNothing = false);
  RigPeer& AddClient();
  // Starts a fresh dedicated server for the first `setup.clients` clients, adding those that are missing, and has them
  // join it.
  void Matchmake();

  // Ends the latest server's program.
  void DiscardServer();

  void RunFrame(double seconds = kFrameSeconds);
  void RunFor(double seconds);
  // False if the condition still does not hold after `seconds`.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 60);

  RigPeer& Server() const { return *server; }
  RigPeer& Client(int number) const { return *clients.at(number); }
  // As the server has it.
  bool IsRoundRunning() const;
  bool IsGameFinished() const;

  MatchSetup setup;
  const std::shared_ptr<SimulatedNetwork> network;
  SimulatedDirectory directory;
  std::list<RigPeer> peers;
  std::vector<RigPeer*> clients;
  bool measuresHost = false;  // the host's frames go through a function of their own, for an instruction count

 private:
  void DealHeroes();
  void SteerBots();

  AppMaker makeApp;
  std::shared_ptr<AssetFolder> assets;
  RigPeer* server = nullptr;
  int matches = 0;
  bool hasDealtHeroes = false;
};

}  // namespace tovake
