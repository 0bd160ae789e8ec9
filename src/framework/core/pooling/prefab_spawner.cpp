/*
 * Spawns one template through ObjectPool, preparing its free list on first use, then applies the
 * parent and reset options and raises spawnedEvent.
 */
#include "framework/core/pooling/prefab_spawner.h"

#include "framework/core/pooling/object_pool.h"
#include "platform/data/describe.h"

namespace tovake {

void PrefabSpawner::Describe(Type<PrefabSpawner>& type) {
  type.Extends<Component>().OPTIONAL(prefab).FIELD(setParent).FIELD(worldPositionStays).OPTIONAL(parent);
  type.FIELD(resetPosition).FIELD(resetRotation).FIELD(resetScale);
  type.FIELD(createObjectPool).FIELD(initialPoolSize).FIELD(dontSpawnWhenDisabled);
  type.METHOD(SpawnFromEventList).METHOD(Initialize);
}
REGISTER_TYPE(PrefabSpawner);

// Called early, it fills the pool ahead of the first Spawn. Spawners that share a template also
// share its list, whose size the first of them sets.
void PrefabSpawner::Initialize() {
  isInitialized = true;
  if (createObjectPool) ObjectPool::CreatePool(prefab, initialPoolSize);
}

GameObject* PrefabSpawner::Spawn() { return Spawn(GetTransform().Position(), GetTransform().Rotation()); }

GameObject* PrefabSpawner::Spawn(Vec3 position, Quat rotation) {
  if (dontSpawnWhenDisabled && !IsActiveAndEnabled()) return nullptr;
  if (!isInitialized) Initialize();
  GameObject* object = ObjectPool::Spawn(prefab.Get(), position, rotation);
  if (!object) return nullptr;

  Transform& transform = object->GetTransform();
  // The parent comes before the resets, which are local: a reset position is then the parent's
  // origin.
  if (setParent) transform.SetParent(parent, worldPositionStays);
  if (resetPosition) transform.SetLocalPosition({});
  if (resetRotation) transform.SetLocalRotation({});
  if (resetScale) transform.SetLocalScale(Vec3(1));
  // Listeners get the place that was asked for, even when a reset has moved the object.
  spawnedEvent.Raise(*object, position, rotation);
  return object;
}

}  // namespace tovake
