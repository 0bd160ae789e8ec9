#pragma once

#include "backend/holders/data_holders.h"
#include "framework/ui/list_binding.h"
#include "menus/shell/menu_ui_controller.h"

namespace tovake {

class FriendOptionPopup;
class Image;
class Text;

namespace MainMenu {

class FriendsUIController;

// What the friends list and the add-friend panel share: both follow the friends holder while they are open, and show
// the number of requests that are waiting.
class FriendsPanel : public MenuUIController {
 public:
  static void Describe(Type<FriendsPanel>& type);
  void RefreshDisplay() { dataHolderSO->holder.RefreshData(); }

  Ref<FriendsDataSO> dataHolderSO;
  Ref<Text> requestCountText;
  Ref<GameObject> requestCountGroup;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnDataReceived(const FriendsData& data);

 private:
  virtual void HideRows() = 0;
};

class FriendEntryUI : public Component, public IListEntry<FriendEntryData> {
 public:
  static void Describe(Type<FriendEntryUI>& type);

  void Setup(const FriendEntryData& data) override;
  void OnClickShowOptions();
  void OnClickShowProfile();
  void OnClickRemoveFriend();

  Ref<Text> nameText;
  Ref<Image> avatarImage;
  Ref<RetrivePublicPlayerProfileActionChannel> retriveProfileChannel;
  FriendEntryData friendEntryData;
  Ref<FriendsUIController> friendsUI;
};

class FriendsUIController : public FriendsPanel {
 public:
  static void Describe(Type<FriendsUIController>& type);
  void RemoveFriend(const std::string& playerId);

  Ref<ListElementFiller> friendEntryFiller;
  Ref<FriendOptionPopup> friendOptionPopup;

 private:
  void OnDataReceived(const FriendsData& data) override;
  void HideRows() override;

  std::optional<ObjectListHandler<FriendEntryUI, FriendEntryData>> friendEntryUIs;
};

}  // namespace MainMenu

// The small menu beside a friend's row.
class FriendOptionPopup : public Component {
 public:
  static void Describe(Type<FriendOptionPopup>& type);

  void ShowFriendOption(MainMenu::FriendEntryUI& row);
  void OnClickShowProfile();
  void OnClickDeleteFriend();
  void OnClickInvite();
  void OnClickCancelDisplay() { ResetDisplay(); }
  void ResetDisplay();

 private:
  void OnCreate() override;
  // None when a refresh has given the row to another friend since the popup opened.
  MainMenu::FriendEntryUI* FindRow() const;
  void OnLobbyCreated();
  void OnLobbyFailed();
  static void OnSendInviteError(const std::string& error);

  Ref<MainMenu::FriendEntryUI> friendEntryUI;
  std::string friendId;
  std::vector<std::string> invitees;  // whose invites wait for the lobby
};

}  // namespace tovake
