#pragma once

#include <vector>

#include "platform/scene/game_object.h"

namespace tovake {

// Spawns one template through the pool. It never recycles: give the template an AutoRecycle.
class PrefabSpawner : public Component {
 public:
  static void Describe(Type<PrefabSpawner>& type);

  // At the spawner's own place. None without a template.
  GameObject* Spawn();
  GameObject* Spawn(Vec3 position, Quat rotation);
  void SpawnFromEventList() { Spawn(); }
  void Initialize();

  Event<GameObject&, Vec3, Quat> spawnedEvent;
  Ref<GameObject> prefab;
  bool setParent = false;
  bool worldPositionStays = true;
  Ref<Transform> parent;
  bool resetPosition = false;
  bool resetRotation = false;
  bool resetScale = false;
  bool createObjectPool = true;
  int initialPoolSize = 0;
  bool dontSpawnWhenDisabled = false;

 private:
  bool isInitialized = false;
};

namespace PrefabCreationHelper {

// Makes or destroys copies, without the pool, until the list has `requiredAmount` elements.
template <std::derived_from<Component> T>
void FillElementsList(const T& elementPrefab, std::vector<Ref<T>>& elementsList, int requiredAmount,
                      Transform* elementsParent) {
  while (std::ssize(elementsList) < requiredAmount) {
    elementsList.push_back(Instantiate(elementPrefab));
    elementsList.back()->GetTransform().SetParent(elementsParent);
  }
  for (; std::ssize(elementsList) > std::max(requiredAmount, 0); elementsList.pop_back()) {
    if (elementsList.back()) Destroy(elementsList.back()->GetGameObject());
  }
}

}  // namespace PrefabCreationHelper
}  // namespace tovake
