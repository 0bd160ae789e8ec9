// Tools that need a running session.
#pragma once

#include "platform/net/network_behaviour.h"

namespace tovake {

class GameplayDebugHelper : public Component {
 public:
  static void Describe(Type<GameplayDebugHelper>& type);

  void Debug_EndRound();
  void Debug_AddLocalScore();
  void Debug_LeaveSession();
  // These two do nothing.
  void Debug_ToggleLocalPlayerAi() {}
  void Debug_InfiniteResources() {}
};

// Spawns one object at its own place, a moment after it starts.
class NetworkEntitySpawnTester : public Component {
 public:
  static void Describe(Type<NetworkEntitySpawnTester>& type);

  Ref<NetworkObject> prefab;
  float spawnDelay = 1;

 protected:
  // The before-spawned step.
  virtual void Init(NetworkRunner&, NetworkObject&) {}

 private:
  void OnStart() override { StartRoutine(SpawnRoutine()); }
  Routine SpawnRoutine();
};

class NetworkCharacterSpawnTester : public NetworkEntitySpawnTester {
 public:
  static void Describe(Type<NetworkCharacterSpawnTester>& type);

  int teamId = 0;
  bool aiControl = false;

 private:
  void Init(NetworkRunner&, NetworkObject& object) override;
};

namespace Testing {

// Logs what becomes of it as a predicted copy.
class PrespawnableObject : public NetworkBehaviour {
 private:
  void Spawned() override { LogInfo("Spawned - Tick: {}", Runner().Tick()); }
  void PredictedSpawnSpawned() override { LogInfo("PredictedSpawnSpawned"); }
  void PredictedSpawnUpdate() override { LogInfo("PredictedSpawnUpdate"); }
  void PredictedSpawnRender() override { LogInfo("PredictedSpawnRender"); }
  void PredictedSpawnFailed() override;
  void PredictedSpawnSuccess() override { LogInfo("PredictedSpawnSuccess"); }
};

// Shoots, on every peer, whenever its trigger index changes. A client learns of a change by remote call only after the
// host's shot, so that prediction fails; a change by input happens in the same tick on both, and is confirmed.
class TestNetworkObjectPrespawn : public NetworkBehaviour {
 public:
  static void Describe(Type<TestNetworkObjectPrespawn>& type);

  void ShootBtn() { Rpc_Shoot(); }

  Ref<PrespawnableObject> bulletPrefab;
  Ref<Transform> shootPoint;
  Networked<int> ShootTriggerIndex;

 private:
  void OnTick() override;
  void Rpc_Shoot();
  void Shoot();

  Networked<bool> wasPressed;
};

// Runs a bare session for its scene, as host or else as client, with one tester for each player.
class PrespawnTestSession : public Component, public NetworkRunnerCallbacks {
 public:
  static void Describe(Type<PrespawnTestSession>& type);

  void ShootByRemoteCall();
  void ShootByInput() { isPressed = true; }

  Ref<TestNetworkObjectPrespawn> testerPrefab;

 private:
  void OnStart() override;
  void OnDestroy() override;
  void OnPlayerJoined(NetworkRunner&, PlayerRef player) override;
  void OnInput(NetworkRunner&, NetworkInput& input) override { input.Set(std::exchange(isPressed, false)); }

  Ref<NetworkRunner> runner;
  bool isPressed = false;
};

}  // namespace Testing
}  // namespace tovake
