// What a NetworkBehaviour adds to its Describe. Include it in source files only, in place of describe.h.
//
//   type.Extends<NetworkBehaviour>()
//       .NETWORKED(TeamId, OnTeamIdChanged)
//       .NETWORKED_FOR_OWNER(Velocity)
//       .RPC(Rpc_SetReady, OwnerToHost);
#pragma once

#include "platform/data/describe.h"
#include "platform/net/network_behaviour.h"
#include "platform/net/sync/network_members.h"

// A Networked value, and optionally its change handler: a method that takes nothing, or the value before the change.
// Handlers run on every peer, after the tick or once the host's state is in, and also for a first value that is not
// zero.
#define NETWORKED(name, ...) \
  With(::tovake::DescribeNetworked(#name, false, TOVAKE_MEMBER(name) __VA_OPT__(, TOVAKE_MEMBER(__VA_ARGS__))))
// The same for what only the simulation needs. Clients other than the input authority are not sent it, and read zero.
#define NETWORKED_FOR_OWNER(name, ...) \
  With(::tovake::DescribeNetworked(#name, true, TOVAKE_MEMBER(name) __VA_OPT__(, TOVAKE_MEMBER(__VA_ARGS__))))
// A remote call and its RpcRoute. The method starts with RunsHere.
#define RPC(name, route) With(::tovake::DescribeRpc(#name, ::tovake::RpcRoute::route, TOVAKE_MEMBER(name)))

namespace tovake {

template <class Class, class Value>
Class* ClassOfMember(Value Class::*);

template <auto Pointer>
using ClassOf = std::remove_pointer_t<decltype(ClassOfMember(Pointer))>;

template <auto Pointer, auto... Handler>
NetworkedField DescribeNetworked(const char* name, bool ownerOnly, Member<Pointer>, Member<Handler>...) {
  using Class = ClassOf<Pointer>;
  using Value = typename std::remove_reference_t<decltype(std::declval<Class&>().*Pointer)>::Value;

  NetworkedField field;
  field.name = ClassName(typeid(Class)) + "." + name;
  field.wordCount = WordCodec<Value>::kWords;
  FindPositionWords<Value>(field.positions);
  field.ownerOnly = ownerOnly;
  field.find = [](NetworkBehaviour& self) -> UntypedNetworked& { return static_cast<Class&>(self).*Pointer; };
  field.reset = [](NetworkBehaviour& self) {
    auto& networked = static_cast<Class&>(self).*Pointer;
    networked = networked.initial;
  };
  if constexpr (sizeof...(Handler) == 1) {
    field.onChanged = [](NetworkBehaviour& self, [[maybe_unused]] const int32_t* previous) {
      constexpr auto kHandler = (Handler, ...);
      auto& target = static_cast<ClassOf<kHandler>&>(self);
      if constexpr (std::is_invocable_v<decltype(kHandler), decltype(target)>) {
        (target.*kHandler)();
      } else {
        (target.*kHandler)(WordCodec<Value>::Read(previous));
      }
    };
  }
  return field;
}

template <auto Method>
RpcMethod DescribeRpc(const char* name, RpcRoute route, Member<Method>) {
  RpcMethod method;
  method.name = name;
  method.route = route;
  method.tag = &kRpcTag<Method>;
  method.call = [](NetworkBehaviour& self, std::span<const uint8_t> arguments) {
    RpcSignature<decltype(Method)>::Call(self, Method, arguments);
  };
  return method;
}

}  // namespace tovake
