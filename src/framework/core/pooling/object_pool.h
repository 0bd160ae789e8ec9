#pragma once

#include <map>
#include <vector>

#include "platform/data/named_enum.h"
#include "platform/scene/game_object.h"

namespace tovake {

// Keeps inactive copies of templates for reuse, first in, first out. Everything also works in a scene without a pool,
// or for a template without a free list: spawning then makes a copy, and recycling destroys it.
class ObjectPool : public Component {
 public:
  NAMED_MEMBER_ENUM(StartupPoolMode, OnCreate, OnStart, CallManually);

  struct StartupPool {
    static void Describe(Type<StartupPool>& type);

    int size = 0;
    Ref<GameObject> prefab;
  };

  static void Describe(Type<ObjectPool>& type);
  static ObjectPool* instance();

  static void CreateStartupPools();
  static void CreatePool(GameObject* prefab, int initialPoolSize = 0);

  // The placement is local to `parent`. No template gives none.
  static GameObject* Spawn(GameObject* prefab, Transform* parent, Vec3 position = {}, Quat rotation = {});
  static GameObject* Spawn(GameObject* prefab, Vec3 position = {}, Quat rotation = {}) {
    return Spawn(prefab, nullptr, position, rotation);
  }
  template <std::derived_from<Component> T, class... Placement>
  static T* Spawn(T& prefab, Placement... placement) {
    return Spawn(&prefab.GetGameObject(), placement...)->template GetComponent<T>();
  }

  static void Recycle(GameObject& object);
  static void RecycleAll(GameObject& prefab);
  static void RecycleAll();
  static void DestroyPooled(GameObject& prefab);
  static void DestroyAll(GameObject& prefab);

  static bool IsSpawned(GameObject& object);
  static std::vector<GameObject*> GetPooled(GameObject& prefab);
  static std::vector<GameObject*> GetSpawned(GameObject& prefab);
  static int CountPooled(GameObject& prefab) { return static_cast<int>(GetPooled(prefab).size()); }
  static int CountSpawned(GameObject& prefab) { return static_cast<int>(GetSpawned(prefab).size()); }
  static int CountAllPooled();

  // A hash of the template's name, and so the same on every peer.
  static int GetPrefabId(const GameObject& prefab);
  static GameObject* GetPrefab(int id);
  static GameObject* GetStartupPoolPrefab(int index);
  static int GetStartupPoolPrefabIndex(GameObject& prefab);

  StartupPoolMode startupPoolMode = StartupPoolMode::OnCreate;
  std::vector<StartupPool> startupPools;

 private:
  struct Loan {
    Ref<GameObject> object;
    Ref<GameObject> prefab;
  };

  void OnCreate() override;
  void OnStart() override;

  std::vector<Ref<GameObject>>* FindFreeList(GameObject& prefab);
  std::vector<Loan>::iterator FindLoan(GameObject& object);

  std::map<Ref<GameObject>, std::vector<Ref<GameObject>>> pooledObjects;
  std::vector<Loan> spawnedObjects;  // a list, so that a warm pool allocates nothing
  std::map<int, Ref<GameObject>> prefabTable;
  bool startupPoolsCreated = false;
};

}  // namespace tovake
