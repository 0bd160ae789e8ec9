/*
 * Connects a launcher panel to the networking manager. The panel's handlers write each choice
 * straight into the local player's data, and OnStart reads the same data back into the controls.
 * The start and cancel buttons go through DebugLauncherManager to the session, whose status
 * messages return by way of SessionStatusSetter.
 */
#include "devtools/launcher/debug_launcher.h"

#include "platform/data/describe.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake::DebugLauncher {
namespace {

// In seconds.
constexpr float kTemporaryStatusDuration = 2;

// Returns the shared data itself, so a handler's assignment takes effect at once. The networking
// manager must exist, which OnStart tests before calling this.
PlayerData& Choices() { return *NetworkingManager::instance()->playerLocalData; }

}  // namespace

REGISTER_TYPE(DebugLauncherUI);
REGISTER_TYPE(DebugLauncherManager);

void DebugLauncherUI::Describe(Type<DebugLauncherUI>& type) {
  type.Extends<Component>()
      .FIELD(connectionModeDropdown)
      .OPTIONAL(gameModeDropdown)
      .OPTIONAL(characterSelectDropdown)
      .FIELD(playerNameInput)
      .FIELD(statusText)
      .METHOD(OnClickStartSession)
      .METHOD(OnClickCancelFindGame)
      .METHOD(OnConnectionModeDropdownValueChanged)
      .METHOD(OnGameModeDropdownValueChanged)
      .METHOD(OnCharacterDropdownValueChanged)
      .METHOD(OnPlayerNameInputEndEdit);
}

void DebugLauncherUI::OnStart() {
  if (NetworkingManager::instance()) {
    const PlayerData& choices = Choices();
    playerNameInput->SetText(choices.playerName);
    // Set without notifying, so that filling in the controls does not run the change handlers.
    connectionModeDropdown->SetValueWithoutNotify(static_cast<int>(choices.selectedConnectionMode));
    if (gameModeDropdown) gameModeDropdown->SetValueWithoutNotify(static_cast<int>(choices.selectedGameMode));
    if (characterSelectDropdown) characterSelectDropdown->SetValueWithoutNotify(choices.selectedCharacterIndex);
  }
  if (SessionEventsHandler* events = SessionEventsHandler::instance()) {
    events->SessionStatusSetter.Subscribe(this, &DebugLauncherUI::SetStatusText);
  }
}

// A countdown of 0 means that nothing is due to be hidden. The text is cleared once, in the frame
// where the countdown runs out.
void DebugLauncherUI::OnUpdate() {
  if (statusTextHidingCountdown <= 0) return;
  statusTextHidingCountdown -= App().clock.deltaTime;
  if (statusTextHidingCountdown <= 0) statusText->text.clear();
}

// A lasting message sets the countdown to 0, or the time left from an earlier temporary one would
// wipe it.
void DebugLauncherUI::SetStatusText(const std::string& msg, bool isTemporary) {
  statusText->text = msg;
  statusTextHidingCountdown = isTemporary ? kTemporaryStatusDuration : 0;
}

void DebugLauncherUI::OnClickStartSession() { DebugLauncherManager::instance()->StartSession(); }

void DebugLauncherUI::OnClickCancelFindGame() {
  DebugLauncherManager::instance()->CancelFindGame();
  // Comes after the cancel, so it replaces any status raised during that call.
  SetStatusText("Cancelling...", true);
}

// The option's index is taken as the enum's value, so the dropdown must list the modes in the
// enum's order.
void DebugLauncherUI::OnConnectionModeDropdownValueChanged(int option) {
  Choices().selectedConnectionMode = static_cast<ConnectionMode>(option);
}

// The option is translated before it is stored, while OnStart shows the stored value as the index
// directly.
void DebugLauncherUI::OnGameModeDropdownValueChanged(int option) {
  Choices().selectedGameMode = static_cast<GameModeType>(GetSelectedGameModeFromDropdown(option));
}

void DebugLauncherUI::OnCharacterDropdownValueChanged(int option) {
  Choices().selectedCharacterIndex = GetSelectedCharacterIndexFromDropdown(option);
}

void DebugLauncherUI::OnPlayerNameInputEndEdit(const std::string& name) { Choices().playerName = name; }

void DebugLauncherManager::Describe(Type<DebugLauncherManager>& type) {
  type.Extends<Component>().FIELD(debugLauncherUI).FIELD(debug_AutoStartGame);
}

// Registers itself in OnCreate, ahead of its own OnStart, which then switches launcher mode on.
void DebugLauncherManager::OnCreate() { *NetworkingManager::debugLauncher = this; }
void DebugLauncherManager::OnStart() { *NetworkingManager::IsLauncherMode = true; }
void DebugLauncherManager::StartSession() { NetworkingManager::instance()->StartSession(""); }
// Leaving the session also serves to call off a search for a game.
void DebugLauncherManager::CancelFindGame() { NetworkingManager::instance()->LeaveSession(); }

}  // namespace tovake::DebugLauncher
