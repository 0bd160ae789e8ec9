/*
 * Keeps the development room in two halves: the manager's flags say whether the player is in a
 * room and hosts it, and the panel does the team work it inherits. The invite list asks the
 * manager first, and only then hands the panel its host.
 */
#include "menus/team/custom_room.h"

#include "menus/shell/main_menu_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/ui/input_field.h"

namespace tovake {

void CustomRoomUIController::Describe(Type<CustomRoomUIController>& type) {
  type.Extends<TeamPanel>().FIELD(hostConstantlyUpdate).FIELD(clientConstantlyUpdate);
}
REGISTER_TYPE(CustomRoomUIController);

bool CustomRoomUIController::IsResendDue() const {
  // Once the cooldown has run out, the side the player is on decides through its own switch
  // whether to send again.
  return currentAddMessageCooldown <= 0 && (isHost ? hostConstantlyUpdate : clientConstantlyUpdate);
}

void CustomRoomManager::Describe(Type<CustomRoomManager>& type) {
  type.Extends<Component>().FIELD(customRoomUI).OPTIONAL(codeInput).METHOD(CreateCustomRoom).METHOD(Dismiss);
}
REGISTER_TYPE(CustomRoomManager);

void CustomRoomManager::CreateCustomRoom() {
  // Tests and claims the room in one step. A second call returns before the role is touched, so a
  // member cannot turn into a host.
  if (std::exchange(inRoom, true)) return;
  isRoomHost = true;
  customRoomUI->OnCreateRoom("");
}

bool CustomRoomManager::TryJoinCustomRoom() {
  if (std::exchange(inRoom, true)) return false;
  isRoomHost = false;
  return true;
}

REGISTER_TYPE(JoinCustomRoomUIController);

void JoinCustomRoomUIController::JoinCurrentInvite() {
  // Joining fails only when the player is in a room already, and then this panel stays open.
  CustomRoomManager::instance()->TryJoinCustomRoom() ? OnJoinCustomRoomSuccess() : OnJoinCustomRoomFailed();
}

void JoinCustomRoomUIController::OnJoinCustomRoomSuccess() {
  LogInfo("UI - OnJoinCustomRoomSuccess");
  MainMenu::Toast("Join Custom Room Success", PromptTone::Success);
  // The sender of the invite is taken as the host.
  CustomRoomManager::instance()->customRoomUI->OnJoinedRoom(currentInviteData.senderId);
  Close();
}

void JoinCustomRoomUIController::OnJoinCustomRoomFailed() {
  LogInfo("UI - OnJoinCustomRoomFailed");
  MainMenu::Toast("Join Custom Room Failed", PromptTone::Failure);
  MainMenu::SetLoading(false);
}

}  // namespace tovake
