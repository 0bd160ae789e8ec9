#pragma once

#include "platform/net/network_behaviour.h"

namespace tovake {

class PrefabSpawner;

// Shows an effect to every player when the host calls for it, so that it can be asked for from inside a tick.
class ReplicatedFxSpawner : public NetworkBehaviour {
 public:
  static void Describe(Type<ReplicatedFxSpawner>& type);

  // Does nothing on a client.
  void Spawn();

  Ref<PrefabSpawner> spawner;

 private:
  void OnChanged_SpawnCount();

  Networked<int> spawnCount;
};

}  // namespace tovake
