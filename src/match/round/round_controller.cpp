/*
 * Runs a round on the host, from the choice of mode through hero spawning and the start countdown
 * to the winner. StartGame stores the mode and enters the first state; SetupRound must then come
 * before StartRound, as it supplies the time limit, the winning score and the heroes. The time
 * limit and the forfeit timers both lead to EndRound, which isRoundOngoing lets through once per
 * round. emptyTeamId links a team's departure to the later start and to the choice of winner.
 */
#include "match/round/round_controller.h"

#include "combat/entities/game_core.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/player_controller.h"
#include "match/modes/game_mode.h"
#include "match/modes/spawn_points.h"
#include "match/round/battle_log_writer.h"
#include "match/round/round_events.h"
#include "match/round/round_scores.h"
#include "match/round/round_states.h"
#include "match/screens/game_ui_manager.h"
#include "platform/net/describe_network.h"
#include "platform/scene/timers.h"
#include "session/host_network_object.h"
#include "session/network_spawner.h"
#include "session/networking_manager.h"
#include "session/players/player_data_networked.h"
#include "session/players/teams.h"

namespace tovake {
namespace {

// From a team's last player leaving to the end of the round, and the same if that was before it started.
constexpr float kForfeitDelay = 1;
constexpr float kForfeitDelayAfterStart = 3;

// `prepare` is the initializer for a human or a bot. A seat whose player has disconnected, or
// whose character has no in-game prefab, gets no hero and the others go on.
void SpawnHero(NetworkRunner& runner, SessionPlayerInfo& seat, void (PlayerController::*prepare)()) {
  if (seat.disconnected) return;
  const PlayerDataNetworked& record = *seat.dataNetworked;
  const auto heroId = static_cast<GameCharacterId>(record.SelectedCharacterIndex.Get());
  const CharacterDefinition* hero = CharacterLibrary::instance()->GetCharacterDefinition(heroId);
  const GameObject* prefab = hero ? hero->GetInGamePrefab() : nullptr;
  if (!prefab) return;

  const Transform& point = EnvironmentQuerySystem::instance()->GetSpawnPointByPlayerIndex(record.PlayerIndex);
  const auto beforeSpawned = [&](NetworkRunner&, NetworkObject& object) {
    // The seat must point to the new controller first, because the next line calls `prepare`
    // through it.
    seat.playerGameController = object.GetComponent<PlayerController>();
    ((*seat.playerGameController).*prepare)();
  };
  runner.Spawn(*prefab, {point.Position(), point.Rotation(), seat.playerRef, beforeSpawned});
}

}  // namespace

void HostInGameController::Describe(Type<HostInGameController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(gameRoundController).FIELD(hostObj);
}
REGISTER_TYPE(HostInGameController);

void HostInGameController::StartGame() {
  // Stored before the state machine starts, since SetupRound dereferences it.
  currentGameMode = NetworkingManager::instance()->currentGameModeDefinition;
  gameRoundController->Initialize();
}

void HostGameRoundController::Describe(Type<HostGameRoundController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(hostObj).FIELD(inGameController).FIELD(scoreController);
  type.FIELD(roundStateBehaviours).NETWORKED(Delay).NETWORKED(DelayedState).NETWORKED(Previous).NETWORKED(Current);
  type.NETWORKED(StartRoundCountdown, OnStartRoundCountdownUpdated).NETWORKED(StartRoundTime);
}
REGISTER_TYPE(HostGameRoundController);

void HostGameRoundController::OnCreate() {
  // Subscribed at creation, not in Initialize, so a team that empties before the game starts is
  // noticed too.
  NetworkTeamsManager::TeamEmptyAfterPlayerLeftEvent->Subscribe(this,
                                                                &HostGameRoundController::OnTeamEmptyAfterPlayerLeft);
}

void HostGameRoundController::Initialize() {
  SetupStateBehaviour();
  // The first state is set after all behaviours have been registered, so its own behaviour can be
  // found.
  SetState(RoundState::PreStart);
}

void HostGameRoundController::SetupStateBehaviour() {
  for (RoundStateBehaviour* behaviour : roundStateBehaviours) {
    behaviour->Initialize(*this);
    AddStateBehaviour(*behaviour);
  }
}

void HostGameRoundController::OnTick() {
  NetworkStateMachine::OnTick();
  // TimeLimit gives -1 for a mode without one, which the middle test rules out. With a start at 40
  // and a limit of 180, the round ends on the first tick at 220 or later.
  if (isRoundOngoing && timeLimit > 0 && Runner().SimulationTime() - StartRoundTime >= timeLimit) EndRound();
}

void HostGameRoundController::UpdateStartRoundCountdown(float countdown) {
  StartRoundCountdown = CountdownByte(countdown);
}

void HostGameRoundController::OnStartRoundCountdownUpdated() {
  if (GameCore* core = GameCore::instance()) core->gameUIManager->UpdateStartRoundCountdown(StartRoundCountdown);
}

void HostGameRoundController::SetupRound() {
  const GameModeDefinition& mode = *inGameController->currentGameMode;
  timeLimit = mode.TimeLimit();
  scoreController->SetWinningScore(mode.ScoreToWin());
  SpawnHeroes();
  ReportRoundStart();
  hostObj->rpcInvoker->Rpc_ShowRoundInfo(static_cast<int>(mode.gameMode), 0);
}

void HostGameRoundController::SpawnHeroes() {
  const NetworkSpawner& spawner = *NetworkingManager::instance()->networkSpawner;
  for (const auto& [player, seat] : spawner.playerLookup) SpawnHero(Runner(), *seat, &PlayerController::Initialize);
  for (const auto& [id, seat] : spawner.botPlayerLookup) {
    SpawnHero(Runner(), *seat, &PlayerController::InitializeAsBotPlayer);
  }
}

void HostGameRoundController::StartRound() {
  StartRoundTime = Runner().SimulationTime();
  scoreController->OnRoundStarted();
  hostObj->rpcInvoker->Rpc_OnRoundStarted(StartRoundTime);
  NetworkingManager::instance()->OnRoundStarted();
  // Set after the other steps, so an EndRound call made during them has no effect.
  isRoundOngoing = true;
  // A forfeit timer that ran out before the start found no ongoing round and did nothing, so the
  // forfeit is scheduled again here.
  if (emptyTeamId != 0) StartTimer(this, kForfeitDelayAfterStart, [this] { EndRound(); });
}

void HostGameRoundController::OnTeamEmptyAfterPlayerLeft(int teamId) {
  // The first team to empty is kept: if the other one leaves as well, the first still loses.
  if (emptyTeamId == 0) emptyTeamId = teamId;
  StartTimer(this, kForfeitDelay, [this] { EndRound(); });
}

int HostGameRoundController::PickWinner() const {
  // Assumes team ids 1 and 2. If team 1 has emptied, team 2 wins whatever the score; otherwise a
  // single best team wins and a tie gives kNoWinner.
  if (emptyTeamId != 0) return emptyTeamId == 1 ? 2 : 1;
  const std::vector<int> best = scoreController->GetWinningTeamIds();
  return best.size() == 1 ? best.front() : kNoWinner;
}

void HostGameRoundController::EndRound() {
  LogInfo("EndRound - isRoundOngoing:{}", isRoundOngoing ? "True" : "False");
  // The time limit and several timers may all call this. The first call clears the flag and goes
  // on; later ones return here, so the logs and the result are sent once.
  if (!std::exchange(isRoundOngoing, false)) return;
  scoreController->OnRoundEnded();
  const int winnerTeamId = PickWinner();
  SetState(RoundState::Ended);

  // The MVPs are worked out first because both the battle log and the end screen need them.
  const auto [mvpA, mvpB] = GameCore::Current().gameplayManager->CalculateMvp();
  SaveLogDataToAllPlayers(*this, {winnerTeamId, mvpA, mvpB, Runner().SimulationTime() - StartRoundTime});
  hostObj->rpcInvoker->Rpc_ShowGameEndedUI(winnerTeamId, mvpA, mvpB);
  // Cleared after the duration above has been taken from it; the other order would log the whole
  // simulation time.
  StartRoundTime = 0;
  hostObj->Server_SetState(GameState::GameFinished);
}

}  // namespace tovake
