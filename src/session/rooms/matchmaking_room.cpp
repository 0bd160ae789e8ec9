/*
 * Turns the countdown and player count it is handed into label text, and passes the quit button on
 * to NetworkingManager. Both labels are optional, so each update checks that its label exists.
 */
#include "session/rooms/matchmaking_room.h"

#include "platform/data/describe.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"

namespace tovake {

REGISTER_TYPE(MatchmakingRoomManager);

void ShowCountdown(Text* label, uint8_t countdown) {
  if (!label) return;
  // A countdown of 3 shows the label with "3". At 0 the label is hidden, so the "0" written below
  // stays unseen.
  label->GetGameObject().SetActive(countdown != 0);
  label->text = std::to_string(countdown);
}

void MatchmakingRoomManager::Describe(Type<MatchmakingRoomManager>& type) {
  type.Extends<Component>().OPTIONAL(startGameCountdownText).OPTIONAL(playerCountText).METHOD(OnClickQuitRoom);
}

void MatchmakingRoomManager::OnCountdownByteUpdated(uint8_t countdown) {
  ShowCountdown(startGameCountdownText, countdown);
}

void MatchmakingRoomManager::OnPlayerCountUpdated(uint8_t playerCount) {
  if (playerCountText) playerCountText->text = fmt::format("Players: {}/6", playerCount);
}

void MatchmakingRoomManager::OnClickQuitRoom() { NetworkingManager::instance()->LeaveSession(); }

}  // namespace tovake
