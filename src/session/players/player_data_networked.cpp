/*
 * Shares each participant's name, hero, mode vote, team and readiness between the peers, with the
 * host deciding. On the owner's side Spawned sends the local choices through Rpc_ methods, whose
 * bodies check some of the values before they write the networked fields. Team requests go on to
 * the teams manager, which writes TeamId and PlayerIndex. The hero choice has a state of its own:
 * heroRule starts at AnyHero, may pass to Asking while the service is queried, and then ends in
 * Unlocked or FreeHeroes. Changes of team, index and readiness come out again as events.
 */
#include "session/players/player_data_networked.h"

#include "backend/account/account_manager.h"
#include "backend/account/user_data_manager.h"
#include "combat/entities/heroes/character_definition.h"
#include "match/modes/game_mode.h"
#include "platform/net/describe_network.h"
#include "platform/online/service_client.h"
#include "platform/online/wire/progress.h"
#include "platform/scene/scenes.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "session/network_spawner.h"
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
  // Three tests pick the remote humans on the host: state authority means the host, input
  // authority would mean its own player, and no input authority at all means a bot. For the others
  // heroRule stays at AnyHero.
  if (HasStateAuthority() && !HasInputAuthority() && !InputAuthority().IsNone()) AskForUnlockedHeroes();
  if (HasInputAuthority()) {
    SendOwnChoices();
    // Lets OnSceneLoadDone reach this record. Only the owner subscribes, so each player reports
    // its own scene and nobody else's.
    Runner().AddCallbacks(*this);
  }
  NetworkingManager::instance()->networkPlayersData->RegisterPlayerData(InputAuthority(), *this);
}

// The writes show the owner its choices until the host's state comes.
void PlayerDataNetworked::SendOwnChoices() {
  PlayerData& choices = *NetworkingManager::instance()->playerLocalData;
  // Has to run before playerName is read further down, as it may replace it with the profile's
  // name or a random one.
  choices.UpdatePlayerName();
  SelectedCharacterIndex = static_cast<int16_t>(choices.GetCharacterIndex());
  Rpc_UpdateSelectedCharacterIndex(SelectedCharacterIndex);
  SelectedGameModeIndex = static_cast<int16_t>(choices.selectedGameMode);
  Rpc_UpdateSelectedGameModeIndex(SelectedGameModeIndex);
  // The profile's name can itself be blank, so UpdatePlayerName alone does not ensure that there
  // is something to show.
  Rpc_ChangePlayerName(IsBlank(choices.playerName) ? "Player" : choices.playerName);

  LogInfo("PlayerDataNetworked - OnSpawned - preferedTeamId:{}", choices.preferedTeamId);
  // With 0, when matchmaking assigned no team, no request goes out and the player keeps the seat
  // given on joining.
  if (const auto prefered = static_cast<int16_t>(choices.preferedTeamId); prefered > 0) {
    Rpc_TrySwitchToPreferedTeam(TeamId, prefered);
  }

  const std::string backendId(Trim(*BackendModule::BackendAccountManager::UserBackendId));
  BackendId = backendId;
  Rpc_UpdateBackendId(backendId);
}

void PlayerDataNetworked::Despawned() {
  // The registry keeps its reference to a bot after this, and the flag is how its lookups can tell
  // that the bot has gone.
  isDespawned = true;
  NetworkingManager::instance()->networkPlayersData->DeregisterPlayerData(InputAuthority());
}

void PlayerDataNetworked::OnSceneLoadDone(NetworkRunner& runner) {
  Rpc_OnSceneLoaded(static_cast<int16_t>(runner.CurrentScene()));
}

void PlayerDataNetworked::Rpc_ChangePlayerName(const std::string& name) {
  // Each Rpc_ method starts with RunsHere, given the method itself and its arguments, and acts
  // only if that returns true. A new one needs the same guard and its own entry in Describe.
  if (RunsHere<&PlayerDataNetworked::Rpc_ChangePlayerName>(name)) PlayerName = name;
}

void PlayerDataNetworked::Rpc_OnSceneLoaded(int16_t sceneIndex) {
  if (!RunsHere<&PlayerDataNetworked::Rpc_OnSceneLoaded>(sceneIndex)) return;
  // The scenes of a session are the host's, and every peer compares this with one of them.
  if (Scenes::NameOf(sceneIndex).empty()) return LogInfo("Rpc_OnSceneLoaded - no such scene: {}", sceneIndex);
  ActiveSceneIndex = sceneIndex;
}

void PlayerDataNetworked::Rpc_OnUserInteractConfirmed() {
  if (RunsHere<&PlayerDataNetworked::Rpc_OnUserInteractConfirmed>()) UserInteractConfirmed = true;
}

void PlayerDataNetworked::Rpc_UpdateSelectedCharacterIndex(int16_t characterIndex) {
  if (RunsHere<&PlayerDataNetworked::Rpc_UpdateSelectedCharacterIndex>(characterIndex)) ChooseHero(characterIndex);
}

