// The room that a launcher session opens.
#pragma once

#include "framework/core/base/singleton.h"
#include "session/rooms/room.h"

namespace tovake::DebugRoom {

// Adds a text label for readiness to a seat. The override is private, so callers reach it through
// RoomSeat.
class RoomPlayerUI : public RoomSeat {
 public:
  static void Describe(Type<RoomPlayerUI>& type);

  Ref<Text> readyText;

 private:
  void ShowReadyState(std::optional<bool> ready) override;
};

class DebugRoomManager : public Room {
 public:
  // Room is the base here, so the lookup goes through SingleInstance with this exact type.
  static DebugRoomManager* instance() { return SingleInstance<DebugRoomManager>::Find(); }
};

}  // namespace tovake::DebugRoom
