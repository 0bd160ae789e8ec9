// The development build's first scene: it starts sessions without the service.
#pragma once

#include "framework/core/base/singleton.h"
#include "platform/data/named_enum.h"

namespace tovake {

class Dropdown;
class InputField;
class Text;

NAMED_ENUM(LaucherSceneIndexer, Launcher, Room, Game);

namespace DebugLauncher {

// Writes the developer's choices straight into the local PlayerData. Each dropdown lists its options by their number.
class DebugLauncherUI : public Component {
 public:
  static void Describe(Type<DebugLauncherUI>& type);

  void OnClickStartSession();
  void OnClickCancelFindGame();
  void SetStatusText(const std::string& msg, bool isTemporary);
  void OnConnectionModeDropdownValueChanged(int option);
  void OnGameModeDropdownValueChanged(int option);
  void OnCharacterDropdownValueChanged(int option);
  void OnPlayerNameInputEndEdit(const std::string& name);
  // What an option of the hero and mode dropdowns stands for: the option's number is the hero's or the mode's.
  static int GetSelectedCharacterIndexFromDropdown(int option) { return option; }
  static int GetSelectedGameModeFromDropdown(int option) { return option; }

  Ref<Dropdown> connectionModeDropdown;
  Ref<Dropdown> gameModeDropdown;
  Ref<Dropdown> characterSelectDropdown;
  Ref<InputField> playerNameInput;
  Ref<Text> statusText;

 private:
  void OnStart() override;
  void OnUpdate() override;

  float statusTextHidingCountdown = 0;
};

class DebugLauncherManager : public Singleton<DebugLauncherManager> {
 public:
  static void Describe(Type<DebugLauncherManager>& type);

  void StartSession();
  void CancelFindGame();

  Ref<DebugLauncherUI> debugLauncherUI;
  bool debug_AutoStartGame = false;

 private:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace DebugLauncher
}  // namespace tovake
