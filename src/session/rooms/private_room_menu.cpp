/*
 * Starts a private session from the menu, either under a newly drawn code or under one the player
 * typed. Both ways meet in StartSession, which sets the mode flag and the code before it starts
 * the session. The flag is cleared when the menu starts, when a start fails and on cancelling.
 */
#include "session/rooms/private_room_menu.h"

#include "platform/data/describe.h"
#include "platform/ui/input_field.h"
#include "session/network_spawner.h"
#include "session/networking_manager.h"

namespace tovake {
namespace {

bool IsRoomCode(const std::string& text) {
  // "012345" passes, while "12345" and "12 456" do not.
  return text.size() == 6 && text.find_first_not_of("0123456789") == std::string::npos;
}

void EndPrivateRoomMode() { *NetworkingManager::IsPrivateRoomMode = false; }

}  // namespace

REGISTER_TYPE(PrivateRoomMenuManager);

void PrivateRoomMenuManager::Describe(Type<PrivateRoomMenuManager>& type) {
  type.Extends<Component>()
      .FIELD(codeInput)
      .METHOD(OnClickCreateRoom)
      .METHOD(OnClickJoinRoom)
      .METHOD(OnClickCancelFindRoom);
}

void PrivateRoomMenuManager::OnStart() {
  EndPrivateRoomMode();
  NetworkingManager::NetworkSessionStartFailedEvent->Subscribe(this, EndPrivateRoomMode);
}

// Drawing from 100000 up avoids a leading zero, so the text has the six digits that IsRoomCode
// demands.
std::string PrivateRoomMenuManager::GenerateRoomCode() { return std::to_string(App().random.Range(100000, 999999)); }

void PrivateRoomMenuManager::OnClickCreateRoom() { StartSession(GenerateRoomCode()); }

void PrivateRoomMenuManager::OnClickJoinRoom() {
  if (IsRoomCode(codeInput->GetText())) return StartSession(codeInput->GetText());
  NetworkSpawner::PrivateRoomStatusEvent->Raise("A room code has six digits.");
}

void PrivateRoomMenuManager::StartSession(std::string code) {
  NetworkingManager& manager = *NetworkingManager::instance();
  // While a runner exists a further press does nothing, so RoomCode keeps naming that session.
  if (manager.Runner()) return;
  *NetworkingManager::IsPrivateRoomMode = true;
  *RoomCode = std::move(code);
  manager.StartSession(*RoomCode);
}

void PrivateRoomMenuManager::CancelFindGame() {
  NetworkingManager::instance()->LeaveSession();
  EndPrivateRoomMode();
}

}  // namespace tovake
