/*
 * Turns invite letters from the mailbox into a list the player can accept or reject, and joins the
 * lobby behind an accepted one. Letters pass from OnMessageReceived through AddInvite into
 * currentInvites, which the list handler shows as entries; their events lead back to
 * OnAcceptInvite or OnRejectInvite. The team panel version can also wait for one former host, held
 * in prevHostId, and accepts that host's invite without a click. While such a restore waits,
 * polling outlives the closing of the list. The restore screen closes on either join outcome, or
 * cancels the wait.
 */
#include "menus/team/team_invites.h"

#include <algorithm>

#include "backend/holders/icon_libraries.h"
#include "backend/play/lobby_manager.h"
#include "backend/social/mailbox.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "menus/team/team_panel.h"
#include "platform/data/describe.h"
#include "platform/text/strings.h"
#include "platform/ui/text.h"

namespace tovake {

using BackendModule::BackendLobbyManager;
using BackendModule::BackendMessagesController;

void TeamInviteEntry::Describe(Type<TeamInviteEntry>& type) {
  type.Extends<Component>().FIELD(avatar).FIELD(playerId).FIELD(playerName).METHOD(OnClickAccept).METHOD(OnClickReject);
}
REGISTER_TYPE(TeamInviteEntry);

void TeamInviteEntry::Setup(const TeamInviteData& data) {
  // Kept because both click handlers pass this copy back to the panel, which needs its connection
  // string and number.
  currentData = data;
  playerId->text = data.senderId;
  playerName->text = data.friendEntryData.playerName;
  avatar->sprite = AvatarLibrary::instance()->GetAvatarSprite(data.friendEntryData.avatarIndex);
}

void TeamInviteEntry::OnClickAccept() {
  AcceptedEvent.Raise(currentData);
  GetGameObject().SetActive(false);
}

void TeamInviteEntry::OnClickReject() {
  RejectedEvent.Raise(currentData);
  GetGameObject().SetActive(false);
}

void InviteListPanel::Describe(Type<InviteListPanel>& type) {
  type.Extends<MenuUIController>().FIELD(searchingIndicator).FIELD(friendsDataSO).FIELD(entryFiller);
}

void InviteListPanel::OnPreShow() {
  friendsDataSO->holder.RefreshData();  // the inviters' names come from there, before the first mail does
  SetSearching(true);
}

void InviteListPanel::SetSearching(bool set) {
  BackendMessagesController& mailbox = *BackendMessagesController::instance();
  // Dropping the old subscription first makes repeated calls with true harmless: a restore and an
  // opening of the list may both start the search, yet each letter is handled once.
  mailbox.MessagesReceivedEvent.Unsubscribe(this);
  if (set) mailbox.MessagesReceivedEvent.Subscribe(this, &InviteListPanel::OnMessageReceived);
  mailbox.SetSearchingInvites(set);
  searchingIndicator->SetActive(set);
}

void InviteListPanel::OnMessageReceived(const std::vector<PlayerMessage>& messages) {
  for (const PlayerMessage& message : messages) {
    if (message.Is(PlayerMessageType::SendTeamInvite)) AddInvite(message.SenderId, message.Content);
  }
  // The handler is built with the first delivery and kept, so OnEntrySpawned is bound once. The
  // list is refreshed after the whole batch, not once per invite.
  if (!ListHandler) ListHandler.emplace(entryFiller, std::bind_front(&InviteListPanel::OnEntrySpawned, this));
  ListHandler->UpdateList(currentInvites);
}

void InviteListPanel::AddInvite(const std::string& inviterId, const std::string& connectionString) {
  const std::vector<FriendEntryData>& friends = friendsDataSO->holder.currentData.friendEntries;
  const auto inviter = std::ranges::find(friends, inviterId, &FriendEntryData::playerId);
  // Numbers start at 1 and are not reused by this panel. Two invites from one sender become, say,
  // 1 and 2, and rejecting 1 leaves 2 in the list.
  currentInvites.push_back(
      {inviterId, inviter == friends.end() ? FriendEntryData() : *inviter, connectionString, ++lastInviteNumber});
}

void InviteListPanel::OnEntrySpawned(TeamInviteEntry& entry) {
  entry.AcceptedEvent.Subscribe(this, &InviteListPanel::OnAcceptInvite);
  entry.RejectedEvent.Subscribe(this, &InviteListPanel::OnRejectInvite);
}

void InviteListPanel::OnAcceptInvite(const TeamInviteData& data) {
  // An invite without a connection string stops here, before the loading screen goes up, and stays
  // in currentInvites.
  if (IsBlank(data.connectionString)) {
    return LogInfo("Accept invite failed. Data is null or connection string is empty. Data: {}", data.senderId);
  }
  MainMenu::SetLoading(true);
  // The copy is made before the join starts, because JoinCurrentInvite and the success handler
  // read currentInviteData rather than an argument.
  currentInviteData = data;
  // Accepting uses up the invite just as rejecting does, so this only removes it from the list
  // data; nothing is sent to the inviter.
  OnRejectInvite(data);
  JoinCurrentInvite();
}

void InviteListPanel::OnRejectInvite(const TeamInviteData& data) {
  // Matches by number and not by sender, so other invites from the same player survive.
  std::erase_if(currentInvites, [&](const TeamInviteData& invite) { return invite.number == data.number; });
}

REGISTER_TYPE(JoinTeamUIController);

void JoinTeamUIController::SetSearching(bool set) {
  // Closing the list must not end a restore that is still waiting.
  InviteListPanel::SetSearching(set || !prevHostId.empty());
}

void JoinTeamUIController::AddInvite(const std::string& inviterId, const std::string& connectionString) {
  // Without a waiting restore, or for any other sender, the invite is listed as usual.
  if (prevHostId.empty() || inviterId != prevHostId) return InviteListPanel::AddInvite(inviterId, connectionString);
  // Cleared before the join, so that a second letter from the same host is listed instead of
  // starting another join.
  prevHostId.clear();
  // This invite never entered the list and keeps number 0. Listed ones start at 1, so the removal
  // inside OnAcceptInvite finds nothing to erase.
  OnAcceptInvite({.senderId = inviterId, .connectionString = connectionString});
}

// Listens for this one join, so that its outcome is not missed if the panel is closed meanwhile.
void JoinTeamUIController::JoinCurrentInvite() {
  // The handlers stay subscribed after a join ends, so those of an earlier attempt are removed
  // first; otherwise one outcome would be reported twice.
  for (Event<>* outcome :
       {&*BackendLobbyManager::OnJoinLobbySuccessEvent, &*BackendLobbyManager::OnJoinLobbyFailedEvent}) {
    outcome->Unsubscribe(this);
  }
  BackendLobbyManager::OnJoinLobbySuccessEvent->Subscribe(this, &JoinTeamUIController::OnJoinLobbySuccess);
  BackendLobbyManager::OnJoinLobbyFailedEvent->Subscribe(this, &JoinTeamUIController::OnJoinLobbyFailed);
  BackendLobbyManager::instance()->JoinLobby(currentInviteData.connectionString);
}

void JoinTeamUIController::OnJoinLobbySuccess() {
  LogInfo("UI - OnJoinLobbySuccess");
  MainMenu::Toast("Join Lobby Success", PromptTone::Success);
  // The loading screen is left up on success: the team panel takes it down when the host's first
  // record arrives or its own timer runs out. The failure handler has no such successor and lifts
  // it itself.
  MainMenu::MainMenuUIManager::instance()->menuTeamUI->OnJoinedLobby(currentInviteData.senderId);
  // A restore ends here, and the polling for invites that it started with it, though the list was never opened: the
  // mailbox hands each letter out once, so polling on with nobody listening would lose every later invite unseen.
  CancelRestore();
  Close();
}

void JoinTeamUIController::OnJoinLobbyFailed() {
  LogInfo("UI - OnJoinLobbyFailed");
  MainMenu::Toast("Join Lobby Failed", PromptTone::Failure);
  MainMenu::SetLoading(false);
}

void JoinTeamUIController::RestoreLobby(const std::string& hostId, const std::string& prevConnectionString) {
  LogInfo("RestoreLobby - prevHostId: {} | prevConnectionString: {}", hostId, prevConnectionString);
  // Set before SetSearching, and compared with the sender of each later invite. The previous
  // connection string is only logged; the join uses the one in the new invite.
  prevHostId = hostId;
  SetSearching(true);
}

void JoinTeamUIController::CancelRestore() {
  // The id must go first, since SetSearching keeps the search running for as long as it is not
  // empty.
  prevHostId.clear();
  SetSearching(false);
}

void RestoreLobbyUIController::Describe(Type<RestoreLobbyUIController>& type) {
  type.Extends<UIController>().FIELD(joinTeamUIController).METHOD(OnClickCancel);
}
REGISTER_TYPE(RestoreLobbyUIController);

void RestoreLobbyUIController::OnPreShow() {
  // Either outcome ends the wait, so both close the screen. The subscriptions last only while it
  // is shown.
  BackendLobbyManager::OnJoinLobbySuccessEvent->Subscribe(this, [this] { Close(); });
  BackendLobbyManager::OnJoinLobbyFailedEvent->Subscribe(this, [this] { Close(); });
}

void RestoreLobbyUIController::OnPostClosed() {
  BackendLobbyManager::OnJoinLobbySuccessEvent->Unsubscribe(this);
  BackendLobbyManager::OnJoinLobbyFailedEvent->Unsubscribe(this);
}

void RestoreLobbyUIController::OnClickCancel() {
  LogInfo("Cancel restoring lobby");
  // Stops the wait itself; the stored restore data is then emptied separately, as CancelRestore
  // does not touch it.
  joinTeamUIController->CancelRestore();
  *BackendLobbyManager::lobbyRestoreData = {};
  Close();
}

}  // namespace tovake
