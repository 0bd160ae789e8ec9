/*
 * Holds the record of each participant and answers questions about them, such as who is on which
 * team and whether all are ready. Records add themselves when they spawn and ask to be removed
 * when they despawn; humans go into a map by PlayerRef, bots into a list that ClearAllDatas
 * empties. The searches by team or index run over lists built by the GetAll methods, which
 * therefore decide who counts as there. OnRoundStarted copies the values of those listed, and the
 * copies outlast the records.
 */
#include "session/players/network_players_data.h"

#include "combat/entities/heroes/player_controller.h"
#include "platform/data/describe.h"
#include "session/network_spawner.h"
#include "session/networking_manager.h"

namespace tovake {
namespace {

// The null test has to come first. The record sets isDespawned itself in Despawned, so one that is
// still referenced after that no longer counts.
bool IsPresent(const PlayerDataNetworked* record) { return record && record->IsSpawned() && !record->isDespawned; }

bool IsDedicatedServer() {
  const NetworkRunner* runner = NetworkingManager::instance()->Runner();
  // Without a runner the answer is false, so a peer outside a session is treated like a client.
  return runner && !runner->IsPlayer();
}

PlayerDataNetworked* FindFirst(const NetworkPlayersData::Records& records, auto condition) {
  const auto found = std::ranges::find_if(records, [&](PlayerDataNetworked* record) { return condition(*record); });
  return found == records.end() ? nullptr : *found;
}

}  // namespace

REGISTER_TYPE(NetworkPlayersData);

void NetworkPlayersData::RegisterPlayerData(PlayerRef player, PlayerDataNetworked& record) {
  LogInfo("RegisterPlayerData: {} {}", player.ToString(), record.DebugName());
  if (player.IsNone()) {
    // Bots share the empty PlayerRef and could not be told apart as map keys, so they go into a
    // list. A human who registers again replaces the former entry instead.
    botPlayerDatas.emplace_back(record);
  } else {
    playerDataLookup[player] = record;
  }
  record.TeamIdChangedEvent.Subscribe(this, &NetworkPlayersData::OnPlayerTeamIdChanged);
  PlayerDataRegisteredEvent.Raise();
  if (record.HasInputAuthority()) localPlayerData = record;
}

void NetworkPlayersData::DeregisterPlayerData(PlayerRef player) {
  LogInfo("DeregisterPlayerData");
  // extract takes the entry out and still hands over the record, which is needed to unsubscribe
  // from it. A bot comes here with the empty PlayerRef, which is never a key in the map, so
  // nothing is extracted and the bot stays in its list.
  if (const auto entry = playerDataLookup.extract(player)) {
    entry.mapped()->TeamIdChangedEvent.Unsubscribe(this);
    LogInfo("DeregisterPlayerData success");
    if (entry.mapped() == localPlayerData) localPlayerData = nullptr;
  }
  // Raised whether or not an entry was found, so listeners also hear of a bot that despawns.
  PlayerDataDeregisteredEvent.Raise();
}

void NetworkPlayersData::ClearAllDatas() {
  playerDataLookup.clear();
  playerDataCaches.clear();
  botPlayerDatas.clear();
  localPlayerData = nullptr;
}

PlayerDataNetworked* NetworkPlayersData::GetPlayerData(int teamId, int playerIndex) const {
  // Humans are searched before bots. IsPresent is tested again because the bot list also holds
  // bots that have despawned.
  return FindFirst(GetAllPlayersAndBotsData(), [&](const PlayerDataNetworked& record) {
    return IsPresent(&record) && record.TeamId == teamId && record.PlayerIndex == playerIndex;
  });
}

PlayerDataNetworked* NetworkPlayersData::GetPlayerData(PlayerRef player) const {
  const auto entry = playerDataLookup.find(player);
  if (entry == playerDataLookup.end()) {
    LogInfo("Get player data failed. Player Ref not exist in lookup. PlayerRef: {}", player.ToString());
    return nullptr;
  }
  PlayerDataNetworked* record = entry->second;
  // An entry can be in the map while its record is not spawned, and callers get null for it just
  // as for an unknown player.
  if (IsPresent(record)) return record;
  LogInfo("Get player data failed. Data is null or data.Object is null. PlayerRef: {}; Data: {}", player.ToString(),
          record ? record->DebugName() : "");
  return nullptr;
}

std::string NetworkPlayersData::GetPlayerName(PlayerRef player) const {
  const PlayerDataNetworked* record = GetPlayerData(player);
  return record ? record->PlayerName->ToString() : "";
}

int NetworkPlayersData::GetTeamId(PlayerRef player) const {
  const PlayerDataNetworked* record = GetPlayerData(player);
  return record ? record->TeamId.Get() : 0;
}

int NetworkPlayersData::GetPlayerIndex(PlayerRef player) const {
  const PlayerDataNetworked* record = GetPlayerData(player);
  return record ? record->PlayerIndex.Get() : 0;
}

PlayerDataNetworked* NetworkPlayersData::GetBotPlayerData(const PlayerController& controller) const {
  const NetworkSpawner* spawner = NetworkingManager::instance()->networkSpawner;
  if (!spawner) return nullptr;
  // A controller does not lead to its record directly, so the spawner's bots are searched for the
  // one that holds this very controller object.
  for (const auto& [botId, info] : spawner->botPlayerLookup) {
    if (info->playerGameController == &controller) return info->dataNetworked;
  }
  return nullptr;
}

PlayerDataNetworked* NetworkPlayersData::GetBotPlayerData(int playerIndex) const {
  // Presence is not tested here, so a bot that has despawned can still be found, unlike in the
  // search by team and index.
  return FindFirst(GetAllBotPlayersData(), [&](auto& record) { return record.PlayerIndex == playerIndex; });
}

NetworkPlayersData::Records NetworkPlayersData::GetAllPlayersData() const {
  Records records;
  for (const auto& [player, record] : playerDataLookup) {
    if (IsPresent(record)) records.push_back(record);
  }
  return records;
}

// Only a record whose object no longer exists is left out.
NetworkPlayersData::Records NetworkPlayersData::GetAllBotPlayersData() const {
  Records records;
  for (const Ref<PlayerDataNetworked>& record : botPlayerDatas) {
    if (record) records.push_back(record);
  }
  return records;
}

NetworkPlayersData::Records NetworkPlayersData::GetAllPlayersAndBotsData() const {
  Records records = GetAllPlayersData();
  std::ranges::copy(GetAllBotPlayersData(), std::back_inserter(records));
  return records;
}

std::vector<std::string> NetworkPlayersData::GetCurrentWaitingPlayerNames() const {
  std::vector<std::string> names;
  for (const PlayerDataNetworked* record : GetAllPlayersData()) {
    // The local player is left out, since the names are of those whom this player is waiting for.
    if (localPlayerData != record && !record->UserInteractConfirmed) names.push_back(record->PlayerName->ToString());
  }
  return names;
}

bool NetworkPlayersData::IsSameTeam(PlayerRef player) const {
  const PlayerDataNetworked* record = GetPlayerData(player);
  return record && (IsDedicatedServer() ? record->TeamId == 1 : IsBotPlayerSameTeam(record->TeamId));
}

bool NetworkPlayersData::IsBotPlayerSameTeam(int teamId) const {
  // Takes just a team id, so IsSameTeam can use it for humans too. Without a local record the
  // answer is false for every team.
  return localPlayerData && localPlayerData->TeamId == teamId;
}

bool NetworkPlayersData::AllHumans(auto condition) const {
  // Absent records pass, so a player who has gone cannot hold up the others. With no humans at all
  // the result is true. Bots are not asked.
  return std::ranges::all_of(playerDataLookup,
                             [&](const auto& entry) { return !IsPresent(entry.second) || condition(*entry.second); });
}

bool NetworkPlayersData::AreAllPlayersLoadedTargetScene(int sceneIndex) const {
  // A dedicated server has no player to report its scene through a record, so its own scene is
  // compared separately.
  return AllHumans([&](const PlayerDataNetworked& record) { return record.ActiveSceneIndex == sceneIndex; }) &&
         (!IsDedicatedServer() || NetworkingManager::instance()->networkSpawner->ServerCurrentSceneIndex == sceneIndex);
}

bool NetworkPlayersData::AreAllPlayersInteractConfirmed() const {
  return AllHumans([](const PlayerDataNetworked& record) { return record.UserInteractConfirmed.Get(); });
}

bool NetworkPlayersData::AreAllPlayersReady() const {
  return AllHumans([](const PlayerDataNetworked& record) { return record.IsReady.Get(); });
}

void NetworkPlayersData::Server_ResetAllClientsInteractConfirmedState() {
  // Bots keep their value, which does no harm to the check, as AllHumans looks only at the player
  // map.
  for (PlayerDataNetworked* record : GetAllPlayersData()) record->UserInteractConfirmed = false;
}

void NetworkPlayersData::OnRoundStarted() {
  // Cleared first, or the participants of the previous round would be listed again beside those of
  // this one.
  playerDataCaches.clear();
  for (const PlayerDataNetworked* record : GetAllPlayersData()) playerDataCaches.emplace_back(*record);
  for (const PlayerDataNetworked* record : GetAllBotPlayersData()) {
    LogInfo("Adding bot data to playerDataCaches");
    LogInfo("PlayerIndex: {}", record->PlayerIndex);
    playerDataCaches.emplace_back(*record);
  }
}

void NetworkPlayersData::LogPlayerInfos() const {
  for (const PlayerDataNetworked* record : GetAllPlayersData()) {
    LogInfo("{} | {} | {} | {}", record->PlayerIndex, record->PlayerName->ToString(), record->TeamId,
            record->SelectedCharacterIndex);
  }
}

}  // namespace tovake
