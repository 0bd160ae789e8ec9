#pragma once

#include <deque>
#include <vector>

#include "platform/scene/object.h"

namespace tovake {

// One Application's slots. They never move, and are reused under a new generation.
class ObjectSlots {
 public:
  ObjectSlot& Take(Object& object);
  void Release(ObjectSlot& slot);
  size_t CountLive() const { return slots.size() - unused.size(); }

 private:
  std::deque<ObjectSlot> slots;
  std::vector<ObjectSlot*> unused;
};

}  // namespace tovake
