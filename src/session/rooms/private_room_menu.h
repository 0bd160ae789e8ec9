#pragma once

#include "platform/scene/game_object.h"

namespace tovake {

class InputField;

// The menu's way into a private room. It belongs on an object that is active from the menu's first frame, since that
// is when private-room mode ends.
class PrivateRoomMenuManager : public Component {
 public:
  static void Describe(Type<PrivateRoomMenuManager>& type);

  // Of the room being created or joined. It is also the session's name.
  static inline AppLocal<std::string> RoomCode;

  static std::string GenerateRoomCode();
  void OnClickCreateRoom();
  void OnClickJoinRoom();
  void OnClickCancelFindRoom() { CancelFindGame(); }
  void CancelFindGame();

  Ref<InputField> codeInput;

 private:
  void OnStart() override;
  void StartSession(std::string code);
};

}  // namespace tovake
