#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/object.h"

namespace tovake {

// The addresses of an event's arguments, so that one body of code serves every signature.
using PackedArguments = void* const*;

class UntypedEvent {
 public:
  // Ends every subscription of the owner.
  void Unsubscribe(Owner owner);
  void Clear() { subscribers.reset(); }
  size_t CountSubscribers() const;

 protected:
  using Handler = std::function<void(PackedArguments)>;
  using FunctionId = std::array<uintptr_t, 2>;

  template <class Function>
  static FunctionId IdOf(const Function& function) {
    FunctionId id{};
    if constexpr (std::is_member_function_pointer_v<Function> || std::is_pointer_v<Function>) {
      std::memcpy(id.data(), &function, sizeof function);
    }
    return id;
  }

  void Add(Owner owner, FunctionId id, Handler handler);
  void Remove(Owner owner, FunctionId id);
  // An event that nobody has subscribed to costs a raise one test.
  void RaisePacked(PackedArguments arguments) const {
    if (subscribers) RaiseToSubscribers(arguments);
  }

 private:
  struct Subscriber;
  std::vector<Subscriber>& Edit();
  void RaiseToSubscribers(PackedArguments arguments) const;

  std::shared_ptr<std::vector<Subscriber>> subscribers;  // shared with every raise in progress, copied on write
};

// Calls its subscribers in the order in which they came. A raise works on a snapshot, so a handler may subscribe and
// unsubscribe freely. A subscription dies with its owner. A handler takes all of the arguments, or none.
template <class... Args>
class Event : public UntypedEvent {
 public:
  template <class T, class Method>
    requires std::is_member_function_pointer_v<Method>
  void Subscribe(T* owner, Method method) {
    Add(owner, IdOf(method), [owner, method](PackedArguments arguments) {
      Call(std::index_sequence_for<Args...>(), arguments, method, owner);
    });
  }

  template <class Function>
    requires(!std::is_member_function_pointer_v<Function>)
  void Subscribe(Owner owner, Function function) {
    const FunctionId id = IdOf(function);
    Add(owner, id, [function = std::move(function)](PackedArguments arguments) mutable {
      Call(std::index_sequence_for<Args...>(), arguments, function);
    });
  }

  // Ends the owner's latest subscription of that method or plain function, if there is one.
  template <class Function>
    requires std::is_member_function_pointer_v<Function> || std::is_pointer_v<Function>
  void Unsubscribe(Owner owner, Function function) {
    Remove(owner, IdOf(function));
  }
  using UntypedEvent::Unsubscribe;

  void Raise(Args... arguments) const {
    void* const packed[] = {const_cast<void*>(static_cast<const void*>(&arguments))..., nullptr};
    RaisePacked(packed);
  }

 private:
  template <size_t... Index, class Function, class... Self>
  static void Call(std::index_sequence<Index...>, [[maybe_unused]] PackedArguments arguments, Function& function,
                   Self*... self) {
    if constexpr (std::is_invocable_v<Function&, Self*..., Args&...>) {
      std::invoke(function, self..., *static_cast<std::remove_reference_t<Args>*>(arguments[Index])...);
    } else {
      static_assert(std::is_invocable_v<Function&, Self*...>, "A handler takes the event's arguments, or none");
      std::invoke(function, self...);
    }
  }
};

}  // namespace tovake
