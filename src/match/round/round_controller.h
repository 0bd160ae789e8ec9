// The host's side of a match. Both components are on the host object, so they outlast the switch to the match scene.
#pragma once

#include <vector>

#include "match/round/round_types.h"
#include "session/network_state_machine.h"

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
class HostGameRoundController : public NetworkStateMachine<RoundState> {
 public:
  static void Describe(Type<HostGameRoundController>& type);

  HostGameRoundController() : NetworkStateMachine("Set Round State to {}", "Delay round state change to {} for {}s") {}

  void Initialize();
  using NetworkStateMachine::DelaySetState;
  using NetworkStateMachine::SetState;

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

  float timeLimit = -1;
  bool isRoundOngoing = false;
  int emptyTeamId = 0;  // the team that forfeits
};

}  // namespace tovake
