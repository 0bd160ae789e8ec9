// What the host does in each GameState.
#pragma once

#include "session/host_network_object.h"

namespace tovake {

class NetworkSpawner;

class GameStateBehaviour : public HostStateBehaviour<GameState> {
 public:
  void Init(NetworkSpawner& spawner, HostNetworkObject& hostObject);

 protected:
  Ref<HostNetworkObject> hostObj;
  Ref<NetworkSpawner> networkSpawner;
  Ref<NetworkRunner> runner;
};

// Waits for the players, then counts down; or gives up.
class SessionStandbyState : public GameStateBehaviour {
 public:
  static void Describe(Type<SessionStandbyState>& type);

  GameState State() const override { return GameState::Standby; }
  void OnEnter(GameState prevState) override;
  void OnStateUpdate() override;
  void CancelCountdown();

  bool autoStartGame = false;
  bool headlessAutoStartGame = true;  // takes the other's place on a dedicated server
  float autoStartDelay = 0;
  float maxWaitingTime = 0;      // 0 or less: no limit
  bool cancelOnTimeout = false;  // else it starts with whoever is there

 private:
  void CountDown();
  void SetCurrentStartCountdown(float seconds);
  void StartGame();

  float currentStartCountdown = -1;
  int startCountdownTick = -1;
  TickTimer timeoutTimer;
};

class GamePreStartState : public GameStateBehaviour {
 public:
  GameState State() const override { return GameState::GamePreStart; }
  void OnEnter(GameState prevState) override;
};

class GameOngoingState : public GameStateBehaviour {
 public:
  GameState State() const override { return GameState::GameOngoing; }
  void OnEnter(GameState prevState) override;
};

class GameFinishedState : public GameStateBehaviour {
 public:
  GameState State() const override { return GameState::GameFinished; }
  void OnEnter(GameState prevState) override;
};

}  // namespace tovake
