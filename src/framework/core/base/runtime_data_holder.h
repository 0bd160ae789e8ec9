#pragma once

#include <functional>

#include "platform/scene/event.h"
#include "platform/scene/log.h"

namespace tovake {

// Caches one datum from the service. A controller plugs in the fetch; panels subscribe and ask.
// Requests may overlap, and the later answer wins: a fetch can die with its scene, so none is marked as in flight.
template <class T>
class RuntimeDataHolder {
 public:
  using Completion = std::function<void(T)>;
  using RetriveHandler = std::function<void(Completion)>;

  // The handler must complete once, also after a failure, with whatever it could get.
  void RegisterRetriveHandler(Owner owner, RetriveHandler handler) {
    handlerOwner = owner;
    DataRetriveHandler = std::move(handler);
  }
  // Leaves another owner's handler in place.
  void DeregisterRetriveHandler(Owner owner) {
    if (owner == handlerOwner) DataRetriveHandler = nullptr;
  }

  // Delivers the cached datum inside the call when it is valid, and otherwise fetches.
  void RequestData() { isDataValid ? OnDataReceived() : UpdateData(); }
  void RefreshData() {
    isDataValid = false;
    RequestData();
  }
  void ManualUpdateData(T data) { OnRetrieveCompleted(std::move(data)); }

  // Also forgets the handler and every subscriber.
  void ResetData() {
    DataRetriveHandler = nullptr;
    DataReceivedEvent.Clear();
    currentData = T();
    isDataValid = false;
  }

  Event<const T&> DataReceivedEvent;
  T currentData{};
  bool isDataValid = false;

 private:
  void UpdateData() {
    if (!DataRetriveHandler || !handlerOwner.IsAlive()) return LogInfo("Update data failed. No valid data source.");
    DataRetriveHandler([this](T data) { OnRetrieveCompleted(std::move(data)); });
  }

  void OnRetrieveCompleted(T data) {
    currentData = std::move(data);
    isDataValid = true;
    OnDataReceived();
  }

  // A copy, since a subscriber may cause the next delivery.
  void OnDataReceived() { DataReceivedEvent.Raise(T(currentData)); }

  RetriveHandler DataRetriveHandler;
  Owner handlerOwner = Owner::WholeRun();
};

}  // namespace tovake
