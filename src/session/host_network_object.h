#pragma once

#include "framework/core/base/state_machine.h"
#include "platform/data/named_enum.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class GameStateBehaviour;
class HostInGameController;
class NetworkRpcInvoker;

NAMED_ENUM(GameState, Pending, Standby, GamePreStart, GameOngoing, GameFinished, GamePostEnded, Closing);

// What a countdown shows: whole seconds, rounded up. 0 hides it.
uint8_t CountdownByte(float seconds);

// The hub of a session, seen by every peer and kept across scenes. On the host it runs the game's states.
class HostNetworkObject : public NetworkBehaviour {
 public:
  static void Describe(Type<HostNetworkObject>& type);

  // The state is entered on the next tick.
  void Server_SetState(GameState newState);
  void Server_DelaySetState(GameState newState, float delay);
  bool CanBeStarted() const { return HasStateAuthority() && Current == GameState::Standby; }
  void StartGame();
  void CancelGame();
  void TryUpdateStartGameCountdown(float countdown) { StartGameCountdown = CountdownByte(countdown); }

  std::vector<Ref<GameStateBehaviour>> gameStateBehaviours;
  Ref<HostInGameController> hostInGameController;
  Ref<NetworkRpcInvoker> rpcInvoker;

  Networked<GameState> Previous;
  Networked<GameState> Current;
  Networked<TickTimer> Delay;
  Networked<GameState> DelayedState;
  Networked<uint8_t> StartGameCountdown;
  Networked<uint8_t> SessionPlayerCount;  // of joins and bots; it never falls

 private:
  void OnCreate() override { GetGameObject().KeepAcrossScenes(); }
  void Spawned() override;
  void OnTick() override;
  void SetupStateBehaviour();
  void OnStartGameCountdownUpdated();
  void OnSessionPlayerCountUpdated();

  StateMachine<GameState> stateMachine;
};

}  // namespace tovake
