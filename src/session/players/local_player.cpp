/*
 * Keeps the choices made at this device and passes later ones on to the player's networked record.
 * PlayerData is plain local state, which the record reads when it spawns under this player's
 * authority. After that, changes go through LocalPlayerSessionInfoHolder, whose one optional entry
 * is shared by its requests and its queries. RegisterLocalPlayerSessionInfo has to fill that entry
 * before a request has an effect or a query gives a real answer.
 */
#include "session/players/local_player.h"

#include "backend/holders/data_holders.h"
#include "combat/entities/heroes/character_definition.h"
#include "match/modes/game_mode.h"
#include "match/tutorial.h"
#include "platform/data/describe.h"
#include "platform/text/strings.h"
#include "session/networking_manager.h"
#include "session/players/player_data_networked.h"

namespace tovake {

REGISTER_TYPE(PlayerData);
REGISTER_TYPE(LocalPlayerSessionInfoHolder);

void PlayerData::Describe(Type<PlayerData>& type) {
  type.Extends<Component>()
      .OPTIONAL(profileDataSO)
      .FIELD(playerName)
      .FIELD(selectedCharacterIndex)
      .FIELD(tryCharacterIndex)
      .FIELD(selectedConnectionMode)
      .FIELD(selectedGameMode);
}

// Zero-padded to three digits, so 7 gives P007.
std::string PlayerData::GetRandomPlayerName() { return fmt::format("P{:03}", App().random.Range(0, 999)); }

void PlayerData::UpdatePlayerName() {
  const bool wasTypedIn = *NetworkingManager::IsLauncherMode && !IsBlank(playerName);
  // A name survives only if it is not blank and the game runs in launcher mode. Otherwise the
  // profile's name overwrites it, and a random one does when there is no profile.
  if (!wasTypedIn) playerName = profileDataSO ? profileDataSO->holder.currentData.playerName : GetRandomPlayerName();
}

int PlayerData::GetCharacterIndex() const {
  return *TutorialManager::InTutorial ? tryCharacterIndex : selectedCharacterIndex;
}

void PlayerData::SwitchNextCharacter() {
  // The modulo takes the last index, CharacterCount - 1, back to 0.
  selectedCharacterIndex = (selectedCharacterIndex + 1) % CharacterLibrary::CharacterCount;
}

void LocalPlayerSessionInfoHolder::RegisterLocalPlayerSessionInfo(PlayerNetworkObject& object) {
  // emplace replaces an entry left from before, so registering again needs no ClearData first.
  localSessionPlayerInfo.emplace(object.InputAuthority(), &object, object.GetComponent<PlayerDataNetworked>());
}

void LocalPlayerSessionInfoHolder::SetPlayerReadyState(bool isReady) {
  if (PlayerDataNetworked* record = GetLocalPlayerNetworkData()) record->Rpc_UpdateReadyState(isReady);
}

void LocalPlayerSessionInfoHolder::SetSelectedCharacterIndex(int characterIndex) {
  PlayerDataNetworked* record = GetLocalPlayerNetworkData();
  if (record) record->Rpc_UpdateSelectedCharacterIndex(static_cast<int16_t>(characterIndex));
}

void LocalPlayerSessionInfoHolder::OnUserInteractConfirmed() {
  if (PlayerDataNetworked* record = GetLocalPlayerNetworkData()) record->Rpc_OnUserInteractConfirmed();
}

bool LocalPlayerSessionInfoHolder::IsLocalPlayer(PlayerRef player) const {
  return localSessionPlayerInfo && localSessionPlayerInfo->playerRef == player;
}

PlayerDataNetworked* LocalPlayerSessionInfoHolder::GetLocalPlayerNetworkData() const {
  // Null has two causes, no entry or an entry whose record is gone, and callers need just this one
  // test for both.
  return localSessionPlayerInfo ? localSessionPlayerInfo->dataNetworked.Get() : nullptr;
}

PlayerRef LocalPlayerSessionInfoHolder::GetLocalPlayerRef() const {
  return localSessionPlayerInfo ? localSessionPlayerInfo->playerRef : PlayerRef{};
}

int LocalPlayerSessionInfoHolder::GetLocalTeamId() const {
  const PlayerDataNetworked* record = GetLocalPlayerNetworkData();
  return record ? record->TeamId.Get() : 1;
}

int LocalPlayerSessionInfoHolder::GetLocalPlayerIndex() const {
  const PlayerDataNetworked* record = GetLocalPlayerNetworkData();
  return record ? record->PlayerIndex.Get() : 1;
}

double LocalPlayerSessionInfoHolder::GetLocalPlayerPing() const {
  const NetworkRunner* runner = NetworkingManager::instance()->Runner();
  const PlayerRef player = GetLocalPlayerRef();
  // The tests run left to right, so IsRunning is called only on a runner that exists, and the
  // round trip is asked only for a real player.
  return runner && runner->IsRunning() && !player.IsNone() ? runner->GetPlayerRtt(player) : -1;
}

}  // namespace tovake
