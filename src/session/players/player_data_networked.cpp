#include "session/players/player_data_networked.h"

#include "backend/account/account_manager.h"
#include "combat/entities/heroes/character_definition.h"
#include "platform/net/describe_network.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "session/players/network_players_data.h"
#include "session/players/teams.h"

namespace tovake {

REGISTER_TYPE(PlayerNetworkObject);
REGISTER_TYPE(PlayerDataNetworked);

SessionPlayerInfo::SessionPlayerInfo(PlayerRef player, PlayerNetworkObject* object, PlayerDataNetworked* record)
    : playerRef(player), playerNetworkObject(object), dataNetworked(record) {}

bool SessionPlayerInfo::IsLocal() const { return playerNetworkObject && playerNetworkObject->HasInputAuthority(); }

void PlayerNetworkObject::Spawned() {
  if (HasInputAuthority()) NetworkingManager::instance()->OnLocalPlayerSpawned(*this);
  LogInfo("CurrentConnectionType: {}", Runner().CurrentConnectionType() == ConnectionType::Direct ? "Direct" : "None");
}

void PlayerDataNetworked::Describe(Type<PlayerDataNetworked>& type) {
  type.Extends<NetworkBehaviour>()
      .NETWORKED(PlayerName)
      .NETWORKED(ActiveSceneIndex)
      .NETWORKED(SelectedCharacterIndex)
      .NETWORKED(SelectedGameModeIndex)
      .NETWORKED(TeamId, OnChanged_TeamId)
      .NETWORKED(PlayerIndex, OnChanged_PlayerIndex)
      .NETWORKED(IsReady, OnChanged_IsReady)
      .NETWORKED(UserInteractConfirmed)
      .NETWORKED(BackendId)
      .RPC(Rpc_ChangePlayerName, OwnerToHost)
      .RPC(Rpc_OnSceneLoaded, OwnerToHost)
      .RPC(Rpc_OnUserInteractConfirmed, OwnerToHost)
      .RPC(Rpc_UpdateSelectedCharacterIndex, OwnerToHost)
      .RPC(Rpc_UpdateSelectedGameModeIndex, OwnerToHost)
      .RPC(Rpc_UpdateBackendId, OwnerToHost)
      .RPC(Rpc_TrySwitchToNextTeam, OwnerToHost)
      .RPC(Rpc_TrySwitchToPreferedTeam, OwnerToHost)
      .RPC(Rpc_UpdateReadyState, OwnerToHost);
}

void PlayerDataNetworked::Spawned() {
  LogInfo("PlayerDataNetworked - Spawned - HasInputAuthority : {}", ToText(HasInputAuthority()));
  if (HasInputAuthority()) {
    SendOwnChoices();
    Runner().AddCallbacks(*this);
  }
  NetworkingManager::instance()->networkPlayersData->RegisterPlayerData(InputAuthority(), *this);
}

// The writes show the owner its choices until the host's state comes.
void PlayerDataNetworked::SendOwnChoices() {
  PlayerData& choices = *NetworkingManager::instance()->playerLocalData;
  choices.UpdatePlayerName();
  SelectedCharacterIndex = static_cast<int16_t>(choices.GetCharacterIndex());
  Rpc_UpdateSelectedCharacterIndex(SelectedCharacterIndex);
  SelectedGameModeIndex = static_cast<int16_t>(choices.selectedGameMode);
  Rpc_UpdateSelectedGameModeIndex(SelectedGameModeIndex);
  Rpc_ChangePlayerName(IsBlank(choices.playerName) ? "Player" : choices.playerName);

  LogInfo("PlayerDataNetworked - OnSpawned - preferedTeamId:{}", choices.preferedTeamId);
  if (const auto prefered = static_cast<int16_t>(choices.preferedTeamId); prefered > 0) {
    Rpc_TrySwitchToPreferedTeam(TeamId, prefered);
  }

  const std::string backendId(Trim(*BackendModule::BackendAccountManager::UserBackendId));
  BackendId = backendId;
  Rpc_UpdateBackendId(backendId);
}

void PlayerDataNetworked::Despawned() {
  isDespawned = true;
  NetworkingManager::instance()->networkPlayersData->DeregisterPlayerData(InputAuthority());
}

void PlayerDataNetworked::OnSceneLoadDone(NetworkRunner& runner) {
  Rpc_OnSceneLoaded(static_cast<int16_t>(runner.CurrentScene()));
}

void PlayerDataNetworked::Rpc_ChangePlayerName(const std::string& name) {
  if (RunsHere<&PlayerDataNetworked::Rpc_ChangePlayerName>(name)) PlayerName = name;
}

void PlayerDataNetworked::Rpc_OnSceneLoaded(int16_t sceneIndex) {
  if (RunsHere<&PlayerDataNetworked::Rpc_OnSceneLoaded>(sceneIndex)) ActiveSceneIndex = sceneIndex;
}

void PlayerDataNetworked::Rpc_OnUserInteractConfirmed() {
  if (RunsHere<&PlayerDataNetworked::Rpc_OnUserInteractConfirmed>()) UserInteractConfirmed = true;
}

void PlayerDataNetworked::Rpc_UpdateSelectedCharacterIndex(int16_t characterIndex) {
  if (!RunsHere<&PlayerDataNetworked::Rpc_UpdateSelectedCharacterIndex>(characterIndex)) return;
  if (CharacterLibrary::instance()->characterDefinitionLookup.Contains(static_cast<GameCharacterId>(characterIndex))) {
    SelectedCharacterIndex = characterIndex;
  }
}

void PlayerDataNetworked::Rpc_UpdateSelectedGameModeIndex(int16_t gameModeIndex) {
  if (RunsHere<&PlayerDataNetworked::Rpc_UpdateSelectedGameModeIndex>(gameModeIndex)) {
    SelectedGameModeIndex = gameModeIndex;
  }
}

void PlayerDataNetworked::Rpc_UpdateBackendId(const std::string& backendId) {
  if (!RunsHere<&PlayerDataNetworked::Rpc_UpdateBackendId>(backendId)) return;
  LogInfo("Rpc_UpdateBackendId: {}", backendId);
  // The host writes this player's battle log under the id, so it takes nobody's word for it.
  const bool isVerified = HasInputAuthority() || backendId == Runner().VerifiedPlayerId(RpcSender());
  BackendId = isVerified && !IsBlank(backendId) ? backendId : "";
}

void PlayerDataNetworked::Rpc_TrySwitchToNextTeam(int16_t currentTeamId) {
  if (!RunsHere<&PlayerDataNetworked::Rpc_TrySwitchToNextTeam>(currentTeamId)) return;
  NetworkingManager::instance()->teamsManager->TrySwitchToNextAvailableTeam(RpcSender(), currentTeamId);
}

void PlayerDataNetworked::Rpc_TrySwitchToPreferedTeam(int16_t currentTeamId, int16_t preferedTeamId) {
  if (!RunsHere<&PlayerDataNetworked::Rpc_TrySwitchToPreferedTeam>(currentTeamId, preferedTeamId)) return;
  LogInfo("Rpc_TrySwitchToPreferedTeam - currentTeamId: {} | preferedTeamId: {}", currentTeamId, preferedTeamId);
  NetworkingManager::instance()->teamsManager->TrySwitchToPreferedTeam(RpcSender(), currentTeamId, preferedTeamId);
}

void PlayerDataNetworked::Rpc_UpdateReadyState(bool isReady) {
  if (RunsHere<&PlayerDataNetworked::Rpc_UpdateReadyState>(isReady)) IsReady = isReady;
}

PlayerDataNetworkedCache::PlayerDataNetworkedCache(const PlayerDataNetworked& record)
    : PlayerName(record.PlayerName->ToString()),
      SelectedCharacterIndex(record.SelectedCharacterIndex),
      PlayerIndex(record.PlayerIndex),
      TeamId(record.TeamId),
      BackendId(record.BackendId->ToString()) {}

}  // namespace tovake
