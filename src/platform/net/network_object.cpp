/*
 * Answers for an object's part in a session out of its Replica, and keeps despawned objects by
 * template until they are taken again. While there is no replica, the queries give false, 0 or an
 * empty player; Runner alone has no such fallback.
 */
#include "platform/net/network_object.h"

#include "platform/data/describe.h"
#include "platform/net/sync/session.h"

namespace tovake {

REGISTER_TYPE(NetworkObject);

void NetworkObject::Describe(Type<NetworkObject>& type) { type.Extends<Component>().FIELD(pooled); }

// Defined here, where Replica is a complete type, because the unique_ptr must be able to delete
// it.
NetworkObject::NetworkObject() = default;
NetworkObject::~NetworkObject() = default;

bool NetworkObject::IsSpawned() const { return replica && replica->isSpawned; }
bool NetworkObject::IsPredictedSpawn() const { return replica && replica->IsUnconfirmed(); }
int NetworkObject::Id() const { return replica ? replica->identity.id : 0; }
PlayerRef NetworkObject::InputAuthority() const { return replica ? replica->identity.inputAuthority : PlayerRef{}; }
bool NetworkObject::HasInputAuthority() const { return replica && replica->HasInputAuthority(); }
bool NetworkObject::HasStateAuthority() const { return replica && replica->runner && replica->runner->IsServer(); }
bool NetworkObject::IsProxy() const { return replica && replica->IsProxy(); }
NetworkRunner& NetworkObject::Runner() const { return *(replica ? replica->runner : nullptr); }

Replica& NetworkObject::GetReplica() {
  if (!replica) replica = std::make_unique<Replica>(*this);
  return *replica;
}

void NetworkObject::OnDestroy() {
  // The replica goes with this object, so a session that still counts it as spawned has to drop it
  // first.
  if (IsSpawned() && replica->runner) replica->GetSession().Forget(*replica);
}

NetworkObject* NetworkObjectPool::Take(const GameObject& prefab) {
  std::vector<Ref<NetworkObject>>& pool = pools[prefab];
  // Entries whose object is gone read as null and are cleared first, so the front is one that can
  // be used.
  std::erase(pool, nullptr);
  if (pool.empty()) return nullptr;
  // The one that has rested longest, so that what it left behind has had time to fade.
  NetworkObject* object = pool.front();
  pool.erase(pool.begin());
  return object;
}

void NetworkObjectPool::Keep(const GameObject& prefab, NetworkObject& object) { pools[prefab].emplace_back(object); }

void NetworkObjectPool::ClearPools() {
  for (const auto& [prefab, pool] : pools) {
    for (NetworkObject* object : pool) {
      if (object) Destroy(object->GetGameObject());
    }
  }
  pools.clear();
}

}  // namespace tovake
