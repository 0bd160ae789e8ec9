/*
 * Runs the host's side of a match, with each state doing its work in OnEnter. Standby alone also
 * works on each update, where it counts down, cancels or times out. Init has to come before
 * OnEnter, because the states reach the session through the references it stores. Standby leaves
 * through NetworkingManager, pre-start moves itself on to GameOngoing, and the finished state ends
 * the process on a dedicated server.
 */
#include "session/game_states.h"

#include "match/round/round_controller.h"
#include "platform/data/describe.h"
#include "platform/online/hosting_agent.h"
#include "platform/scene/timers.h"
#include "session/headless/headless_manager.h"
#include "session/network_spawner.h"
#include "session/networking_manager.h"
#include "session/players/teams.h"

namespace tovake {
namespace {

constexpr float kQuitDelayAfterGame = 120;

}  // namespace

REGISTER_TYPE(SessionStandbyState);
REGISTER_TYPE(GamePreStartState);
REGISTER_TYPE(GameOngoingState);
REGISTER_TYPE(GameFinishedState);

void GameStateBehaviour::Init(NetworkSpawner& spawner, HostNetworkObject& hostObject) {
  networkSpawner = spawner;
  hostObj = hostObject;
  runner = spawner.GetRunner();
}

void SessionStandbyState::Describe(Type<SessionStandbyState>& type) {
  type.Extends<GameStateBehaviour>()
      .FIELD(autoStartGame)
      .FIELD(headlessAutoStartGame)
      .FIELD(autoStartDelay)
      .FIELD(maxWaitingTime)
      .FIELD(cancelOnTimeout);
}

void SessionStandbyState::OnEnter(GameState) {
  ResetState();
  if (*HeadlessManager::IsHeadless) {
    autoStartGame = headlessAutoStartGame;
  } else {
    for (int i = 0; i < networkSpawner->testAiCount; ++i) networkSpawner->CreateAI();
  }
  if (maxWaitingTime > 0) timeoutTimer = TickTimer::CreateFromSeconds(*runner, maxWaitingTime);
}

void SessionStandbyState::OnStateUpdate() {
  if (pendingExitState || !networkSpawner) return;
  // The countdown outranks the waiting limit: while the game can start by itself, the timeout
  // below is not looked at.
  if (autoStartGame && networkSpawner->CanStartGame()) return CountDown();

  if (startCountdownTick > 0) CancelCountdown();
  if (!timeoutTimer.Expired(*runner)) return;
  if (!cancelOnTimeout) return StartGame();
  // Set before leaving, so that a further update returns at the top instead of cancelling a second
  // time.
  pendingExitState = true;
  hostObj->CancelGame();
}

void SessionStandbyState::CountDown() {
  // The first update only notes the tick, so even a delay of 0 starts the game one update later.
  if (startCountdownTick < 0) {
    startCountdownTick = runner->Tick();
    return;
  }
  const float elapsed = static_cast<float>(runner->Tick() - startCountdownTick) / kTickRate;
  // The clamp gives exactly 0, which the comparison below relies on: with a delay of 5 and 5.5
  // seconds elapsed, -0.5 becomes 0.
  SetCurrentStartCountdown(std::max(autoStartDelay - elapsed, 0.0f));
  if (currentStartCountdown == 0) StartGame();
}

void SessionStandbyState::CancelCountdown() {
  startCountdownTick = -1;
  // CountdownByte turns -1 into 0, which hides the countdown.
  SetCurrentStartCountdown(-1);
}

void SessionStandbyState::SetCurrentStartCountdown(float seconds) {
  currentStartCountdown = seconds;
  hostObj->TryUpdateStartGameCountdown(seconds);
}

void SessionStandbyState::StartGame() {
  pendingExitState = true;
  NetworkingManager::instance()->StartGame();
}

void GamePreStartState::OnEnter(GameState) {
  ResetState();
  hostObj->Server_SetState(GameState::GameOngoing);
  runner->isOpen = false;
  NetworkingManager::instance()->teamsManager->FixSeats();
}

void GameOngoingState::OnEnter(GameState) {
  ResetState();
  hostObj->hostInGameController->StartGame();
}

void GameFinishedState::OnEnter(GameState) {
  ResetState();
  LogInfo("Enter finished state");
  if (*HeadlessManager::IsHeadless)
    StartTimer(Owner::WholeRun(), kQuitDelayAfterGame, [] { App().Get<HostingAgent>().QuitWhenReported(); });
}

}  // namespace tovake
