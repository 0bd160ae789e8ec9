/*
 * Binds each seat of a room to the player record found for its team and index, and lets the host
 * start the match. A seat looks for its record on a timer or when Room rebinds all seats, then
 * copies name, ready state and hero from it until the record is gone. The local player's input
 * goes the other way, through NetworkingManager or a call on the record, and comes back as a
 * change in the record.
 */
#include "session/rooms/room.h"

#include "framework/ui/widgets/item_navigator.h"
#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/network_spawner.h"
#include "session/networking_manager.h"
#include "session/players/network_players_data.h"
#include "session/rooms/matchmaking_room.h"
#include "session/session_extensions.h"

namespace tovake {
namespace {

NetworkingManager& Manager() { return *NetworkingManager::instance(); }

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void RoomSeat::ReadyStateMessages::Describe(Type<ReadyStateMessages>& type) {
  type.FIELD(readyMessage).FIELD(cancelMessage).FIELD(waitingMessage);
}

void RoomSeat::Describe(Type<RoomSeat>& type) {
  type.Extends<UIController>()
      .FIELD(team)
      .FIELD(index)
      .FIELD(mainDisplay)
      .OPTIONAL(characterSelector)
      .OPTIONAL(characterSelectorPrevButton)
      .OPTIONAL(characterSelectorNextButton)
      .FIELD(localPlayerBG)
      .FIELD(proxyPlayerBG)
      .OPTIONAL(characterImage)
      .OPTIONAL(nameText)
      .OPTIONAL(readyButtonText)
      .OPTIONAL(readySprite)
      .OPTIONAL(cancelSprite)
      .FIELD(readyButton)
      .FIELD(switchTeamButton)
      .FIELD(readyStateMessages)
      .FIELD(autoUpdate)
      .FIELD(updateInterval)
      .METHOD(OnClickReady)
      .METHOD(OnClickSwitchTeam);
}

void RoomSeat::OnUpdate() {
  // An interval of 0 or less leaves the countdown at 0 from the start, so such a seat does not
  // refresh itself even with autoUpdate on.
  if (!autoUpdate || currentUpdateCountdown <= 0) return;
  currentUpdateCountdown -= App().clock.deltaTime;
  if (currentUpdateCountdown > 0) return;
  UpdateDisplay();
  currentUpdateCountdown = updateInterval;
}

void RoomSeat::TryBindingData() {
  PlayerDataNetworked* record = Manager().networkPlayersData->GetPlayerData(team, index);
  // The same record again changes nothing, so rebinding all the seats does not subscribe a seat's
  // events twice.
  if (record && currentDataSource == record) return;
  // The old binding is undone first, which drops its subscriptions and leaves the seat empty if no
  // new record is found.
  if (isBinded) CancelDataBinding();
  if (record) SetPlayerDataBinding(*record);
}

void RoomSeat::UpdateDisplay() {
  // Binding calls UpdateDisplay again, but with isBinded already true, so the two methods do not
  // call each other without end.
  if (!isBinded) return TryBindingData();
  // A record that has despawned empties the seat now, and the next refresh looks for a new one.
  if (!currentDataSource || !currentDataSource->IsSpawned()) return CancelDataBinding();
  UpdatePlayerName(currentDataSource->PlayerName->ToString());
  const bool ready = currentDataSource->IsReady;
  // After a press the toggle is true while ready and recordReady are both still false, so the
  // toggle is kept. Once the record turns true it differs from recordReady, and the toggle takes
  // its value.
  if (ready != recordReady && currentDataSource->HasInputAuthority()) {
    isReady = ready;
    SetCharacterSelectionButtonEnable(!isReady);
  }
  recordReady = ready;
  UpdateReadyText(ready);
  // Only other players' seats follow the record here. Copying it into the local seat could put
  // back an older hero while a new choice is still on its way.
  if (characterSelector && !currentDataSource->HasInputAuthority()) {
    characterSelector->OverrideIndex(currentDataSource->SelectedCharacterIndex);
  }
}

void RoomSeat::SetPlayerDataBinding(PlayerDataNetworked& record) {
  currentDataSource = record;
  isBinded = true;
  // Taking both flags from the record means that the UpdateDisplay below sees no change. This must
  // also come before ShowControls, which reads isReady.
  isReady = recordReady = record.IsReady;
  const bool isLocal = record.HasInputAuthority();
  localPlayerBG->SetActive(isLocal);
  proxyPlayerBG->SetActive(!isLocal);
  SetShown(characterImage, true);
  ShowControls(isLocal);
  if (characterSelector) {
    characterSelector->GetGameObject().SetActive(true);
    characterSelector->OverrideIndex(record.SelectedCharacterIndex);
  }
  if (characterSelector && isLocal) {
    characterSelector->SelectedItemUpdatedEvent.Subscribe(this, &RoomSeat::UpdateCharacterIndex);
    if (auto* picker = FindObjectOfType<HeroPicker>()) {
      picker->SelectedCharacterIndexUpdatedEvent.Subscribe(this, &RoomSeat::OnCharacterIndexUpdatedInScene);
    }
  }
  mainDisplay->SetActive(true);
  UpdateDisplay();
}

void RoomSeat::CancelDataBinding() {
  currentDataSource = nullptr;
  isBinded = false;
  localPlayerBG->SetActive(false);
  proxyPlayerBG->SetActive(false);
  SetShown(characterImage, false);
  ShowControls(false);
  // No value marks an empty seat, which a subclass can show differently from a player who is not
  // ready.
  ShowReadyState(std::nullopt);
  UpdatePlayerName("Empty");
  // Without a selector SetPlayerDataBinding subscribed to nothing, so there is nothing more to
  // undo.
  if (!characterSelector) return;
  characterSelector->GetGameObject().SetActive(false);
  characterSelector->SelectedItemUpdatedEvent.Unsubscribe(this);
  if (auto* picker = FindObjectOfType<HeroPicker>()) picker->SelectedCharacterIndexUpdatedEvent.Unsubscribe(this);
}

void RoomSeat::ShowControls(bool shown) {
  readyButton->SetActive(shown);
  switchTeamButton->SetActive(shown);
  // The hero can be changed only in the local seat and only until the player is ready.
  SetCharacterSelectionButtonEnable(shown && !isReady);
}

void RoomSeat::UpdateReadyText(bool ready) {
  if (readyButtonText)
    readyButtonText->text = ready ? readyStateMessages.cancelMessage : readyStateMessages.readyMessage;
  Image* look = readyButton->GetComponent<Image>();
  // A missing sprite, or a button without an Image, leaves the button's look as it is.
  if (Sprite* sprite = ready ? cancelSprite.Get() : readySprite.Get(); sprite && look) look->sprite = sprite;
  ShowReadyState(ready);
}

void RoomSeat::UpdatePlayerName(const std::string& name) {
  if (nameText) nameText->text = name;
}

void RoomSeat::SetCharacterSelectionButtonEnable(bool enable) {
  SetShown(characterSelectorPrevButton, enable);
  SetShown(characterSelectorNextButton, enable);
}

void RoomSeat::OnClickReady() {
  // The toggle flips without waiting for the record, so two quick presses send true and then false
  // even if the record has not moved yet.
  isReady = !isReady;
  Manager().SetPlayerReadyState(isReady);
  SetCharacterSelectionButtonEnable(!isReady);
}

void RoomSeat::OnClickSwitchTeam() {
  // This only sends the request. The seat itself changes when the record's team does and
  // PlayerTeamIdChangedEvent rebinds the seats.
  if (currentDataSource) currentDataSource->Rpc_TrySwitchToNextTeam(currentDataSource->TeamId);
}

void RoomSeat::UpdateCharacterIndex(int characterIndex) { Manager().SetSelectedCharacterIndex(characterIndex); }

// The selector needs no check, since the picker's event is subscribed to only when there is one.
void RoomSeat::OnCharacterIndexUpdatedInScene(int characterIndex) { characterSelector->OverrideIndex(characterIndex); }

void Room::Describe(Type<Room>& type) {
  type.Extends<Component>()
      .OPTIONAL(startGameCountdownText)
      .FIELD(startGameButton)
      .FIELD(roomPlayerUIs)
      .FIELD(startButtonUpdateInterval)
      .METHOD(OnClickStartGame)
      .METHOD(OnClickQuitRoom)
      .METHOD(OnReadyStateUpdated)
      .METHOD(OnCountdownByteUpdated);
}

void Room::OnStart() {
  NetworkPlayersData& players = *Manager().networkPlayersData;
  // A record that goes or changes team can affect more than one seat, so either event makes all of
  // them look again.
  players.PlayerDataDeregisteredEvent.Subscribe(this, &Room::RebindAllRoomPlayerUI);
  players.PlayerTeamIdChangedEvent.Subscribe(this, &Room::RebindAllRoomPlayerUI);
  SessionEventsHandler::instance()->SceneLoadingDoneHandler.Subscribe(this, &Room::OnSceneLoadDone);
}

void Room::OnSceneLoadDone() {
  if (SessionExtensions::IsServerOrHost(Manager().Runner())) ShowStartGameButton();
}

void Room::ShowStartGameButton() { startGameButton->GetGameObject().SetActive(true); }

void Room::OnUpdate() {
  const float now = App().clock.time;
  // The button stays inactive until ShowStartGameButton, so peers that do not host stop here. On
  // the host the default interval of 0.5 has CanStartGame asked about twice a second.
  if (!startGameButton->GetGameObject().IsActiveInHierarchy() || now - lastUpdateTime <= startButtonUpdateInterval)
    return;
  lastUpdateTime = now;
  startGameButton->interactable = Manager().networkSpawner && Manager().networkSpawner->CanStartGame();
}

void Room::RebindAllRoomPlayerUI() {
  for (RoomSeat* seat : roomPlayerUIs) seat->TryBindingData();
}

void Room::OnClickStartGame() { Manager().StartGame(); }
void Room::OnClickQuitRoom() { Manager().LeaveSession(); }
void Room::OnReadyStateUpdated(bool isReady) { Manager().SetPlayerReadyState(isReady); }
void Room::OnCountdownByteUpdated(uint8_t countdown) { ShowCountdown(startGameCountdownText, countdown); }

}  // namespace tovake
