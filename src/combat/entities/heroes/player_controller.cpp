/*
 * Sets up one seat's hero on every peer and keeps the seat's score during a round. A human seat
 * finds its record by input authority as soon as it spawns; for a bot, the authority waits, finds
 * the record and sends its index to all peers. Both paths meet in InitWithData, which fills in the
 * seat, initializes the hero, registers it and subscribes to the round's start and end. Gems and
 * points go through AddScore, so the seat's contribution and the team's score move together.
 */
#include "combat/entities/heroes/player_controller.h"

#include "combat/entities/ai/ai_controller.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_input.h"
#include "framework/core/components/placement.h"
#include "framework/core/helpers/routines.h"
#include "match/modes/gems.h"
#include "match/modes/spawn_points.h"
#include "match/round/player_round_data.h"
#include "match/round/round_events.h"
#include "match/round/round_scores.h"
#include "platform/net/describe_network.h"
#include "session/networking_manager.h"
#include "session/players/network_players_data.h"
#include "session/players/player_data_networked.h"

namespace tovake {
namespace {

const NetworkPlayersData& Players() { return *NetworkingManager::instance()->networkPlayersData; }

// Accepts null so that log lines need no check of their own.
std::string NameOf(const PlayerDataNetworked* record) { return record ? record->GetName() : ""; }

}  // namespace

void PlayerController::Describe(Type<PlayerController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(gameCharacter).FIELD(inputHandler).FIELD(characterDefinition);
  type.FIELD(roundData).FIELD(aiController).FIELD(GemCountUpdatedEvent);
  // A change of GemCount leads to OnChanged_GemCount, which raises the event for listeners, so
  // code that changes the count need not raise it.
  type.NETWORKED(isBot).NETWORKED(GemCount, OnChanged_GemCount).RPC(Rpc_BotInit, HostToAll);
  type.METHOD(CanControl).METHOD(IsAlive).METHOD(DropGems);
}
REGISTER_TYPE(PlayerController);

void PlayerController::Initialize() { aiController->SetBotAiActivation(false); }

void PlayerController::InitializeAsBotPlayer() {
  // Has to be set before the spawn, since Spawned chooses its path by this flag, on the other
  // peers too.
  isBot = true;
  aiController->SetBotAiActivation(true);
}

void PlayerController::InitializeAsTester(int testerTeamId, bool aiControl) {
  isTester = true;
  // Holds as long as no record is found; InitWithData overwrites it otherwise. isBot stays false,
  // so a tester spawns along the human path.
  teamId = testerTeamId;
  if (aiControl) aiController->SetBotAiActivation(true);
}

bool PlayerController::IsAlive() const { return gameCharacter->IsAlive(); }

void PlayerController::Spawned() {
  if (isBot) {
    LogInfo("Bot player spawned");
    // Other peers do nothing yet; their setup begins when the RPC arrives.
    if (HasStateAuthority()) StartRoutine(BotPlayerInitRoutine());
    return;
  }
  InitWithData(Players().GetPlayerData(InputAuthority()));
  if (HasInputAuthority()) GameCore::Current().audioListenerSyncer->target = gameCharacter->body;
}

// The host links the bot's record to this object only once the spawn has returned.
Routine PlayerController::BotPlayerInitRoutine() {
  co_await YieldHelper::WaitForFrame(3);
  const PlayerDataNetworked* record = Players().GetBotPlayerData(*this);
  LogInfo("BotPlayerInitRoutine - Data: {}", NameOf(record));
  if (record) {
    // Only the index is sent, and each peer looks the record up in its own player data.
    Rpc_BotInit(record->PlayerIndex);
  } else {
    LogInfo("Get bot player data failed.");
  }
}

void PlayerController::Rpc_BotInit(int botPlayerIndex) {
  // The guard decides whether the body runs on this peer, so it has to stay first and receive the
  // same arguments.
  if (!RunsHere<&PlayerController::Rpc_BotInit>(botPlayerIndex)) return;
  const PlayerDataNetworked* record = Players().GetBotPlayerData(botPlayerIndex);
  LogInfo("Rpc_BotInit {} | {}", botPlayerIndex, NameOf(record));
  InitWithData(record);
}

void PlayerController::InitWithData(const PlayerDataNetworked* record) {
  // Without a record the index, team and name keep their earlier values, and setup goes on with
  // them.
  if (record) {
    playerIndex = record->PlayerIndex;
    teamId = record->TeamId;
    characterIndex = record->SelectedCharacterIndex;
    PlayerName = record->PlayerName->ToString();
  }

  const bool isLocal = HasInputAuthority();
  // Depends on playerIndex, so the record must be read first. The ally check below needs teamId
  // for the same reason.
  const Vec3 spawnPosition = EnvironmentQuerySystem::instance()->GetSpawnPointByPlayerIndex(playerIndex).Position();
  gameCharacter->InitializeStatsController(characterDefinition->baseStatLookup);
  gameCharacter->InitializeHeadUI(isLocal, IsAllyOfLocalPlayer(), PlayerName);
  gameCharacter->Initialize(*characterDefinition, isLocal, teamId, spawnPosition);
  if (isLocal) gameCharacter->SetupAsLocalCharacter();

  GameCore& core = GameCore::Current();
  // Registered only after the hero is initialized, so whoever gets the seat from the manager finds
  // a hero that is set up.
  core.gameplayManager->RegisterPlayer(*this, playerIndex, isLocal);
  core.roundStateEventsInvoker->RoundStartedEvent.Subscribe(this, &PlayerController::OnRoundStarted);
  core.roundStateEventsInvoker->RoundEndedEvent.Subscribe(this, &PlayerController::OnRoundEnded);
}

// Testers are compared by team with the registered local player, and are no allies while there is
// none. Bots have no input authority and are judged by team; a human is judged by authority, and
// the local player counts as its own ally.
bool PlayerController::IsAllyOfLocalPlayer() const {
  if (isTester) {
    const PlayerController* localPlayer = GameCore::Current().gameplayManager->localPlayer;
    return localPlayer && localPlayer->teamId == teamId;
  }
  if (InputAuthority().IsNone()) return Players().IsBotPlayerSameTeam(teamId);
  return HasInputAuthority() || Players().IsSameTeam(InputAuthority());
}

void PlayerController::OnRoundStarted(float) {
  LogInfo("OnRoundStarted - Player Id: {}", InputAuthority().PlayerId());
  canControl = true;
}

// Takes negative scores too: after contributing 5, a call with -3 leaves 2 and takes 3 from the
// team.
void PlayerController::AddScore(int score) {
  // First, since the team's score may end the round, and with it pick the best players.
  scoreContributed += score;
  roundData->ScoreContributed = scoreContributed;
  GameCore* core = GameCore::instance();
  // Without a core or a score controller, only the seat's own numbers change.
  if (HostGameRoundScoreController* scores = core ? core->RoundScoreController() : nullptr) {
    scores->AddScore(teamId, score);
  }
}

void PlayerController::GemCollected() {
  GemCount += 1;
  AddScore(1);
}

void PlayerController::DropGems() {
  const int count = GemCount;
  if (count == 0) return;
  // Cleared before the score changes, because that change may end the round and its listeners
  // should not find gems that are already being dropped. With 4 gems, the count goes to 0 and then
  // the score falls by 4.
  GemCount = 0;
  AddScore(-count);

  const GameCore* core = GameCore::instance();
  // A match without a gem generator still loses the points, but nothing is put on the ground.
  if (core && core->gameplayManager->gemGenerator) {
    core->gameplayManager->gemGenerator->DropGems(count, GetTransform().Position(), playerIndex);
  }
}

void PlayerController::OnUpdate() {
  // Adds frame time, not tick time, for as long as the zone flag is set.
  if (inZone) roundData->TotalTimeInZone += App().clock.deltaTime;
}

// A player who leaves during the round takes their points along; gems fall to the ground instead.
void PlayerController::Despawned() {
  // canControl limits this to a running round, so leaving before the start or after the end does
  // not touch the score. The runner check skips it when the whole session is shutting down.
  if (!canControl || !Runner().IsServer() || !Runner().IsRunning()) return;
  LogInfo("PlayerController - Despawned - scoreContributed: {}", scoreContributed);
  if (GemCount > 0) {
    DropGems();
  } else {
    // Cancels the full contribution: a seat that brought in 7 takes 7 from the team and ends at 0.
    AddScore(-scoreContributed);
  }
}

}  // namespace tovake
