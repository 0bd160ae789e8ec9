#pragma once

#include "platform/data/type_info.h"

namespace tovake {

// Tells the wiring inspector of a method that subscribes to events in code, where no data file shows it:
// type.With(EventBinderAttribute("Spawned")).
struct EventBinderAttribute : TypeTrait {
  explicit EventBinderAttribute(const char* methodName) : methodName(methodName) {}

  const char* methodName;
};

}  // namespace tovake
