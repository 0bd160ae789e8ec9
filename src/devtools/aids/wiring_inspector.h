#pragma once

#include <string>
#include <vector>

#include "platform/data/wiring.h"
#include "platform/scene/game_object.h"

namespace tovake {

// Logs who calls what below an object: every event list and value provider, wired or not, and the wires nested in
// records.
class EventBinderSearcher : public Component {
 public:
  static void Describe(Type<EventBinderSearcher>& type);

  void LogInvokers();
  // The components that subscribe to events in code.
  void LogBinders();
  // A blank name turns the specific search off.
  void SetSearchMethodName(const std::string& name);

  Ref<Transform> root;  // may be a template's
  bool includeInactive = true;
  bool searchEventFields = true;
  bool searchValueProviders = true;
  bool searchSpecificMethod = false;
  std::string searchMethodName;
  EventList<const std::string&> reportEvent;  // with all that an action logged, as rich text

 private:
  std::vector<Component*> Components() const;
  void Report(const std::vector<std::string>& lines) const;
};

}  // namespace tovake
