/*
 * Shows the friends list and the popup of actions for one friend. The base panel subscribes to the
 * friends holder while enabled, and derived panels extend its data handler to fill their own rows.
 * A row opens the popup, and the popup hands profile and removal clicks back to that row. Invites
 * take another path: they wait in a list until a lobby exists, and lobby events then send or drop
 * them. Rows can change hands on a refresh, so ids and copies of the data are kept where an action
 * outlives the click.
 */
#include "menus/friends/friends_list.h"

#include "backend/holders/icon_libraries.h"
#include "backend/play/lobby_manager.h"
#include "backend/social/mailbox.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/ui/text.h"

namespace tovake {
namespace MainMenu {

void FriendsPanel::Describe(Type<FriendsPanel>& type) {
  type.Extends<MenuUIController>().FIELD(dataHolderSO).FIELD(requestCountText).FIELD(requestCountGroup);
  // Exposed under the name OnClickRefresh, although the method behind it is RefreshDisplay.
  type.Method("OnClickRefresh", [](FriendsPanel& panel) { panel.RefreshDisplay(); });
}

void FriendsPanel::OnEnable() {
  // The handler is virtual, so this one subscription reaches the override of the derived panel.
  dataHolderSO->holder.DataReceivedEvent.Subscribe(this, &FriendsPanel::OnDataReceived);
  RefreshDisplay();
}

void FriendsPanel::OnDisable() {
  dataHolderSO->holder.DataReceivedEvent.Unsubscribe(this);
  HideRows();
}

void FriendsPanel::OnDataReceived(const FriendsData& data) {
  requestCountText->text = std::to_string(data.friendRequestEntries.size());
  requestCountGroup->SetActive(!data.friendRequestEntries.empty());
}

void FriendEntryUI::Describe(Type<FriendEntryUI>& type) {
  type.Extends<Component>().FIELD(nameText).FIELD(avatarImage).FIELD(retriveProfileChannel);
  type.METHOD(OnClickShowOptions).METHOD(OnClickShowProfile).METHOD(OnClickRemoveFriend);
}
REGISTER_TYPE(FriendEntryUI);

void FriendEntryUI::Setup(const FriendEntryData& data) {
  friendEntryData = data;
  nameText->text = data.playerName;
  avatarImage->sprite = AvatarLibrary::instance()->GetAvatarSprite(data.avatarIndex);
}

// Relies on friendsUI, which the list handler's callback in FriendsUIController sets.
void FriendEntryUI::OnClickShowOptions() { friendsUI->friendOptionPopup->ShowFriendOption(*this); }

void FriendEntryUI::OnClickShowProfile() {
  // Captures a copy of the entry, since the row may show another friend by the time the answer
  // comes.
  const auto OnCompleteRetrived = [entry = friendEntryData](bool success, const std::string& error,
                                                            PlayerProfileData profile) {
    SetLoading(false);
    if (!success) return Toast(error, PromptTone::Failure);
    // The answer's identity, avatar and score are overwritten with those of the list entry; its
    // other fields stay as received.
    profile.playerId = entry.playerId;
    profile.playerName = entry.playerName;
    profile.avatarIndex = entry.avatarIndex;
    profile.rankScore = entry.rankScore;
    MainMenuUIManager::instance()->ShowFriendProfileUI(profile);
  };
  SetLoading(true);
  // On false the loading display is switched off here instead of in the callback.
  if (!retriveProfileChannel->RetrivePublicPlayerProfile(friendEntryData.playerId, {this, OnCompleteRetrived})) {
    SetLoading(false);
  }
}

void FriendEntryUI::OnClickRemoveFriend() { friendsUI->RemoveFriend(friendEntryData.playerId); }

void FriendsUIController::Describe(Type<FriendsUIController>& type) {
  type.Extends<FriendsPanel>().FIELD(friendEntryFiller).FIELD(friendOptionPopup);
}
REGISTER_TYPE(FriendsUIController);

void FriendsUIController::OnDataReceived(const FriendsData& data) {
  if (!friendEntryUIs) friendEntryUIs.emplace(friendEntryFiller, [this](FriendEntryUI& row) { row.friendsUI = this; });
  friendEntryUIs->UpdateList(data.friendEntries);
  FriendsPanel::OnDataReceived(data);
}

void FriendsUIController::HideRows() {
  friendEntryFiller->HideAllElements();
  // The popup belongs to a row that is now hidden, so it closes along with the list.
  friendOptionPopup->ResetDisplay();
}

void FriendsUIController::RemoveFriend(const std::string& playerId) {
  SetLoading(true);
  // Success brings no toast; the row goes when new friends data arrives without that friend.
  dataHolderSO->RequestRemoveFriend(playerId, {this, [](bool success, const std::string& error) {
                                                 SetLoading(false);
                                                 if (!success) Toast(error, PromptTone::Failure);
                                               }});
}

}  // namespace MainMenu

using BackendModule::BackendLobbyManager;

void FriendOptionPopup::Describe(Type<FriendOptionPopup>& type) {
  type.Extends<Component>().METHOD(OnClickShowProfile).METHOD(OnClickDeleteFriend).METHOD(OnClickInvite);
  type.METHOD(OnClickCancelDisplay);
}
REGISTER_TYPE(FriendOptionPopup);

void FriendOptionPopup::OnCreate() {
  // These subscriptions do not depend on the popup being open, because OnClickInvite closes it
  // while the lobby may still be on its way.
  BackendLobbyManager::OnCreateLobbySuccessEvent->Subscribe(this, &FriendOptionPopup::OnLobbyCreated);
  BackendLobbyManager::OnCreateLobbyFailedEvent->Subscribe(this, &FriendOptionPopup::OnLobbyFailed);
}

void FriendOptionPopup::ShowFriendOption(MainMenu::FriendEntryUI& row) {
  friendEntryUI = row;
  // The id is stored beside the row so that FindRow can tell whether the row still stands for the
  // same friend. If it was opened for A and a refresh puts B there, the ids differ and profile or
  // delete clicks just close the popup.
  friendId = row.friendEntryData.playerId;
  GetGameObject().SetActive(true);
  GetTransform().SetPosition(row.GetTransform().Position());
}

void FriendOptionPopup::ResetDisplay() {
  friendEntryUI = nullptr;
  GetGameObject().SetActive(false);
}

MainMenu::FriendEntryUI* FriendOptionPopup::FindRow() const {
  return friendEntryUI && friendEntryUI->friendEntryData.playerId == friendId ? friendEntryUI.Get() : nullptr;
}

void FriendOptionPopup::OnClickShowProfile() {
  if (MainMenu::FriendEntryUI* row = FindRow()) row->OnClickShowProfile();
  ResetDisplay();
}

void FriendOptionPopup::OnClickDeleteFriend() {
  if (MainMenu::FriendEntryUI* row = FindRow()) row->OnClickRemoveFriend();
  ResetDisplay();
}

void FriendOptionPopup::OnClickInvite() {
  // Queued before the lobby is asked for, since OnLobbyCreated sends what it finds in the list.
  // The stored id is used rather than the row, so the invite reaches the chosen friend even after
  // a refresh.
  invitees.push_back(friendId);
  // When no creation is started, no event is awaited and the queue is sent at once.
  if (!BackendLobbyManager::instance()->TryCreateLobby()) OnLobbyCreated();
  ResetDisplay();
}

void FriendOptionPopup::OnLobbyCreated() {
  // The exchange empties the list first, so a later lobby event does not send the same invites
  // again. Friends invited while one lobby is pending are all served here.
  for (const std::string& invitee : std::exchange(invitees, {})) {
    LogInfo("OnLobbyCreated");
    BackendModule::BackendMessagesController::instance()->SendTeamInvite(
        invitee,
        {this, [](const ApiResponse&) { MainMenu::Toast("Send Team Invite Successfully!", PromptTone::Success); },
         OnSendInviteError});
  }
}

void FriendOptionPopup::OnLobbyFailed() {
  // Stays silent when no invite was waiting, as the failed lobby may have been asked for
  // elsewhere. However many were waiting, one toast is shown.
  if (!std::exchange(invitees, {}).empty()) OnSendInviteError("The team could not be created.");
}

void FriendOptionPopup::OnSendInviteError(const std::string& error) {
  MainMenu::Toast("Send Team Invite ERROR! " + error, PromptTone::Failure);
}

}  // namespace tovake
