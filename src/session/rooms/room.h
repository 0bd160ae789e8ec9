// What the private room and the development room share: the seats, and the host's start button.
#pragma once

#include <optional>

#include "framework/ui/ui_controller.h"

namespace tovake {

class Button;
class ItemNavigator;
class PlayerDataNetworked;
class Sprite;
class Text;

// Implemented by a component beside the seats with which the local player can also choose a hero.
struct HeroPicker {
  virtual ~HeroPicker() = default;

  Event<int> SelectedCharacterIndexUpdatedEvent;
};

// Shows whoever has one player index. The local player's seat also has the controls.
class RoomSeat : public UIController {
 public:
  struct ReadyStateMessages {
    static void Describe(Type<ReadyStateMessages>& type);

    std::string readyMessage;
    std::string cancelMessage;
    std::string waitingMessage;
  };

  static void Describe(Type<RoomSeat>& type);

  void TryBindingData();
  void UpdateDisplay();
  void OnClickReady();
  void OnClickSwitchTeam();

  int team = 0;
  int index = 0;
  Ref<GameObject> mainDisplay;
  Ref<ItemNavigator> characterSelector;
  Ref<GameObject> characterSelectorPrevButton;
  Ref<GameObject> characterSelectorNextButton;
  Ref<GameObject> localPlayerBG;
  Ref<GameObject> proxyPlayerBG;
  Ref<GameObject> characterImage;
  Ref<Text> nameText;
  Ref<Text> readyButtonText;
  // The ready button's look while its press would make the player ready, and while it would take that back.
  Ref<Sprite> readySprite;
  Ref<Sprite> cancelSprite;
  Ref<GameObject> readyButton;
  Ref<GameObject> switchTeamButton;
  ReadyStateMessages readyStateMessages;
  bool autoUpdate = false;
  float updateInterval = 0;

 protected:
  // None for an empty seat.
  virtual void ShowReadyState(std::optional<bool> ready) = 0;

 private:
  void OnStart() override { currentUpdateCountdown = updateInterval; }
  void OnUpdate() override;

  void SetPlayerDataBinding(PlayerDataNetworked& record);
  void CancelDataBinding();
  void ShowControls(bool shown);
  void UpdateReadyText(bool ready);
  void UpdatePlayerName(const std::string& name);
  void SetCharacterSelectionButtonEnable(bool enable);
  void UpdateCharacterIndex(int characterIndex);
  void OnCharacterIndexUpdatedInScene(int characterIndex);

  Ref<PlayerDataNetworked> currentDataSource;
  bool isBinded = false;
  bool isReady = false;  // the local player's own toggle, which is ahead of the record
  // The record's flag when last shown. Where it changes, the toggle takes it: a press can reach the host after the
  // seat was bound again, to the record as it was before the press.
  bool recordReady = false;
  float currentUpdateCountdown = 0;
};

class Room : public Component {
 public:
  static void Describe(Type<Room>& type);

  virtual void OnClickStartGame();
  void OnClickQuitRoom();
  void OnReadyStateUpdated(bool isReady);
  void OnCountdownByteUpdated(uint8_t countdown);
  void RebindAllRoomPlayerUI();

  Ref<Text> startGameCountdownText;
  Ref<Button> startGameButton;
  std::vector<Ref<RoomSeat>> roomPlayerUIs;
  float startButtonUpdateInterval = 0.5f;

 protected:
  void OnStart() override;
  // On the host, once the room's scene has loaded.
  virtual void ShowStartGameButton();

 private:
  void OnUpdate() override;
  void OnSceneLoadDone();

  float lastUpdateTime = 0;
};

}  // namespace tovake
