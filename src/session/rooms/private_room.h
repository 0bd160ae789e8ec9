#pragma once

#include "framework/core/base/singleton.h"
#include "session/rooms/room.h"

namespace tovake {

class Dropdown;

class PrivateRoomPlayerUI : public RoomSeat {
 public:
  static void Describe(Type<PrivateRoomPlayerUI>& type);

  Ref<GameObject> readyImage;

 private:
  void ShowReadyState(std::optional<bool> ready) override { readyImage->SetActive(ready.value_or(false)); }
};

// The scene in which players meet by a code. Its host chooses the mode.
class PrivateRoomManager : public Room {
 public:
  static void Describe(Type<PrivateRoomManager>& type);
  static PrivateRoomManager* instance() { return SingleInstance<PrivateRoomManager>::Find(); }

  Ref<Dropdown> selectGameModeButton;
  Ref<Text> roomCodeText;

  void OnClickStartGame() override;

 private:
  void OnStart() override;
  void ShowStartGameButton() override;
  void OnGameModeChosen(int option);
};

}  // namespace tovake
