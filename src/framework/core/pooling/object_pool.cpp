/*
 * Lends out copies of templates and takes them back through one shared pool, held in poolInUse and
 * reached by instance(). CreatePool gives a template a free list, and having a list, even an empty
 * one, is what makes it pooled. Spawn takes the oldest waiting copy from that list or makes a new
 * one, and notes it as a loan in spawnedObjects. Recycle reads the loan to learn which list the
 * copy goes back to, and destroys an object that has none.
 */
#include "framework/core/pooling/object_pool.h"

#include "platform/data/describe.h"

namespace tovake {

namespace {

const AppLocal<Ref<ObjectPool>> poolInUse;

// Entries whose object was destroyed while waiting read as null and are dropped first, so the
// result is null only when no live copy is left.
GameObject* TakeFirstLive(std::vector<Ref<GameObject>>& freeList) {
  std::erase(freeList, nullptr);
  if (freeList.empty()) return nullptr;
  GameObject* object = freeList.front();
  freeList.erase(freeList.begin());
  return object;
}

}  // namespace

void ObjectPool::StartupPool::Describe(Type<StartupPool>& type) { type.FIELD(size).FIELD(prefab); }

void ObjectPool::Describe(Type<ObjectPool>& type) {
  type.Extends<Component>().FIELD(startupPoolMode).FIELD(startupPools);
}
REGISTER_TYPE(ObjectPool);

ObjectPool* ObjectPool::instance() {
  // An empty slot is searched for again on the next call, so a scene without a pool pays for the
  // search each time.
  if (!*poolInUse) *poolInUse = FindObjectOfType<ObjectPool>();
  return *poolInUse;
}

// Takes the slot before filling the lists, because the static methods reach the pool through
// instance().
void ObjectPool::OnCreate() {
  *poolInUse = this;
  if (startupPoolMode == StartupPoolMode::OnCreate) CreateStartupPools();
}

void ObjectPool::OnStart() {
  if (startupPoolMode == StartupPoolMode::OnStart) CreateStartupPools();
}

void ObjectPool::CreateStartupPools() {
  ObjectPool* pool = instance();
  // The first call sets the flag, so a later one adds nothing.
  if (!pool || std::exchange(pool->startupPoolsCreated, true)) return;
  for (const StartupPool& startup : pool->startupPools) CreatePool(startup.prefab, startup.size);
}

// A second call for the same template does not grow its list. A size of 0 or less still registers
// the template, so its copies are kept when recycled.
void ObjectPool::CreatePool(GameObject* prefab, int initialPoolSize) {
  ObjectPool* pool = instance();
  if (!pool || !prefab || pool->FindFreeList(*prefab)) return;
  pool->prefabTable[GetPrefabId(*prefab)] = prefab;
  auto& freeList = pool->pooledObjects[prefab];
  while (std::ssize(freeList) < initialPoolSize)
    freeList.push_back(InstantiateInactive(*prefab, &pool->GetTransform()));
}

GameObject* ObjectPool::Spawn(GameObject* prefab, Transform* parent, Vec3 position, Quat rotation) {
  if (!prefab) return nullptr;
  ObjectPool* pool = instance();
  // A disabled pool lends nothing: the copy is made without a loan, and Recycle will destroy it.
  auto* freeList = pool && pool->IsActiveAndEnabled() ? pool->FindFreeList(*prefab) : nullptr;
  GameObject* reused = freeList ? TakeFirstLive(*freeList) : nullptr;
  GameObject& object = reused ? *reused : InstantiateInactive(*prefab);

  // The template's own scale, whatever the copy's last parent or tween did to it.
  Transform& transform = object.GetTransform();
  transform.SetParent(parent, false);
  transform.SetLocalScale(prefab->GetTransform().LocalScale());
  transform.SetLocalPosition(position);
  transform.SetLocalRotation(rotation);

  if (freeList) {
    // Loans whose object was destroyed elsewhere are swept here, or the list would keep growing.
    std::erase_if(pool->spawnedObjects, [](const Loan& loan) { return !loan.object; });
    pool->spawnedObjects.push_back({object, prefab});
  }
  // Comes last, so code that runs on activation finds the copy placed and already on loan. A new
  // copy follows the template's own flag; a reused one is always turned on.
  object.SetActive(reused || prefab->IsActiveSelf());
  return &object;
}

void ObjectPool::Recycle(GameObject& object) {
  if (!IsSpawned(object)) return Destroy(object);
  ObjectPool& pool = *instance();
  const auto loan = pool.FindLoan(object);
  // The loan names the list, so it is read before the erase, which invalidates the iterator.
  pool.pooledObjects[loan->prefab].push_back(object);
  pool.spawnedObjects.erase(loan);
  object.GetTransform().SetParent(&pool.GetTransform());
  object.SetActive(false);
}

void ObjectPool::RecycleAll(GameObject& prefab) {
  for (GameObject* object : GetSpawned(prefab)) Recycle(*object);
}

void ObjectPool::RecycleAll() {
  if (!instance()) return;
  // Loops over a copy, since Recycle erases from spawnedObjects.
  for (const Loan& loan : std::vector(instance()->spawnedObjects)) {
    if (loan.object) Recycle(*loan.object);
  }
}

// The emptied list stays in the map, so the template is still pooled afterwards.
void ObjectPool::DestroyPooled(GameObject& prefab) {
  auto* freeList = instance() ? instance()->FindFreeList(prefab) : nullptr;
  if (!freeList) return;
  while (GameObject* object = TakeFirstLive(*freeList)) Destroy(*object);
}

void ObjectPool::DestroyAll(GameObject& prefab) {
  // Copies on loan must come back first, or DestroyPooled would miss them.
  RecycleAll(prefab);
  DestroyPooled(prefab);
}

bool ObjectPool::IsSpawned(GameObject& object) {
  ObjectPool* pool = instance();
  return pool && pool->FindLoan(object) != pool->spawnedObjects.end();
}

std::vector<GameObject*> ObjectPool::GetPooled(GameObject& prefab) {
  auto* freeList = instance() ? instance()->FindFreeList(prefab) : nullptr;
  if (!freeList) return {};
  std::erase(*freeList, nullptr);
  return {freeList->begin(), freeList->end()};
}

std::vector<GameObject*> ObjectPool::GetSpawned(GameObject& prefab) {
  std::vector<GameObject*> objects;
  if (!instance()) return objects;
  for (const Loan& loan : instance()->spawnedObjects) {
    if (loan.object && loan.prefab == &prefab) objects.push_back(loan.object);
  }
  return objects;
}

int ObjectPool::CountAllPooled() {
  if (!instance()) return 0;
  size_t count = 0;
  for (auto& [prefab, freeList] : instance()->pooledObjects) {
    std::erase(freeList, nullptr);
    count += freeList.size();
  }
  return static_cast<int>(count);
}

// The bytes are taken as unsigned, so names outside ASCII hash alike whether or not char is
// signed. The cast can give a negative id: "a" hashes to 3826002220, which becomes -468965076.
int ObjectPool::GetPrefabId(const GameObject& prefab) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const unsigned char c : prefab.name) hash = (hash ^ c) * 16777619u;
  return static_cast<int>(hash);
}

