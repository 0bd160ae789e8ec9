/*
 * Keeps one match's registries, entities by a one-byte index and players by player index, and
 * answers queries on them. The state authority hands out entity indexes and the other machines
 * store their own copy under the same number, so an index means the same entity everywhere.
 * Character queries go through CharactersWhere, which skips absent players, and CalculateMvp picks
 * each team's best by score. GameCore follows the links to the host's controllers and gives null
 * while one is missing.
 */
#include "combat/entities/game_core.h"

#include "combat/entities/display/camera_manager.h"
#include "combat/entities/display/damage_visuals.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "framework/core/components/placement.h"
#include "framework/core/helpers/math_helpers.h"
#include "match/modes/game_mode.h"
#include "match/round/player_round_data.h"
#include "match/round/round_controller.h"
#include "match/round/round_events.h"
#include "match/round/round_scores.h"
#include "match/screens/game_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/text/format.h"
#include "platform/ui/canvas.h"
#include "session/host_network_object.h"
#include "session/networking_manager.h"

namespace tovake {
namespace {

// A slot can be empty or hold a player that is not spawned, so this comes before any read of the
// player's round data or character.
bool IsPresent(const PlayerController* player) { return player && player->IsSpawned(); }

}  // namespace

void GameplayManager::Describe(Type<GameplayManager>& type) {
  type.Extends<Component>().OPTIONAL(controlPanelRaycaster);
}
REGISTER_TYPE(GameplayManager);

uint8_t GameplayManager::Server_RegisterNetworkEntity(GameEntity& entity) {
  // Slot 0 stays unused, so 50 slots hold 49 entities. At a count of 48 the test is 49 >= 50 and
  // the entity gets index 49; at 49 it is 50 >= 50 and the next one is refused.
  if (registeredEntityCount + 1 >= kEntitySlots) {
    LogError("{} gets no entity index: a match has room for {} entities", entity.DebugName(), kEntitySlots - 1);
    return 0;
  }
  // The count only grows, so an index is not handed to a second entity during the match.
  gameEntities[++registeredEntityCount] = entity;
  return static_cast<uint8_t>(registeredEntityCount);
}

void GameplayManager::Client_RegisterNetworkEntity(GameEntity& entity, uint8_t index) {
  LogInfo("Client_RegisterNetworkEntity - entity: {} | index: {}", entity.GetName(), index);
  // Index 0 means that the registry had no room, so such an entity is not stored and slot 0 stays
  // empty.
  if (index > 0 && index < kEntitySlots) gameEntities[index] = entity;
}

GameEntity* GameplayManager::GetNetworkEntity(uint8_t index) const {
  // A valid index whose entity has not been registered on this machine yet gives null without a
  // log line.
  if (index > 0 && index < kEntitySlots) return gameEntities[index];
  LogInfo("Get network entity failed. Index : {}", index);
  return nullptr;
}

void GameplayManager::RegisterPlayer(PlayerController& player, int playerIndex, bool isLocal) {
  LogInfo("RegisterPlayer - player: {} | playerIndex: {} | isLocal: {}", player.GetName(), playerIndex,
          ToText(isLocal));
  // Sized at the first registration, so the game mode must be set by then. For a maximum of 6
  // players there are 7 slots: indexes 0 to 6 fit, while 7 is ignored and does not become
  // localPlayer either.
  if (playersByPlayerIndex.empty()) {
    playersByPlayerIndex.resize(NetworkingManager::instance()->currentGameModeDefinition->MaxPlayerAmountInGame() + 1);
  }
  if (playerIndex < 0 || playerIndex >= std::ssize(playersByPlayerIndex)) return;
  playersByPlayerIndex[playerIndex] = player;
  if (isLocal) localPlayer = player;
}

// No value means that there is no such player, which differs from a player whose counts are all 0.
std::optional<GameplayManager::PlayerSummaryInfo> GameplayManager::TryGetPlayerSummaryInfo(int playerIndex) const {
  if (playerIndex < 0 || playerIndex >= std::ssize(playersByPlayerIndex)) return std::nullopt;
  const PlayerController* player = playersByPlayerIndex[playerIndex];
  if (!IsPresent(player)) return std::nullopt;
  const PlayerRoundDataNetworked& data = *player->roundData;
  return PlayerSummaryInfo{data.KillCount, data.DeathCount, data.AssistCount, data.TotalDamageDealt};
}

std::vector<PlayerController*> GameplayManager::GetAllPlayerData() const {
  std::vector<PlayerController*> players;
  for (PlayerController* player : playersByPlayerIndex) {
    if (IsPresent(player)) players.push_back(player);
  }
  return players;
}

// The test sees only spawned players, so it may read their networked state. Those that use
// gameCharacter also count on it being set.
template <class Test>
std::vector<GameCharacter*> GameplayManager::CharactersWhere(const Test& test) const {
  std::vector<GameCharacter*> characters;
  for (const PlayerController* player : playersByPlayerIndex) {
    if (IsPresent(player) && test(*player)) characters.push_back(player->gameCharacter);
  }
  return characters;
}

std::vector<GameCharacter*> GameplayManager::GetAllEnemyCharacters(const GameCharacter& requester) const {
  return CharactersWhere([&](const PlayerController& player) {
    return player.teamId != requester.teamId && player.gameCharacter->CanTargeted();
  });
}

std::vector<GameCharacter*> GameplayManager::GetTeamCharacters(int teamId) const {
  return CharactersWhere(
      [&](const PlayerController& player) { return player.teamId == teamId && player.gameCharacter->CanTargeted(); });
}

std::vector<GameCharacter*> GameplayManager::GetNearbyTeammateCharacters(const GameCharacter& requester,
                                                                         float maxDistance, bool includeSelf) const {
  return CharactersWhere([&](const PlayerController& player) {
    // The requester is settled here, before team and distance, so includeSelf alone decides. Other
    // teammates count even when they cannot be targeted.
    if (player.gameCharacter == &requester) return includeSelf;
    return player.teamId == requester.teamId &&
           Vector3Helper::IsWithinDistanceIgnoreY(player.GetTransform().Position(), requester.GetTransform().Position(),
                                                  maxDistance);
  });
}

std::vector<GameCharacter*> GameplayManager::GetTeamPlayers(bool isLocalTeam) const {
  const int localTeam = localPlayer ? localPlayer->teamId : kTeamA;
  // With the local player on team B, true gives B and false gives A.
  const int team = isLocalTeam ? localTeam : localTeam == kTeamA ? kTeamB : kTeamA;
  return CharactersWhere([team](const PlayerController& player) { return player.teamId == team; });
}

GameplayManager::MvpIndexes GameplayManager::CalculateMvp() {
  const std::vector<PlayerController*> players = GetAllPlayerData();
  LogInfo("CalculateMvp...{}", players.size());
  // Cleared first, so that a team whose players have all left gives -1 and not the result of an
  // earlier call.
  mvpPlayer_TeamA = mvpPlayer_TeamB = nullptr;
  for (PlayerController* player : players) {
    PlayerRoundDataNetworked& data = *player->roundData;
    // Must come before the comparison below. The best so far had its score worked out in an
    // earlier turn of this loop, so both sides are fresh.
    data.CalculateFinalPerformanceScore();
    LogInfo("player CalculateFinalPerformanceScore - zone time: {} | final: {}", data.TotalTimeInZone,
            data.FinalPerformanceScore);

    // Players of neither team still get their score, but cannot become MVP.
    if (player->teamId != kTeamA && player->teamId != kTeamB) continue;
    Ref<PlayerController>& best = player->teamId == kTeamA ? mvpPlayer_TeamA : mvpPlayer_TeamB;
    // best refers to the team's member, so this assignment stores the result. The strict
    // comparison leaves a tie with the lower player index: 40, 55, 55 picks the second player.
    if (!best || data.FinalPerformanceScore > best->roundData->FinalPerformanceScore) best = player;
  }
  return {mvpPlayer_TeamA ? mvpPlayer_TeamA->playerIndex : -1, mvpPlayer_TeamB ? mvpPlayer_TeamB->playerIndex : -1};
}

void GameCore::Describe(Type<GameCore>& type) {
  type.Extends<Component>().FIELD(gameplayManager).FIELD(cameraManager).FIELD(gameUIManager);
  type.FIELD(roundStateEventsInvoker).FIELD(combatVisualManager).FIELD(audioListenerSyncer);
}
REGISTER_TYPE(GameCore);

// Going through a Ref turns a missing instance into an exception, where a null raw pointer would
// be undefined behaviour.
GameCore& GameCore::Current() { return *Ref<GameCore>(instance()); }

HostInGameController* GameCore::GetHostInGameController() {
  // Once the controller is cached, networking stays null and the search is skipped. Until then
  // each call looks again, so callers may simply retry.
  const NetworkingManager* networking = hostInGameController ? nullptr : NetworkingManager::instance();
  if (networking && networking->hostNetworkObject) {
    hostInGameController = networking->hostNetworkObject->hostInGameController;
  }
  return hostInGameController;
}

HostGameRoundController* GameCore::GameRoundController() {
  const HostInGameController* controller = GetHostInGameController();
  // Null travels down the chain: without a host object this gives null, and so does
  // RoundScoreController.
  return controller ? controller->gameRoundController.Get() : nullptr;
}

HostGameRoundScoreController* GameCore::RoundScoreController() {
  const HostGameRoundController* round = GameRoundController();
  return round ? round->scoreController.Get() : nullptr;
}

}  // namespace tovake
