/*
 * Ties each object to a slot for as long as it lives, and reports absent references and
 * exceptions. Handles compare the generation they stored with the slot's, so a slot can serve a
 * new object without reviving old handles.
 */
#include "platform/scene/object.h"

#include <stdexcept>
#include <string_view>

#include "platform/data/type_info.h"
#include "platform/scene/application.h"
#include "platform/scene/object_slots.h"

namespace tovake {

ObjectSlot& ObjectSlots::Take(Object& object) {
  if (unused.empty()) unused.push_back(&slots.emplace_back(ObjectSlot{.index = static_cast<uint32_t>(slots.size())}));
  ObjectSlot& slot = *unused.back();
  unused.pop_back();
  slot.object = &object;
  slot.lease = 0;
  return slot;
}

// A handle made at generation 3 finds 4 here from now on and counts as absent, even once Take
// gives the slot to another object.
void ObjectSlots::Release(ObjectSlot& slot) {
  slot.object = nullptr;
  ++slot.generation;
  unused.push_back(&slot);
}

Object::Object() : slots(App().slots.get()) { slot = &slots->Take(*this); }

Object::~Object() { slots->Release(*slot); }

std::string Object::DebugName() const { return ClassName(typeid(*this)); }

const RegisteredType* Object::FindType() const {
  if (!registeredType) registeredType = FindRegisteredType(typeid(*this));
  return registeredType;
}

// `function` is the compiler's signature text, ending as in "T = Hero]"; what follows the last "T
// = ", less the bracket, is the type.
void UntypedRef::ThrowAbsent(const char* function) {
  std::string_view type = function;
  type.remove_prefix(type.rfind("T = ") + 4);
  type.remove_suffix(1);
  throw std::logic_error(fmt::format("Used an absent Ref<{}>: it was never set, or its object is destroyed", type));
}

// Call only from within a catch block: the bare `throw` ends the program when no exception is
// being handled.
void LogCurrentException(const Object* culprit) {
  const std::string where = culprit ? culprit->DebugName() + ": " : "";
  try {
    throw;
  } catch (const std::exception& error) {
    LogError("{}{}", where, error.what());
  } catch (...) {
    LogError("{}unknown exception", where);
  }
}

}  // namespace tovake
