// A few peers on a simulated network, with a hero that walks and shoots.
#pragma once

#include "platform/net/link/simulated_directory.h"
#include "platform/net/link/simulated_network.h"
#include "platform/net/network_transform.h"

namespace tovake::test {

struct PadInput {
  Vec2 stick{};
  bool fire = false;

  auto Fields() { return std::tie(stick, fire); }
};

// Writes down what the runner tells it, and gives each player a hero.
class Recorder : public Component, public NetworkRunnerCallbacks {
 public:
  void OnPlayerJoined(NetworkRunner& runner, PlayerRef player) override;
  void OnPlayerLeft(NetworkRunner& runner, PlayerRef player) override;
  void OnInput(NetworkRunner& runner, NetworkInput& input) override;
  void OnShutdown(NetworkRunner& runner, ShutdownReason reason) override;
  void OnDisconnectedFromServer(NetworkRunner& runner) override;
  void OnSceneLoadDone(NetworkRunner& runner) override;
};

// One peer's: App().Get<Diary>().
struct Diary {
  std::vector<std::string> lines;
  PadInput pad;
  std::vector<float> corrections;
};

class Bullet : public NetworkBehaviour {
 public:
  static void Describe(Type<Bullet>& type);

  Networked<TickTimer> life;
  Networked<int> uses;

 private:
  void OnTick() override;
  void PredictedSpawnUpdate() override { OnTick(); }
  void PredictedSpawnFailed() override;
  void PredictedSpawnSuccess() override;
};

// Part of a scene: it notes its first frame.
class Landmark : public Component {
 private:
  void OnStart() override;
};

// Ticks on proxies too.
class Beacon : public NetworkBehaviour {
 public:
  static void Describe(Type<Beacon>& type);

  Networked<int> flashes;
  std::vector<int> ticks;

 private:
  bool TicksOnProxies() const override { return true; }
  void OnTick() override;
};

class Hero : public NetworkBehaviour {
 public:
  static void Describe(Type<Hero>& type);
  void Rpc_Say(int number, const std::string& text);
  void Rpc_Announce(int number, float share);
  void Rpc_Whisper();

  Ref<NetworkObject> bullet;
  Networked<NetworkString<4>> name;
  Networked<int> shots;
  Networked<float> health{100};
  Networked<bool> isStunned;
  Networked<TickTimer> cooldown;

  std::vector<int> said;
  std::vector<int> announced;
  std::vector<int> shotsBeforeChange;
  std::function<void()> onTick;

 private:
  void Spawned() override;
  void OnTick() override;
  void OnShotsChanged(int previous) { shotsBeforeChange.push_back(previous); }
};

ApplicationSettings PeerSettings();
// In the running Application. Its start is written into the diary.
NetworkRunner& StartPeer(StartGameArgs args);
Hero* FindHero(PlayerRef player);

}  // namespace tovake::test
