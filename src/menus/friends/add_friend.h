#pragma once

#include "menus/friends/friends_list.h"
#include "platform/math/color.h"

namespace tovake {

class InputField;
class SelectableObject;

namespace MainMenu {

class AddFriendUIController;

class FriendRequestEntryUI : public Component, public IListEntry<FriendRequestEntryData> {
 public:
  static void Describe(Type<FriendRequestEntryUI>& type);

  void Setup(const FriendRequestEntryData& data) override;
  void OnClickApprove();
  void OnClickReject();

  Ref<Text> nameText;
  Ref<Text> idText;
  Ref<Image> avatarImage;
  Ref<AddFriendUIController> friendsUI;

 private:
  FriendRequestEntryData friendRequestEntryData;
};

// Two tabs: send a request by player id, and answer those received.
class AddFriendUIController : public FriendsPanel {
 public:
  static void Describe(Type<AddFriendUIController>& type);

  void DisplaySendGroup();
  void DisplayReceiveGroup();
  void AddFriend();
  void ApproveFriendRequest(const std::string& friendId);
  void RemoveFriendRequest(const std::string& friendId);

  Ref<ListElementFiller> friendRequestEntryFiller;
  Ref<GameObject> sendRequestGroup;
  Ref<GameObject> receiveRequestGroup;
  Ref<SelectableObject> sendGroupButton;
  Ref<SelectableObject> receiveGroupButton;
  Ref<GameObject> noRequestInfoText;
  Ref<InputField> idInput;
  Ref<Text> addFriendTextNotification;
  // The notification stands in white on a plate of one of these colours, so that a refusal does not read like a
  // success and either reads at a glance.
  Ref<Image> notificationPlate;
  Color sentColor;
  Color failedColor;
  Ref<Text> ownIdText;

 private:
  void OnEnable() override;
  void OnDataReceived(const FriendsData& data) override;
  void HideRows() override { friendRequestEntryFiller->HideAllElements(); }
  void ShowNotification(std::string text, Color plateColor);
  // Shows the loading circle until the completion, which ends in one of the two toasts.
  Completion<> AwaitWithToast(const char* succeeded, const char* failed);

  std::optional<ObjectListHandler<FriendRequestEntryUI, FriendRequestEntryData>> friendRequestEntryUIs;
};

}  // namespace MainMenu
}  // namespace tovake
