// Turns a list of records into rows on the screen.
#pragma once

#include <functional>
#include <typeinfo>
#include <vector>

#include "framework/core/base/singleton.h"
#include "platform/data/wiring.h"

namespace tovake {

class PrefabSpawner;

// Shows as many rows as are asked for. Rows are made once and only hidden afterwards.
class ListElementFiller : public Component {
 public:
  static void Describe(Type<ListElementFiller>& type);

  void TryFillOrHideUnusedElements(int totalElementRequired);
  void HideAllElements() { TryFillOrHideUnusedElements(0); }

  Ref<Transform> holder;       // every child counts as a row
  Ref<PrefabSpawner> spawner;  // set to put its rows under the holder
  // With the child index and the row, for each row made.
  EventList<int, GameObject&> SpawnedEventList;
  Event<int, GameObject&> SpawnedEvent;

 private:
  void SpawnElement(int childIndex);
  void SetElementsDisplay(int totalElementRequired);
};

template <class T>
class IListEntry {
 public:
  virtual void Setup(const T& data) = 0;

 protected:
  ~IListEntry() = default;
};

// Binds records of type U, by position, to the component T of each row that a filler spawns.
template <class T, class U>
class ObjectListHandler : public Object {
 public:
  explicit ObjectListHandler(Ref<ListElementFiller> entryFiller, std::function<void(T&)> spawnedAction = nullptr)
      : entryFiller(entryFiller), SpawnedAction(std::move(spawnedAction)) {}

  virtual void UpdateList(const std::vector<U>& dataList) {
    TryInit();
    entryFiller->TryFillOrHideUnusedElements(static_cast<int>(dataList.size()));
    for (size_t i = 0; i < dataList.size(); ++i) {
      if (i >= entries.size()) {
        return LogError("Get entries on index error. Entries count: {0} | Index:{1}", entries.size(), i);
      }
      static_cast<IListEntry<U>&>(*entries[i]).Setup(dataList[i]);
    }
  }

  void OnEntrySpawned(int /*index*/, GameObject& obj) {
    T* entry = obj.GetComponent<T>();
    if (!entry) return LogError("Component not found on spawned obj. Type: {0}", FullClassName(typeid(T)));
    entries.push_back(entry);
    if (SpawnedAction) SpawnedAction(*entry);
  }

  Ref<ListElementFiller> entryFiller;
  std::vector<Ref<T>> entries;

 private:
  void TryInit() {
    if (!std::exchange(inited, true) && entryFiller) {
      entryFiller->SpawnedEvent.Subscribe(this, &ObjectListHandler::OnEntrySpawned);
    }
  }

  bool inited = false;
  std::function<void(T&)> SpawnedAction;
};

}  // namespace tovake
