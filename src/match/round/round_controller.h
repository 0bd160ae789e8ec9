// The host's side of a match. Both components are on the host object, so they outlast the switch to the match scene.
#pragma once

#include <vector>

#include "framework/core/base/state_machine.h"
#include "match/round/round_types.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class GameModeDefinition;
class HostGameRoundController;
class HostGameRoundScoreController;
class HostNetworkObject;
class RoundStateBehaviour;

class HostInGameController : public NetworkBehaviour {
 public:
  static void Describe(Type<HostInGameController>& type);

  // Takes the mode that the network manager has settled on, and starts its round.
  void StartGame();

  Ref<HostGameRoundController> gameRoundController;
  Ref<HostNetworkObject> hostObj;
  Ref<GameModeDefinition> currentGameMode;
};

// Runs the session's one round. Other peers see it through the replicated values and the host's remote calls.
class HostGameRoundController : public NetworkBehaviour {
 public:
  static void Describe(Type<HostGameRoundController>& type);

  void Initialize();
  // A state is entered in the next tick.
  void SetState(RoundState newState);
  void DelaySetState(RoundState newState, float delay);

  // Spawns the heroes, and has every peer build the map.
  void SetupRound();
  void StartRound();
  // Only the first call in a running round counts.
  void EndRound();
  void UpdateStartRoundCountdown(float countdown);

  Ref<HostNetworkObject> hostObj;
  Ref<HostInGameController> inGameController;
  Ref<HostGameRoundScoreController> scoreController;
  std::vector<Ref<RoundStateBehaviour>> roundStateBehaviours;

  Networked<TickTimer> Delay;
  Networked<RoundState> DelayedState;
  Networked<RoundState> Previous;
  Networked<RoundState> Current;
  Networked<uint8_t> StartRoundCountdown;
  Networked<float> StartRoundTime;  // simulation time; 0 unless the round is running

 private:
  void OnCreate() override;
  void OnTick() override;
  void OnStartRoundCountdownUpdated();
  void OnTeamEmptyAfterPlayerLeft(int teamId);

  void SetupStateBehaviour();
  void SpawnHeroes();
  int PickWinner() const;

  StateMachine<RoundState> stateMachine;
  float timeLimit = -1;
  bool isRoundOngoing = false;
  int emptyTeamId = 0;  // the team that forfeits
};

}  // namespace tovake
