/*
 * Runs the panel for sending friend requests and for answering received ones. Opening it starts
 * the base panel's subscription and refresh, then selects the sending tab. Arriving data fills the
 * request rows, and a click on a row goes back through its friendsUI reference to the panel, which
 * passes the friend's id to the data holder. Requests to the holder turn the loading display on,
 * and their completions turn it off and report the outcome, on the notification plate for a sent
 * request and as a toast for an answered one.
 */
#include "menus/friends/add_friend.h"

#include "backend/account/account_manager.h"
#include "backend/holders/icon_libraries.h"
#include "framework/ui/widgets/selection.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/text/strings.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace tovake::MainMenu {

void FriendRequestEntryUI::Describe(Type<FriendRequestEntryUI>& type) {
  type.Extends<Component>()
      .FIELD(nameText)
      .FIELD(idText)
      .FIELD(avatarImage)
      .METHOD(OnClickApprove)
      .METHOD(OnClickReject);
}
REGISTER_TYPE(FriendRequestEntryUI);

void FriendRequestEntryUI::Setup(const FriendRequestEntryData& data) {
  // The row keeps its own copy, from which the two click handlers later take the id.
  friendRequestEntryData = data;
  nameText->text = data.friendName;
  idText->text = "ID: " + data.friendId;
  avatarImage->sprite = AvatarLibrary::instance()->GetAvatarSprite(data.avatarIndex);
}

void FriendRequestEntryUI::OnClickApprove() {
  LogInfo("Approving friend request with id: {}", friendRequestEntryData.friendId);
  friendsUI->ApproveFriendRequest(friendRequestEntryData.friendId);
}

void FriendRequestEntryUI::OnClickReject() {
  LogInfo("Rejecting friend request with id: {}", friendRequestEntryData.friendId);
  friendsUI->RemoveFriendRequest(friendRequestEntryData.friendId);
}

void AddFriendUIController::Describe(Type<AddFriendUIController>& type) {
  type.Extends<FriendsPanel>().FIELD(friendRequestEntryFiller).FIELD(sendRequestGroup).FIELD(receiveRequestGroup);
  type.FIELD(sendGroupButton).FIELD(receiveGroupButton).FIELD(noRequestInfoText).FIELD(idInput);
  type.FIELD(addFriendTextNotification).FIELD(notificationPlate).FIELD(sentColor).FIELD(failedColor).FIELD(ownIdText);
  type.METHOD(DisplaySendGroup).METHOD(DisplayReceiveGroup).METHOD(AddFriend);
}
REGISTER_TYPE(AddFriendUIController);

void AddFriendUIController::OnEnable() {
  FriendsPanel::OnEnable();
  ownIdText->text = *BackendModule::BackendAccountManager::UserBackendId;
  // Puts the tabs and the notification into a known state, so nothing from an earlier visit is
  // left on show.
  DisplaySendGroup();
}

void AddFriendUIController::DisplaySendGroup() {
  sendRequestGroup->SetActive(true);
  receiveRequestGroup->SetActive(false);
  sendGroupButton->OnSelected();
  receiveGroupButton->OnDeselected();
  // An empty text hides the plate, so the colour given here is not seen.
  ShowNotification("", sentColor);
}

void AddFriendUIController::ShowNotification(std::string text, Color plateColor) {
  notificationPlate->color = plateColor;
  // The emptiness test has to come before the move below, after which the content of text is
  // unspecified.
  notificationPlate->GetGameObject().SetActive(!text.empty());
  addFriendTextNotification->text = std::move(text);
}

void AddFriendUIController::DisplayReceiveGroup() {
  sendRequestGroup->SetActive(false);
  receiveRequestGroup->SetActive(true);
  sendGroupButton->OnDeselected();
  receiveGroupButton->OnSelected();
}

void AddFriendUIController::OnDataReceived(const FriendsData& data) {
  // The list handler is built on the first data and kept for later updates. Its callback gives a
  // row the panel that its buttons call.
  if (!friendRequestEntryUIs) {
    friendRequestEntryUIs.emplace(friendRequestEntryFiller,
                                  [this](FriendRequestEntryUI& row) { row.friendsUI = this; });
  }
  friendRequestEntryUIs->UpdateList(data.friendRequestEntries);
  noRequestInfoText->SetActive(data.friendRequestEntries.empty());
  // The base updates the count of waiting requests, so an override that left this call out would
  // let the count go stale.
  FriendsPanel::OnDataReceived(data);
}

void AddFriendUIController::AddFriend() {
  // The id input is left as it is on either outcome, and the reason is appended only to the
  // failure text.
  const auto onDone = [this](bool success, const std::string& reason) {
    ShowNotification(success ? "Friend request sent!" : "Fail to send request! " + reason,
                     success ? sentColor : failedColor);
    SetLoading(false);
  };
  // Switched on before the request, so that a completion arriving during the call still has the
  // last word and switches it off.
  SetLoading(true);
  // Spaces around a typed or pasted id are cut off before it is sent.
  dataHolderSO->RequestAddFriend(std::string(Trim(idInput->GetText())), {this, onDone});
}

void AddFriendUIController::ApproveFriendRequest(const std::string& friendId) {
  // The completion is an argument, so AwaitWithToast has already turned the loading display on
  // when the request starts.
  dataHolderSO->RequestAcceptFriendRequest(friendId,
                                           AwaitWithToast("Friend added.", "Approve friend request failed.\n"));
}

void AddFriendUIController::RemoveFriendRequest(const std::string& friendId) {
  dataHolderSO->RequestRemoveFriendRequest(
      friendId, AwaitWithToast("Friend request removed.", "Remove friend request failed.\n"));
}

Completion<> AddFriendUIController::AwaitWithToast(const char* succeeded, const char* failed) {
  SetLoading(true);
  // The lambda keeps the two bare pointers beyond this call, so callers must pass texts that live
  // on, such as string literals. The failure text is joined directly to the error, hence the line
  // break at the end of those literals.
  return {this, [succeeded, failed](bool success, const std::string& error) {
            Toast(success ? succeeded : failed + error, success ? PromptTone::Success : PromptTone::Failure);
            SetLoading(false);
          }};
}

}  // namespace tovake::MainMenu