// A choice that is refused leaves the last one that was taken.
void PlayerDataNetworked::ChooseHero(int16_t characterIndex) {
  const auto hero =
      CharacterLibrary::instance()->characterDefinitionLookup.Find(static_cast<GameCharacterId>(characterIndex));
  // The index is whatever the owner sent, so it may match no entry, or an entry that holds no
  // definition. Both are refused before anything changes.
  if (!hero || !*hero) return LogInfo("Rpc_UpdateSelectedCharacterIndex - no such hero: {}", characterIndex);
  // The round's portraits and battle log name the hero in play by this record.
  if (IsHeroInPlay()) return LogInfo("Rpc_UpdateSelectedCharacterIndex - the hero is in play already");
  // A newer choice cancels the one that waits. If the owner picks a hero that must wait and then a
  // free one, the free one is taken at once, and the later answer does not bring the first one
  // back.
  awaitedCharacterIndex.reset();
  // The list counts only under Unlocked. While Asking, and under FreeHeroes, the test is made
  // without it.
  if (heroRule == HeroRule::AnyHero ||
      (*hero)->IsUnlockedBy(heroRule == HeroRule::Unlocked ? unlockedCharacterIds : "")) {
    SelectedCharacterIndex = characterIndex;
  } else if (heroRule == HeroRule::Asking) {
    awaitedCharacterIndex = characterIndex;
  } else {
    LogInfo("Rpc_UpdateSelectedCharacterIndex - the player has not unlocked {}", EnumName((*hero)->characterId));
  }
}

bool PlayerDataNetworked::IsHeroInPlay() const {
  const NetworkSpawner* spawner = NetworkingManager::instance()->networkSpawner.Get();
  if (!spawner) return false;
  const auto seat = spawner->playerLookup.find(InputAuthority());
  // Having a seat is not enough: the choice stays open until the seat has a hero, and it is closed
  // while that hero exists.
  return seat != spawner->playerLookup.end() && seat->second->playerGameController;
}

// Which heroes a player has is the service's word, never the player's own: the trophy road gives them.
void PlayerDataNetworked::AskForUnlockedHeroes() {
  using BackendModule::BackendUserDataManager::dataKey_UnlockedCharacterIds;
  ServiceClient* service = App().Find<ServiceClient>();
  const std::string playerId = Runner().VerifiedPlayerId(InputAuthority());
  // Leaving here keeps heroRule at AnyHero. That happens when there is no service, when it is not
  // signed in, or when the player has no verified id.
  if (!service || !service->IsSignedIn() || playerId.empty()) return;
  // Set before the call, so that a choice which arrives ahead of the answer is judged as waiting
  // and not under AnyHero.
  heroRule = HeroRule::Asking;
  const auto decided = [this] {
    // The slot is emptied before ChooseHero runs. The choice then passes through all the checks
    // again, so an answer that comes once the hero is in play changes nothing.
    if (const std::optional<int16_t> awaited = std::exchange(awaitedCharacterIndex, std::nullopt)) ChooseHero(*awaited);
  };
  service->Call(
      this, wire::HostGetPlayerData{playerId, {dataKey_UnlockedCharacterIds}},
      [this, decided](const wire::PlayerData& result) {
        // The rule and the list have to be in place before decided runs. Under Asking, ChooseHero
        // would only put the choice back to wait, and no second answer would come.
        heroRule = HeroRule::Unlocked;
        unlockedCharacterIds = wire::FindValue(result.data, dataKey_UnlockedCharacterIds).value_or("");
        decided();
      },
      [this, decided](const ServiceError& error) {
        LogWarning("The heroes that a player has unlocked could not be read, so only the free ones are offered: {}",
                   error.Report());
        // The choice that waited was not among the free heroes, so ChooseHero now refuses it and
        // the previous hero stays.
        heroRule = HeroRule::FreeHeroes;
        decided();
      });
}

void PlayerDataNetworked::Rpc_UpdateSelectedGameModeIndex(int16_t gameModeIndex) {
  if (!RunsHere<&PlayerDataNetworked::Rpc_UpdateSelectedGameModeIndex>(gameModeIndex)) return;
  // An unknown mode is dropped and the earlier vote stands.
  if (!IsEnumMember<GameModeType>(gameModeIndex)) {
    return LogInfo("Rpc_UpdateSelectedGameModeIndex - no such mode: {}", gameModeIndex);
  }
  SelectedGameModeIndex = gameModeIndex;
}

void PlayerDataNetworked::Rpc_UpdateBackendId(const std::string& backendId) {
  if (!RunsHere<&PlayerDataNetworked::Rpc_UpdateBackendId>(backendId)) return;
  LogInfo("Rpc_UpdateBackendId: {}", backendId);
  // The host writes this player's battle log under the id, so it takes nobody's word for it.
  const bool isVerified = HasInputAuthority() || backendId == Runner().VerifiedPlayerId(RpcSender());
  // The host's own player is taken at its word; anyone else must send the id verified for the
  // sender. A refusal empties the field, whereas a refused hero leaves the former value.
  BackendId = isVerified && !IsBlank(backendId) ? backendId : "";
}

void PlayerDataNetworked::Rpc_TrySwitchToNextTeam(int16_t currentTeamId) {
  if (!RunsHere<&PlayerDataNetworked::Rpc_TrySwitchToNextTeam>(currentTeamId)) return;
  // The team id is only what the sender believes. Move looks for the player in that team and does
  // nothing if it is not there.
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

// Copies plain values and strings, with no reference back to the record, so the copy stays
// readable after the record is gone.
PlayerDataNetworkedCache::PlayerDataNetworkedCache(const PlayerDataNetworked& record)
    : PlayerName(record.PlayerName->ToString()),
      SelectedCharacterIndex(record.SelectedCharacterIndex),
      PlayerIndex(record.PlayerIndex),
      TeamId(record.TeamId),
      BackendId(record.BackendId->ToString()) {}

}  // namespace tovake
