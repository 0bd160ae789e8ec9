// Gem grab: a generator throws out gems, and each one that a hero carries is a point for its team.
#pragma once

#include "platform/math/curve.h"
#include "platform/net/network_behaviour.h"
#include "platform/physics/collider.h"

namespace tovake {

class PlayerController;

// Every peer works out its flight from the replicated ends; the host decides who gets it.
class NetworkGem : public NetworkBehaviour, public TriggerListener {
 public:
  static constexpr int kNoPlayer = -1;

  static void Describe(Type<NetworkGem>& type);

  // On the host, before the spawn. `playerIndex` cannot pick the gem up during its first second.
  void Initialize(int tick, Vec3 from, Vec3 to, int playerIndex);
  void SetAlive(bool alive) { isAlive = alive; }

  Ref<GameObject> main;
  Ref<Collider> pickUpTrigger;  // on only while alive, so that a hero who already stands there enters it
  float despawnDelay = 0;
  Ref<GameObject> collectedFx;
  Curve spawnBounceCurve;
  float curveMultiplier = 1;
  int moveDurationTick = 30;
  float aliveDelay = 0.1f;

  Networked<int> startTick;
  Networked<WorldPosition> startPosition;
  Networked<WorldPosition> endPosition;
  Networked<bool> isAlive;
  Networked<int> dropFromPlayerIndex;

 private:
  void Spawned() override;
  void OnTick() override;
  bool TicksOnProxies() const override { return true; }
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnIsAliveUpdated();
  void Collect(PlayerController& player);
  void ShowAsCollected();
};

class GemGeneratorController : public NetworkBehaviour {
 public:
  static void Describe(Type<GemGeneratorController>& type);

  // Before the spawn.
  void Server_Initialize();
  void Server_SpawnGem();
  // Scatters gems on a spiral. Does nothing on a client.
  void DropGems(int count, Vec3 centerPos, int playerIndex);
  void SetIndicatorDisplay(bool shown) { spawningIndicator->SetActive(shown); }

  float generateInterval = 10;
  Ref<GameObject> spawningIndicator;
  float showSpawningIndicatorDuration = 0;
  Ref<NetworkGem> gemPrefab;
  float spawnOffsetRadius = 0;
  float droppingRadiusInterval = 0;
  float droppingAngleInterval = 0;

  Networked<float> StartTime;

 private:
  void OnTick() override;
  bool TicksOnProxies() const override { return true; }
  void SpawnGem(Vec3 position, Vec3 from, Vec3 to, int playerIndex);

  float spawnCountdown = 0;
};

}  // namespace tovake
