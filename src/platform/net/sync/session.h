#pragma once

#include "platform/net/sync/replica.h"

namespace tovake {

// What host and client have in common: the spawned objects, and how a tick is run on them.
class Session {
 public:
  // Marks game code as running on our behalf. Despawns and a shutdown wait until the outermost one ends.
  class Busy {
   public:
    explicit Busy(Session& session) : session(session) { ++session.depth; }
    Busy(const Busy&) = delete;
    ~Busy();

   private:
    Session& session;
  };

  Session(NetworkRunner& runner, PlayerRef localPlayer, bool isServer);
  virtual ~Session() = default;

  // After the runner has reported a successful start.
  virtual void Begin() = 0;
  void Step();
  void Render();
  void RequestShutdown(ShutdownReason reason);
  // Says goodbye, and frees the port.
  virtual void Close() = 0;
  void DespawnAll();

  virtual NetworkObject* Spawn(const GameObject& prefab, const SpawnArgs& spawn) = 0;
  void Despawn(Replica& replica);
  // Its object is being destroyed.
  void Forget(Replica& replica);
  virtual void SendCall(RemoteCall call) = 0;
  virtual const InputWords* FindInput(PlayerRef player) const = 0;
  void SwitchScene(int buildIndex);

  virtual double RoundTripTime() const { return 0; }
  virtual std::string VerifiedPlayerId(PlayerRef) const { return {}; }
  // How far this frame lies between the last tick and the next.
  virtual float TickFraction() const = 0;
  // The moment at which proxies are drawn.
  virtual double ShownTick() const { return runner.Tick(); }

  std::vector<PlayerRef> players;
  int sceneIndex = -1;
  TickLists ticks;

 protected:
  virtual void Advance(double now) = 0;

  // Brings an object into the scene and starts its life, without running any hook of the session.
  Replica& Create(const GameObject& prefab, const NetworkPose& pose, const ObjectState& identity);
  Replica& CreateLocally(const GameObject& prefab, const SpawnArgs& spawn, const ObjectState& identity);
  Replica* FindReplica(int id) const;
  void RunTick(int tick, bool isResimulation);
  void SetTick(int tick) { runner.tick = tick; }
  InputWords PollInput();
  void RunChangeHandlers();
  void FinishDespawns();

  bool IsLoadingScene() const;
  bool TakeFinishedSceneLoad();
  bool IsStopping() const { return shutdownReason.has_value(); }
  const StartGameArgs& Args() const { return runner.args; }
  template <class... Parameters, class... Arguments>
  void Notify(void (NetworkRunnerCallbacks::*callback)(NetworkRunner&, Parameters...), Arguments&&... arguments) {
    runner.Notify(callback, arguments...);
  }

  // Visits those that are there now; the visitor may spawn more.
  void ForEachReplica(auto visit) {
    for (size_t i = 0, count = replicas.size(); i < count; ++i) visit(*replicas[i]);
  }

  NetworkRunner& runner;
  std::vector<Replica*> replicas;  // in the order of spawning; each leaves the list before it is destroyed
  int sceneSwitches = 0;

 private:
  int depth = 0;
  bool hasLeavers = false;
  std::optional<ShutdownReason> shutdownReason;
};

}  // namespace tovake
