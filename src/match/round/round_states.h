// What the host does in each state of the round.
#pragma once

#include "match/round/round_types.h"
#include "session/network_state_machine.h"

namespace tovake {

class HostGameRoundController;

class RoundStateBehaviour : public HostStateBehaviour<RoundState> {
 public:
  void Initialize(HostGameRoundController& controller);

 protected:
  Ref<HostGameRoundController> roundController;
};

// Takes every peer to the match scene, sets the round up once all are there, and counts down once all have confirmed.
class RoundPreStartState : public RoundStateBehaviour {
 public:
  static void Describe(Type<RoundPreStartState>& type);

  RoundState State() const override { return RoundState::PreStart; }
  void OnEnter(RoundState prevState) override;
  void OnStateUpdate() override;

  float clientWaitingTimeout = 180;  // for both waits together
  float startRoundDelay = 3;
  float fadeOutBlackScreenDelay = 0;

 private:
  void ResetState() override;
  void CountDown();
  void CloseBlackScreen();

  TickTimer timeoutTimer;
  int startCountdownTick = -1;
  bool isRoundSetupped = false;
};

class RoundOngoingState : public RoundStateBehaviour {
 public:
  RoundState State() const override { return RoundState::Ongoing; }
  void OnEnter(RoundState prevState) override;
};

class RoundEndedState : public RoundStateBehaviour {
 public:
  RoundState State() const override { return RoundState::Ended; }
};

}  // namespace tovake
