/*
 * Adds to the shared Room the parts of a room joined by code: the code's label, the host's mode
 * list and bots for empty seats. The mode lives in playerLocalData, which the list is filled from
 * and written back to.
 */
#include "session/rooms/private_room.h"

#include "match/modes/game_mode.h"
#include "platform/data/describe.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"
#include "session/network_spawner.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "session/rooms/private_room_menu.h"

namespace tovake {

REGISTER_TYPE(PrivateRoomPlayerUI);
REGISTER_TYPE(PrivateRoomManager);

void PrivateRoomPlayerUI::Describe(Type<PrivateRoomPlayerUI>& type) { type.Extends<RoomSeat>().FIELD(readyImage); }

void PrivateRoomManager::Describe(Type<PrivateRoomManager>& type) {
  type.Extends<Room>().FIELD(selectGameModeButton).FIELD(roomCodeText).METHOD(OnGameModeChosen);
}

void PrivateRoomManager::OnStart() {
  *NetworkingManager::IsPrivateRoomMode = true;
  Room::OnStart();
  roomCodeText->text = "Code: " + *PrivateRoomMenuManager::RoomCode;
}

void PrivateRoomManager::ShowStartGameButton() {
  Room::ShowStartGameButton();
  const GameModeType chosen = NetworkingManager::instance()->playerLocalData->selectedGameMode;
  // An option's position equals its mode's index in kOnlineGameModes, and OnGameModeChosen relies
  // on that. A chosen mode that is not in the list leaves 0, the first mode.
  int chosenOption = 0;
  selectGameModeButton->options.clear();
  for (const GameModeType mode : kOnlineGameModes) {
    if (mode == chosen) chosenOption = static_cast<int>(selectGameModeButton->options.size());
    selectGameModeButton->options.push_back(GameModeLibrary::instance()->GetDefinition(mode)->displayName);
  }
  selectGameModeButton->SetValueWithoutNotify(chosenOption);
  // The value was set without a notification, so this call stores the mode, which matters when
  // option 0 has replaced one that is not offered.
  OnGameModeChosen(chosenOption);
  selectGameModeButton->GetGameObject().SetActive(true);
}

// Bots take the seats that nobody holds, so that a room started with few friends, or none, still meets a team.
void PrivateRoomManager::OnClickStartGame() {
  // The seats are filled before the base method starts the game.
  if (NetworkSpawner* spawner = NetworkingManager::instance()->networkSpawner) spawner->FillEmptySeatsWithBots();
  Room::OnClickStartGame();
}

void PrivateRoomManager::OnGameModeChosen(int option) {
  NetworkingManager::instance()->playerLocalData->selectedGameMode = kOnlineGameModes[option];
}

}  // namespace tovake
