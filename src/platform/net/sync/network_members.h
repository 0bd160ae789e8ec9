// What a NetworkBehaviour's Describe says about it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/data/type_info.h"
#include "platform/net/word_codec.h"

namespace tovake {

class NetworkBehaviour;
class UntypedNetworked;

struct NetworkedField : TypeTrait {
  std::string name;  // with its class
  int wordCount = 0;
  PositionWords positions;  // among its words
  bool ownerOnly = false;
  UntypedNetworked& (*find)(NetworkBehaviour&) = nullptr;
  void (*reset)(NetworkBehaviour&) = nullptr;
  void (*onChanged)(NetworkBehaviour&, const int32_t* previous) = nullptr;
};

enum class RpcRoute {
  OwnerToHost,    // from the input authority
  HostToAll,      // the host runs it too, at once
  HostToClients,  // the host does not run it
};

struct RpcMethod : TypeTrait {
  std::string name;
  RpcRoute route = RpcRoute::OwnerToHost;
  const void* tag = nullptr;
  void (*call)(NetworkBehaviour&, std::span<const uint8_t> arguments) = nullptr;
};

}  // namespace tovake
