// Calls and reads that data files wire up. They are resolved and type-checked at load.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/event.h"

namespace tovake {

struct MethodInfo;

// One wire: an object, and the method to call on it or the field to read from it.
struct Binding {
  using Caller = void (*)(Object& self, PackedArguments arguments, void* result);

  void Call(PackedArguments arguments, void* result) const {
    void* const constantArgument = constant.get();
    call(*target, constant ? &constantArgument : arguments, result);
  }
  const void* FieldAddress() const { return reinterpret_cast<const char*>(&*target) + fieldOffset; }

  Ref<Object> target;
  const char* memberName = nullptr;
  const MethodInfo* method = nullptr;  // none for a field
  Caller call = nullptr;               // the method's own, at hand for conditions and calls that run every tick
  std::ptrdiff_t fieldOffset = 0;
  std::shared_ptr<void> constant;  // passed in place of the event's arguments
};

// An event whose first listeners come from data. A wire whose target is gone is skipped. Code may subscribe as well;
// a copy takes the wires only.
template <class... Args>
class EventList : public Event<Args...> {
 public:
  EventList() = default;
  EventList(const EventList& other) : Event<Args...>(), bindings(other.bindings) {}
  EventList(EventList&&) noexcept = default;
  EventList& operator=(const EventList& other) {
    bindings = other.bindings;
    return *this;
  }
  EventList& operator=(EventList&&) noexcept = default;

  void Raise(Args... arguments) const {
    void* const packed[] = {const_cast<void*>(static_cast<const void*>(&arguments))..., nullptr};
    for (const Binding& binding : bindings) {
      if (binding.target) binding.Call(packed, nullptr);
    }
    this->RaisePacked(packed);
  }

  std::vector<Binding> bindings;
};

template <class T>
inline constexpr bool kIsEventList = false;
template <class... Args>
inline constexpr bool kIsEventList<EventList<Args...>> = true;

// A value read from another object: one of its fields, or a method without parameters. A member that gives a pointer
// or Ref to any kind of object fits MemberRef<Object*>.
template <class T>
class MemberRef {
 public:
  explicit operator bool() const { return static_cast<bool>(binding.target); }

  // Throws when there is no target.
  T Get() const {
    if (!binding.method) return *static_cast<const T*>(binding.FieldAddress());
    T result{};
    binding.Call(nullptr, &result);
    return result;
  }

  Binding binding;
};

}  // namespace tovake
