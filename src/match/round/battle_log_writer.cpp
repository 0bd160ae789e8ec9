/*
 * Records a finished round in the participants' stored battle logs and reports rounds to the
 * online service. SaveLogDataToAllPlayers builds one record at once, then a routine requests each
 * participant's stored list in turn. Each answer goes to Server_GetUserData, which appends the
 * record, and on to Server_UpdateLogList, which writes the list back. The match reports take a
 * separate path through the hosting agent and list the players seated at that moment.
 */
#include "match/round/battle_log_writer.h"

#include "combat/entities/game_core.h"
#include "combat/entities/heroes/player_controller.h"
#include "framework/core/helpers/dates.h"
#include "match/battle_log.h"
#include "match/round/player_round_data.h"
#include "platform/online/hosting_agent.h"
#include "platform/online/service_client.h"
#include "platform/online/wire/hosting.h"
#include "platform/online/wire/progress.h"
#include "platform/scene/timers.h"
#include "session/headless/headless_manager.h"
#include "session/networking_manager.h"
#include "session/players/network_players_data.h"

namespace tovake {
namespace {

// The wait follows every participant, including those without an account. With six, the last
// request goes out after 25 seconds and the routine ends after 30, so the host component has to
// last that long.
constexpr float kSecondsPerParticipant = 5;

using CacheLookup = std::map<int, const PlayerDataNetworkedCache*>;

// The map holds pointers into the session's cache list, so use it before that list can change, as
// BuildRecord does.
CacheLookup CachesByPlayerIndex() {
  const auto& caches = NetworkingManager::instance()->networkPlayersData->GetAllPlayersDataCaches();
  LogInfo("networkPlayerDataList count : {}", caches.size());
  CacheLookup lookup;
  for (const PlayerDataNetworkedCache& cache : caches) {
    // emplace keeps the first entry for an index; a later duplicate is logged and dropped.
    if (lookup.emplace(cache.PlayerIndex, &cache).second) {
      LogInfo("Add pair into playerNetworkDataLookupByPlayerIndex - {} | {} | {}", cache.PlayerIndex,
              cache.SelectedCharacterIndex, cache.PlayerName);
    } else {
      LogInfo("playerNetworkDataLookupByPlayerIndex - duplicate key! PlayerIndex: {}", cache.PlayerIndex);
    }
  }
  return lookup;
}

BattleLogEntry BuildRecord(const RoundOutcome& outcome) {
  const CacheLookup caches = CachesByPlayerIndex();
  BattleLogEntry entry{.gameMode = static_cast<int>(NetworkingManager::instance()->finalGameMode),
                       .matchDuration = outcome.matchDuration,
                       .winnerTeamId = outcome.winnerTeamId,
                       .matchStartedDate = DateTime::Now().ToIso8601()};
  for (const PlayerController* player : GameCore::Current().gameplayManager->GetAllPlayerData()) {
    BattleLogPlayerEntry& line = entry.playerDatas.emplace_back();
    line.teamId = player->teamId;
    // The score is copied, not worked out here, so CalculateFinalPerformanceScore must have run
    // before the record is built.
    line.performanceScore = player->roundData->FinalPerformanceScore;
    line.isMvp = player->playerIndex == outcome.mvpPlayerIndexA || player->playerIndex == outcome.mvpPlayerIndexB;
    // A player without a cache entry still gets a line with team and score, but no backendId, so
    // no log is written for that player.
    if (const auto cache = caches.find(player->playerIndex); cache != caches.end()) {
      line.playerName = cache->second->PlayerName;
      line.backendId = cache->second->BackendId;
      line.characterIndex = cache->second->SelectedCharacterIndex;
    }
  }
  return entry;
}

// The whole list is written, so a write sent again while the service is away stores the same list, once. Only the
// server's own end keeps it from the player then.
void Server_UpdateLogList(const std::string& backendId, const std::string& logListJson) {
  LogInfo("Server_UpdateLogList - backendId:{} | logListJson:{}", backendId, logListJson);
  App().Get<ServiceClient>().Call(
      Owner::WholeRun(), wire::HostUpdatePlayerData{backendId, {{BattleLogList::LogKey, logListJson}}},
      [](const wire::Empty&) { LogInfo("Server_UpdateLogList - OnSuccess"); },
      [](const ServiceError& error) { LogInfo("Server_UpdateLogList - OnError! {}", error.message); },
      Delivery::UntilAnswered);
}

// Stored text that cannot be read is left as it is.
void Server_GetUserData(const wire::PlayerData& result, const BattleLogEntry& currentLog) {
  // A player without this key is read from the text "0" instead, so a missing entry takes the same
  // path as a stored one.
  auto list = BattleLogList::FromStoredText(wire::FindValue(result.data, BattleLogList::LogKey).value_or("0"));
  if (!list) return;
  list->Append(currentLog);
  Server_UpdateLogList(result.playerId, list->ToStoredText());
}

// The record is taken by value because the routine runs on long after its caller has returned; a
// reference would dangle at the first wait.
Routine Server_SaveLogRoutine(BattleLogEntry currentLog) {
  LogInfo("Server_SaveLog - battleLogEntry: {}", currentLog.matchStartedDate);
  LogInfo("player count: {}", currentLog.playerDatas.size());
  for (const BattleLogPlayerEntry& line : currentLog.playerDatas) {
    if (line.backendId && !line.backendId->empty()) {
      // The callback owns a copy of the record, since the answer may arrive after the routine has
      // moved on or ended.
      App().Get<ServiceClient>().Call(
          Owner::WholeRun(), wire::HostGetPlayerData{*line.backendId, {BattleLogList::LogKey}},
          [currentLog](const wire::PlayerData& result) { Server_GetUserData(result, currentLog); }, {},
          Delivery::UntilAnswered);
    }
    co_await WaitSeconds(kSecondsPerParticipant);
  }
}

// The humans in the session now; bots have no account.
std::vector<wire::MatchSeat> SeatedPlayers() {
  std::vector<wire::MatchSeat> seats;
  for (const PlayerDataNetworked* record : NetworkingManager::instance()->networkPlayersData->GetAllPlayersData()) {
    // An empty id marks a seat without an account, which is left out of the report.
    if (std::string id = record->BackendId->ToString(); !id.empty()) seats.push_back({std::move(id), record->TeamId});
  }
  return seats;
}

// Only a dedicated server that the service has signed in was given a match by it.
bool HasAMatchToReport() {
  // Find may yield null, so the pointer is tested before IsSignedIn is called.
  const ServiceClient* client = App().Find<ServiceClient>();
  return *HeadlessManager::IsHeadless && client && client->IsSignedIn();
}

}  // namespace

void SaveLogDataToAllPlayers(Component& host, const RoundOutcome& outcome) {
  if (HasAMatchToReport()) {
    // Sent before the logs, so the result does not wait for the slow routine.
    App().Get<HostingAgent>().SendReport(wire::ReportMatchEnd{SeatedPlayers(), outcome.winnerTeamId});
  }
  // BuildRecord runs here, not inside the routine, so players who leave or change during the waits
  // do not alter what is logged.
  host.StartRoutine(Server_SaveLogRoutine(BuildRecord(outcome)));
}

void ReportRoundStart() {
  if (HasAMatchToReport()) App().Get<HostingAgent>().SendReport(wire::ReportMatchStart{SeatedPlayers()});
}

}  // namespace tovake
