/*
 * Forwards a networked component's remote calls and changes of its running state to the Replica of
 * its NetworkObject.
 */
#include "platform/net/network_behaviour.h"

#include "platform/data/describe.h"
#include "platform/net/sync/replica.h"

namespace tovake {

void NetworkBehaviour::Describe(Type<NetworkBehaviour>& type) {
  type.Extends<Component>().FIELD(ownerOnly).METHOD(IsSpawned).METHOD(HasInputAuthority).METHOD(HasStateAuthority);
}

PlayerRef NetworkBehaviour::RpcSender() const { return networkObject->GetReplica().callSender; }

bool NetworkBehaviour::Route(const void* tag, std::vector<uint8_t> arguments) {
  return networkObject->GetReplica().Route(*this, tag, std::move(arguments));
}

void NetworkBehaviour::OnRunningChanged() {
  // Without a NetworkObject there is no replica to tell; RpcSender and Route make no such check
  // and need one.
  if (networkObject) networkObject->GetReplica().OnRunningChanged(*this);
}

}  // namespace tovake
