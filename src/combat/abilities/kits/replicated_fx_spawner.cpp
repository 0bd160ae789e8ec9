/*
 * Spawn on the state authority raises a networked count, and the count's change handler plays the
 * effect on each peer that has a player.
 */
#include "combat/abilities/kits/replicated_fx_spawner.h"

#include "framework/core/pooling/prefab_spawner.h"
#include "platform/net/describe_network.h"

namespace tovake {

void ReplicatedFxSpawner::Describe(Type<ReplicatedFxSpawner>& type) {
  type.Extends<NetworkBehaviour>().FIELD(spawner).NETWORKED(spawnCount, OnChanged_SpawnCount);
}
REGISTER_TYPE(ReplicatedFxSpawner);

void ReplicatedFxSpawner::Spawn() {
  if (HasStateAuthority()) spawnCount += 1;
}

void ReplicatedFxSpawner::OnChanged_SpawnCount() {
  if (Runner().IsPlayer()) spawner->Spawn();
}

}  // namespace tovake