GameObject* ObjectPool::GetPrefab(int id) {
  ObjectPool* pool = instance();
  // The contains test comes first because operator[] would add an empty entry for an unknown id.
  return pool && pool->prefabTable.contains(id) ? pool->prefabTable[id].Get() : nullptr;
}

GameObject* ObjectPool::GetStartupPoolPrefab(int index) {
  ObjectPool* pool = instance();
  return pool && index >= 0 && index < std::ssize(pool->startupPools) ? pool->startupPools[index].prefab.Get()
                                                                      : nullptr;
}

int ObjectPool::GetStartupPoolPrefabIndex(GameObject& prefab) {
  ObjectPool* pool = instance();
  for (int i = 0; pool && i < std::ssize(pool->startupPools); ++i) {
    if (pool->startupPools[i].prefab == &prefab) return i;
  }
  return -1;
}

// Null means the template is not pooled, which is not the same as an empty list. The pointer
// survives new templates, as std::map does not move its elements.
std::vector<Ref<GameObject>>* ObjectPool::FindFreeList(GameObject& prefab) {
  const auto found = pooledObjects.find(prefab);
  return found == pooledObjects.end() ? nullptr : &found->second;
}

std::vector<ObjectPool::Loan>::iterator ObjectPool::FindLoan(GameObject& object) {
  return std::find_if(spawnedObjects.begin(), spawnedObjects.end(),
                      [&](const Loan& loan) { return loan.object == &object; });
}

}  // namespace tovake
