// The one header that a networked component needs; its source adds platform/net/describe_network.h.
#pragma once

#include "platform/net/network_runner.h"
#include "platform/net/networked.h"
#include "platform/net/rpc_arguments.h"
#include "platform/net/tick_timer.h"

namespace tovake {

// The order within a tick; within a phase it is the order of spawning, then the order in the template.
enum class TickPhase {
  BotInput,
  Input,
  Abilities,
  Projectiles,  // and areas
  General,      // statuses, recovery and the rules of the match
};
inline constexpr size_t kTickPhaseCount = static_cast<size_t>(TickPhase::General) + 1;

// A component that takes part in a session through the NetworkObject on or above its object.
class NetworkBehaviour : public Component {
 public:
  static void Describe(Type<NetworkBehaviour>& type);

  // These are those of its NetworkObject, and false or none when it has none.
  bool IsSpawned() const { return networkObject && networkObject->IsSpawned(); }
  bool IsPredictedSpawn() const { return networkObject && networkObject->IsPredictedSpawn(); }
  bool HasInputAuthority() const { return networkObject && networkObject->HasInputAuthority(); }
  bool HasStateAuthority() const { return networkObject && networkObject->HasStateAuthority(); }
  bool IsProxy() const { return networkObject && networkObject->IsProxy(); }
  PlayerRef InputAuthority() const { return networkObject ? networkObject->InputAuthority() : PlayerRef{}; }

  NetworkObject& GetNetworkObject() const { return *networkObject; }
  NetworkRunner& Runner() const { return networkObject->Runner(); }

  // Set in its template: all of its replicated values go to the input authority alone, as those networked for the
  // owner do, since nobody else has any use for them, such as a charge that only the player's own screen shows.
  bool ownerOnly = false;

 protected:
  // What the input authority did in this tick; none when that is not known here.
  template <class Record>
  std::optional<Record> GetInput() const {
    const InputWords* words = Runner().FindInput(InputAuthority());
    return words ? std::optional(InputCodec<Record>::Read(words->data())) : std::nullopt;
  }

  // The first line of a remote call. It sends the call where Describe says it goes, and tells whether the rest of
  // the method is to run on this peer:
  //
  //   void PlayerRecord::Rpc_SetReady(bool ready) {
  //     if (!RunsHere<&PlayerRecord::Rpc_SetReady>(ready)) return;
  //
  // Nothing is sent or run in a re-simulated tick.
  template <auto Method, class... Arguments>
  bool RunsHere(const Arguments&... arguments) {
    return Route(&kRpcTag<Method>, RpcSignature<decltype(Method)>::Pack(arguments...));
  }
  // Inside a call to the host: who made it, going by their connection.
  PlayerRef RpcSender() const;

 private:
  friend class Replica;
  friend class TickLists;

  // On every peer, once the whole object has its state; on a predicted copy, when it is confirmed.
  virtual void Spawned() {}
  virtual void Despawned() {}
  // On the host, and on a client that predicts the object, from the tick after the spawn. Only while enabled.
  virtual void OnTick() { hasTick = false; }
  // Every frame, except on a dedicated server. Only while enabled.
  virtual void OnRender() { hasRender = false; }

  virtual TickPhase GetTickPhase() const { return TickPhase::General; }
  // Asks for OnTick on proxies too, at the tick being shown. What it writes to replicated values does not last.
  virtual bool TicksOnProxies() const { return false; }

  // An unconfirmed predicted copy gets these in place of Spawned, OnTick and OnRender, and runs no change handler.
  // It runs each tick once. After Success it is predicted like the player's own objects; after Failed it is despawned.
  virtual void PredictedSpawnSpawned() {}
  virtual void PredictedSpawnUpdate() {}
  virtual void PredictedSpawnRender() {}
  virtual void PredictedSpawnFailed() {}
  virtual void PredictedSpawnSuccess() {}

  bool Route(const void* tag, std::vector<uint8_t> arguments);
  void OnRunningChanged() final;

  Ref<NetworkObject> networkObject;
  bool hasTick = true;  // until the base's own body turns out to be the one that runs
  bool hasRender = true;
};

// A behaviour whose replicated state is really held by something else in the scene, such as a transform.
class NetworkMirror : public NetworkBehaviour {
 private:
  friend class Replica;

  // Where the object is simulated and drawn: before a frame's first tick, to undo the drawing.
  virtual void BeforeTicks() {}
  // Where the object is simulated: after each tick.
  virtual void StoreState() = 0;
  // On a client, when the host's state of that tick has replaced the replicated values.
  virtual void LoadState(int tick) = 0;
  // After a frame's ticks, wherever something is shown.
  virtual void Draw() {}
};

}  // namespace tovake
