/*
 * Shows a seat's readiness as text in the debug room and registers the room's two types with the
 * type system.
 */
#include "devtools/launcher/debug_room.h"

#include "platform/data/describe.h"
#include "platform/ui/text.h"

namespace tovake::DebugRoom {

REGISTER_TYPE(RoomPlayerUI);
REGISTER_TYPE(DebugRoomManager);

void RoomPlayerUI::Describe(Type<RoomPlayerUI>& type) { type.Extends<RoomSeat>().FIELD(readyText); }

void RoomPlayerUI::ShowReadyState(std::optional<bool> ready) {
  // No value blanks the text, while false shows the waiting message, so the two cases stay
  // distinct.
  readyText->text = !ready ? "" : *ready ? readyStateMessages.readyMessage : readyStateMessages.waitingMessage;
}

}  // namespace tovake::DebugRoom
