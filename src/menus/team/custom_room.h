// A simpler team, for development: the same messages with no lobby behind them, and nothing restored after a match.
#pragma once

#include "framework/core/base/singleton.h"
#include "menus/team/team_invites.h"
#include "menus/team/team_panel.h"

namespace tovake {

class InputField;

class CustomRoomUIController : public TeamPanel {
 public:
  static void Describe(Type<CustomRoomUIController>& type);

  void OnCreateRoom(const std::string& roomId) { BecomeHost(roomId); }
  void OnJoinedRoom(const std::string& newHostId) { BecomeMember(newHostId); }
  void SetRoomDirty() { isLobbyDirty = true; }

  bool hostConstantlyUpdate = true;
  bool clientConstantlyUpdate = true;

 private:
  bool IsResendDue() const override;
};

class CustomRoomManager : public Singleton<CustomRoomManager> {
 public:
  static void Describe(Type<CustomRoomManager>& type);

  // Neither does anything in a room. Leaving the room's panel is not enough to get out: Dismiss is.
  void CreateCustomRoom();
  bool TryJoinCustomRoom();
  void Dismiss() { inRoom = isRoomHost = false; }

  Ref<CustomRoomUIController> customRoomUI;
  Ref<InputField> codeInput;
  bool inRoom = false;
  bool isRoomHost = false;
};

class JoinCustomRoomUIController : public InviteListPanel {
 private:
  void JoinCurrentInvite() override;
  void OnJoinCustomRoomSuccess();
  void OnJoinCustomRoomFailed();
};

}  // namespace tovake
