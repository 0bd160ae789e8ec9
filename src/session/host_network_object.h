#pragma once

#include "session/network_state_machine.h"

namespace tovake {

class GameStateBehaviour;
class HostInGameController;
class NetworkRpcInvoker;

NAMED_ENUM(GameState, Pending, Standby, GamePreStart, GameOngoing, GameFinished, GamePostEnded, Closing);

// What a countdown shows: whole seconds, rounded up. 0 hides it.
uint8_t CountdownByte(float seconds);

// The hub of a session, seen by every peer and kept across scenes. On the host it runs the game's states.
class HostNetworkObject : public NetworkStateMachine<GameState> {
 public:
  static void Describe(Type<HostNetworkObject>& type);

  HostNetworkObject() : NetworkStateMachine("Set State to {}", "Delay state change to {} for {}s") {}

  void Server_SetState(GameState newState) { SetState(newState); }
  void Server_DelaySetState(GameState newState, float delay) { DelaySetState(newState, delay); }
  bool CanBeStarted() const { return HasStateAuthority() && Current == GameState::Standby; }
  void StartGame();
  void CancelGame();
  void TryUpdateStartGameCountdown(float countdown) { StartGameCountdown = CountdownByte(countdown); }

  std::vector<Ref<GameStateBehaviour>> gameStateBehaviours;
  Ref<HostInGameController> hostInGameController;
  Ref<NetworkRpcInvoker> rpcInvoker;

  Networked<uint8_t> StartGameCountdown;
  Networked<uint8_t> SessionPlayerCount;  // of joins and bots; it never falls

 private:
  void OnCreate() override { GetGameObject().KeepAcrossScenes(); }
  void Spawned() override;
  void SetupStateBehaviour();
  void OnStartGameCountdownUpdated();
  void OnSessionPlayerCountUpdated();
};

}  // namespace tovake
