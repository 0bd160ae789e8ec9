/*
 * Leads the host from the wait for players to the running round. RoundPreStartState is polled
 * through OnStateUpdate: it first waits for the scene to load, sets the round up, then waits for
 * confirmation and counts down to Ongoing, whose entry starts the round. One timer covers both
 * waits, and once it has expired neither holds the round back any longer.
 */
#include "match/round/round_states.h"

#include "framework/core/scenes/scene_flow.h"
#include "match/round/round_controller.h"
#include "match/round/round_events.h"
#include "match/tutorial.h"
#include "platform/data/describe.h"
#include "platform/scene/timers.h"
#include "session/host_network_object.h"
#include "session/networking_manager.h"
#include "session/players/network_players_data.h"

namespace tovake {
namespace {

NetworkPlayersData& Players() { return *NetworkingManager::instance()->networkPlayersData; }

}  // namespace

void RoundStateBehaviour::Initialize(HostGameRoundController& controller) { roundController = controller; }

void RoundPreStartState::Describe(Type<RoundPreStartState>& type) {
  type.Extends<RoundStateBehaviour>().FIELD(clientWaitingTimeout).FIELD(startRoundDelay).FIELD(fadeOutBlackScreenDelay);
}
REGISTER_TYPE(RoundPreStartState);

void RoundPreStartState::ResetState() {
  RoundStateBehaviour::ResetState();
  Players().Server_ResetAllClientsInteractConfirmedState();
  startCountdownTick = -1;
  isRoundSetupped = false;
}

void RoundPreStartState::OnEnter(RoundState) {
  ResetState();
  NetworkRunner& runner = roundController->Runner();
  // The tutorial makes no scene switch, so OnStateUpdate does not wait for a loaded scene there
  // either.
  if (!*TutorialManager::InTutorial) runner.SetActiveScene(SceneIndexer::Game);
  timeoutTimer = TickTimer::CreateFromSeconds(runner, clientWaitingTimeout);
}

void RoundPreStartState::OnStateUpdate() {
  // The countdown has already asked for Ongoing; a further update must not ask again.
  if (pendingExitState) return;
  const bool expired = timeoutTimer.Expired(roundController->Runner());
  if (isRoundSetupped) {
    if (expired || Players().AreAllPlayersInteractConfirmed()) CountDown();
  } else if (expired || *TutorialManager::InTutorial || Players().AreAllPlayersLoadedTargetScene(SceneIndexer::Game)) {
    isRoundSetupped = true;
    roundController->SetupRound();
    StartTimer(this, fadeOutBlackScreenDelay, [this] { CloseBlackScreen(); });
  }
}

void RoundPreStartState::CountDown() {
  // Only ever inside one of the host's ticks, which start at 1: there is always a simulation to count in.
  const int tick = roundController->Runner().Tick();
  if (startCountdownTick < 0) startCountdownTick = tick;
  // The first call gives the full delay. At 60 ticks a second, for example, a delay of 3 is down
  // to 3 - 90 / 60 = 1.5 after 90 ticks.
  const float countdown = startRoundDelay - static_cast<float>(tick - startCountdownTick) / kTickRate;
  roundController->UpdateStartRoundCountdown(countdown);
  if (countdown > 0) return;
  pendingExitState = true;
  roundController->SetState(RoundState::Ongoing);
}

void RoundPreStartState::CloseBlackScreen() {
  // This runs from a timer, so the controller may have despawned or the black screen gone in the
  // meantime.
  if (!roundController->IsSpawned() || !SimpleBlackScreenController::instance()) return;
  // The remote call below is registered for clients only, so the host opens its own view here.
  OpenMatchView();
  roundController->hostObj->rpcInvoker->Rpc_CloseBlackScreen();
}

REGISTER_TYPE(RoundOngoingState);

void RoundOngoingState::OnEnter(RoundState) { roundController->StartRound(); }

REGISTER_TYPE(RoundEndedState);

}  // namespace tovake
