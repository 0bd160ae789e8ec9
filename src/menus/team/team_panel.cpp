/*
 * Keeps a small team in step by mailbox letters, with the host holding the authoritative record.
 * Members send their hero and readiness to the host, who merges them into currentTeamData and
 * sends the whole record back; an empty letter in either direction means farewell. Local changes
 * set isLobbyDirty, and OnUpdate sends them at a limited rate. When the host gets a matchmaking
 * ticket, its id travels in the record and members join it from there. BecomeHost and BecomeMember
 * start a team and OnTeamClosed resets the shared state, while the menu's subclass adds restore
 * data and lobby handling through hooks.
 */
#include "menus/team/team_panel.h"

#include <algorithm>

#include "backend/account/account_manager.h"
#include "backend/play/lobby_manager.h"
#include "backend/play/matchmaking_manager.h"
#include "backend/social/mailbox.h"
#include "menus/heroes/character_displayer.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/text/strings.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake {
namespace {

using BackendModule::BackendLobbyManager;
using BackendModule::BackendAccountManager::UserBackendId;
using BackendModule::BackendAccountManager::UserTitleId;
using Matchmaking = BackendModule::BackendMatchmakingManager;

// Counts the host too, so a full team has two teammates.
constexpr size_t kMaxMembers = 3;
// In seconds, like the two delays below.
constexpr float kPatienceForHost = 12;
constexpr float kFirstNameRetryDelay = 5;
constexpr float kLongestNameRetryDelay = 30;

BackendModule::BackendMessagesController& Mailbox() {
  return *Ref(BackendModule::BackendMessagesController::instance());
}

int SelectedHero() { return NetworkingManager::instance()->playerLocalData->selectedCharacterIndex; }

void Offer(Button& button, bool isOffered) {
  button.interactable = isOffered;
  button.GetGameObject().SetActive(isOffered);
}

void Mark(CharacterDisplayer& displayer, bool isOwner, bool isReady) {
  displayer.SetOwnerIndicator(isOwner);
  displayer.SetReadyIndicator(isReady);
}

}  // namespace

void TeamPanel::Describe(Type<TeamPanel>& type) {
  type.Extends<MenuUIController>().FIELD(main).FIELD(readyButton).FIELD(leaveButton).FIELD(dismissButton);
  type.FIELD(startMatchmakingButton).FIELD(characterSelectionButton).FIELD(readyButtonText).FIELD(friendsUI);
  type.OPTIONAL(readyButtonImage).OPTIONAL(readySprite).OPTIONAL(cancelSprite);
  type.FIELD(teammateDisplayersHolder).FIELD(teammateDisplayers).FIELD(selfDisplayer).FIELD(addMessageMinInterval);
  type.METHOD(OnClickToggleReady).METHOD(OnClickLeaveOrDismiss);
}

void TeamPanel::OnPreShow() {
  // Subscribed before the search for lobby updates is switched on, so that no letter is delivered
  // without a listener.
  Mailbox().MessagesReceivedEvent.Subscribe(this, &TeamPanel::OnMessageReceived);
  Matchmaking::OnCreatedMatchmakingTicketEvent->Subscribe(this, &TeamPanel::OnCreatedMatchmakingTicket);
  Matchmaking::OnCancelMatchmakingSuccessEvent->Subscribe(this, &TeamPanel::OnMatchmakingCanceled);
  Matchmaking::OnSearchLostEvent->Subscribe(this, &TeamPanel::OnMatchmakingCanceled);
  Mailbox().SetSearchingLobbyUpdates(true);
  main->SetActive(true);
  friendsUI->Close();
  teammateDisplayersHolder->SetActive(true);
}

void TeamPanel::OnPostClosed() {
  Mailbox().MessagesReceivedEvent.Unsubscribe(this);
  Matchmaking::OnCreatedMatchmakingTicketEvent->Unsubscribe(this);
  Matchmaking::OnCancelMatchmakingSuccessEvent->Unsubscribe(this);
  Matchmaking::OnSearchLostEvent->Unsubscribe(this);
  Mailbox().SetSearchingLobbyUpdates(false);
  teammateDisplayersHolder->SetActive(false);
  for (const auto& displayer : teammateDisplayers) displayer->Hide();
  if (currentTeamData.state != CloudTeamState::Idle) startMatchmakingButton->interactable = true;
}

void TeamPanel::OnCharacterSelectionShow() {
  main->SetActive(false);
  teammateDisplayersHolder->SetActive(false);
}

void TeamPanel::OnCharacterSelectionClosed() {
  // An empty hostId means there is no team, so there is nothing to bring back.
  if (hostId.empty()) return;
  main->SetActive(true);
  teammateDisplayersHolder->SetActive(true);
  OnMemberUpdated();  // the own hero's marks went when it was hidden
}

void TeamPanel::BecomeHost(const std::string& lobbyId) {
  // Must come before isHost and hostId change: the farewell is addressed by the old role, the old
  // host and the old teammateIds. Becoming host again while already leading sends none, since the
  // id is the same.
  PartFromTeamUnlessLedBy(*UserBackendId);
  isHost = true;
  hostId = *UserBackendId;
  OnLobbyInit();
  // Built after OnLobbyInit, because GetSelfMemberData copies isHost and isReady, and the latter
  // has just been reset.
  currentTeamData = {.state = CloudTeamState::Idle, .lobbyId = lobbyId, .members = {GetSelfMemberData()}};
  Show();
  OnMemberUpdated();
}

void TeamPanel::BecomeMember(const std::string& newHostId) {
  PartFromTeamUnlessLedBy(newHostId);
  isHost = false;
  hostId = newHostId;
  OnLobbyInit();
  currentTeamData = {.lobbyId = BackendLobbyManager::instance()->_lobbyId, .members = {GetSelfMemberData()}};
  // Makes the next permitted OnUpdate send this player's hero and title id to the host, who adds a
  // row for them on that first letter.
  isLobbyDirty = true;
  Show();
  OnMemberUpdated();
  waitingForHost.Cancel();
  // The loading screen raised on accepting the invite stays until the host's first record, but no
  // longer than this. The team is kept when time runs out; only the screen is lifted.
  waitingForHost = StartTimer(this, kPatienceForHost, [] { MainMenu::SetLoading(false); });
}

// Otherwise the old team would keep a row for this player, and wait in vain for them to join its ticket.
void TeamPanel::PartFromTeamUnlessLedBy(const std::string& newHostId) const {
  if (!hostId.empty() && hostId != newHostId) SendFarewell();
}

void TeamPanel::OnLobbyInit() {
  teammateIds.clear();
  joiningTicket = false;
  // A new team starts unready, which also unlocks the hero selection.
  SetReady(false);
  Offer(*dismissButton, isHost);
  Offer(*readyButton, !isHost);
  Offer(*leaveButton, !isHost);
  startMatchmakingButton->interactable = isHost;
}

void TeamPanel::SetReady(bool ready) {
  isReady = ready;
  readyButtonText->text = isReady ? "Cancel" : "Ready";
  // The sprites and the image are optional; without them the text alone shows the state.
  if (Sprite* look = isReady ? cancelSprite.Get() : readySprite.Get(); look && readyButtonImage) {
    readyButtonImage->sprite = look;
  }
  // The hero cannot be changed while ready, so the others see the one the player agreed to start
  // with.
  characterSelectionButton->interactable = !isReady;
}

void TeamPanel::OnClickToggleReady() {
  SetReady(!isReady);
  isLobbyDirty = true;
}

std::vector<wire::EntityKey> TeamPanel::TeammateEntityKeys() const {
  std::vector<wire::EntityKey> keys;
  // The lookup with at() relies on TakeMemberUpdate, which stores a title id for each sender it
  // adds to teammateIds.
  for (const std::string& id : teammateIds)
    keys.push_back({teammateTitleIdLookup.at(id), wire::EntityKey::kPlayerType});
  return keys;
}

CloudMemberData TeamPanel::GetSelfMemberData() const { return {*UserBackendId, SelectedHero(), isReady, isHost}; }

void TeamPanel::UpdateSelfMember() {
  const auto own = std::ranges::find(currentTeamData.members, *UserBackendId, &CloudMemberData::playerId);
  // A member's own row may be missing from a record sent before the host took their first update;
  // then nothing is changed.
  if (own != currentTeamData.members.end()) *own = GetSelfMemberData();
}

void TeamPanel::OnUpdate() {
  if (currentAddMessageCooldown > 0) currentAddMessageCooldown -= App().clock.deltaTime;
  // A host alone has nobody to repeat the record to, while a member can always repeat to the host.
  const bool hasListeners = !isHost || currentTeamData.members.size() > 1;
  // A due resend goes out regardless of the cooldown, whereas a change waits for it. With an
  // interval of 2 seconds, three toggles within one second after a send become a single letter
  // carrying the last state.
  if (!(hasListeners && IsResendDue()) && !(isLobbyDirty && currentAddMessageCooldown <= 0)) return;
  isLobbyDirty = false;
  currentAddMessageCooldown = addMessageMinInterval;
  OnSent();
  UpdateLobby();
}

void TeamPanel::UpdateLobby() {
  // Done at sending time, so that a hero chosen since the last letter is included without a
  // separate notice.
  UpdateSelfMember();
  if (isHost) return Host_UpdateLobby();
  const CloudMemberUpdate update{*UserTitleId, SelectedHero(), isReady, BackendLobbyManager::instance()->_lobbyId};
  Mailbox().AddMessage(hostId, PlayerMessageType::MemberUpdate, update.ToText());
}

void TeamPanel::Host_UpdateLobby() const {
  // Also keeps members silent when they reach this through OnMatchmakingCanceled: teammateIds is
  // filled only on the host's side.
  if (teammateIds.empty()) return;
  Mailbox().AddMessage(AllTeammateIds(), PlayerMessageType::HostUpdateLobby, ToJsonText(currentTeamData));
}

std::string TeamPanel::AllTeammateIds() const { return Join(teammateIds, "|"); }

void TeamPanel::OnMessageReceived(const std::vector<PlayerMessage>& messages) {
  for (const PlayerMessage& message : messages) {
    // Members listen to their host alone, and the host takes only member updates. Both are worked
    // out anew for each letter, as handling one may end the team.
    const bool isFromHost = !isHost && message.SenderId == hostId;
    // False ends the whole batch. After a dismissal hostId is empty, so the remaining letters no
    // longer belong to a team.
    if (isFromHost && message.Is(PlayerMessageType::HostUpdateLobby) && !TakeTeamRecord(message)) return;
    if (isHost && message.Is(PlayerMessageType::MemberUpdate) && !TakeMemberUpdate(message)) return;
  }
}

bool TeamPanel::IsOtherLobby(const std::string& lobbyId) const {
  // While no lobby id is known yet, every lobby is accepted. With "A" known, "A" passes, and "B"
  // or an empty id counts as another.
  return !IsBlank(currentTeamData.lobbyId.value_or("")) && currentTeamData.lobbyId != lobbyId;
}

bool TeamPanel::TakeTeamRecord(const PlayerMessage& message) {
  // Checked before parsing, since an empty letter is the host's farewell and not a broken record.
  if (IsBlank(message.Content)) {
    LobbyDismissed();
    return false;
  }
  // Any letter with content shows that the host is there, even if it cannot be parsed.
  StopWaitingForHost();
  const std::optional<CloudTeamData> record = CloudTeamData::Parse(message.Content);
  if (!record) return true;
  if (IsOtherLobby(record->lobbyId.value_or(""))) return false;

  currentTeamData = *record;
  // The record may hold an older hero or readiness of this player than the local one, so the own
  // row is overwritten before it is drawn.
  UpdateSelfMember();
  OnMemberUpdated();
  // The record is resent with the same ticket, so this runs repeatedly; joiningTicket lets only
  // the first one join.
  if (!IsBlank(record->ticketId.value_or(""))) {
    TryJoinTicket();
  } else if (record->state == CloudTeamState::Idle && joiningTicket) {
    // The host has withdrawn the ticket: it is blank, the state is Idle, and this player had
    // joined. Without the joiningTicket check each ordinary idle record would count as a
    // cancellation.
    OnMatchmakingCanceled();
  }
  return true;
}

bool TeamPanel::TakeMemberUpdate(const PlayerMessage& message) {
  const std::string& sender = message.SenderId;
  if (IsBlank(message.Content)) {
    MemberLeft(sender);
    return true;
  }
  const std::optional<CloudMemberUpdate> update = CloudMemberUpdate::Parse(message.Content);
  if (!update) return true;
  if (IsOtherLobby(update->lobbyId)) return false;

  std::vector<CloudMemberData>& members = currentTeamData.members;
  auto row = std::ranges::find(members, sender, &CloudMemberData::playerId);
  if (row == members.end()) {
    // With three rows present a fourth sender is ignored, while updates from the existing members
    // still get through above.
    if (members.size() >= kMaxMembers) return true;
    // insert returns the new row's position, which is needed because growing the vector
    // invalidates the old iterator.
    row = members.insert(row, {sender});
    teammateIds.push_back(sender);
  }
  teammateTitleIdLookup.emplace(sender, update->titleId);
  row->characterIndex = update->characterIndex;
  row->isReady = update->isReady;
  OnMemberUpdated();
  // Passes the change on to all members with the next record, including to the sender, who learns
  // of the others that way.
  isLobbyDirty = true;
  return true;
}

void TeamPanel::MemberLeft(const std::string& id) {
  LogInfo("MemberLeft : {}", id);
  // A repeated farewell, or one from a player who never got a row, ends here without a redraw or a
  // new record.
  if (std::erase(teammateIds, id) == 0) return;
  std::erase_if(currentTeamData.members, [&](const CloudMemberData& member) { return member.playerId == id; });
  OnMemberUpdated();
  isLobbyDirty = true;
}

void TeamPanel::OnMemberUpdated() {
  // Counts teammates only, so the own row leaves no gap. For rows host, self, B seen by a member,
  // the host gets displayer 0 and B displayer 1.
  size_t shown = 0;
  for (const CloudMemberData& member : currentTeamData.members) {
    if (member.playerId == *UserBackendId) {
      Mark(*selfDisplayer, isHost, member.isReady == 1);
    } else if (shown < teammateDisplayers.size()) {
      LogInfo("Display teammate: {} | characterIndex: {} | memberIsHost: {} | isReady: {}", shown,
              member.characterIndex, member.isHost, member.isReady);
      teammateDisplayers[shown]->Display(member.characterIndex);
      Mark(*teammateDisplayers[shown++], member.isHost == 1, member.isReady == 1);
    }
  }
  // Displayers left over from a larger team are unmarked and hidden.
  for (; shown < teammateDisplayers.size(); ++shown) {
    Mark(*teammateDisplayers[shown], false, false);
    teammateDisplayers[shown]->Hide();
  }
  ShowTeammateNames();
  Host_CheckAllPlayersReady();
}

void TeamPanel::ShowTeammateNames() {
  size_t shown = 0;
  for (const CloudMemberData& member : currentTeamData.members) {
    // Has to skip the same rows as OnMemberUpdated, or names would stand under the wrong heroes.
    if (member.playerId != *UserBackendId && shown < teammateDisplayers.size()) {
      teammateDisplayers[shown++]->SetPlayerName(TeammateName(member.playerId));
    }
  }
  for (; shown < teammateDisplayers.size(); ++shown) teammateDisplayers[shown]->SetPlayerName("");
}

// The team record carries ids only, so the names come from the players' public accounts.
std::string TeamPanel::TeammateName(const std::string& id) {
  TeammateNameLookup& lookup = teammateNames[id];
  // One request or one pending retry per player at a time, though this is called on every redraw.
  // Until the name is known the caller gets an empty one.
  if (lookup.name || lookup.isAsking || lookup.retry.IsPending()) return lookup.name.value_or("");
  lookup.isAsking = true;
  BackendModule::BackendAccountManager::LoadPublicAccountData(
      id, {this,
           [this, id](const wire::AccountInfo& account) {
             // Replaces the whole entry, which also clears isAsking and the retry delay, then
             // redraws the names alone.
             teammateNames[id] = {.name = account.displayName};
             ShowTeammateNames();
           },
           [this, id](const ServiceError&) { OnTeammateNameFailed(id); }});
  return "";
}

void TeamPanel::OnTeammateNameFailed(const std::string& id) {
  TeammateNameLookup& lookup = teammateNames[id];
  lookup.isAsking = false;
  // Doubles up to the limit: from 5 seconds the next delays are 10, 20 and then 30, as 40 is cut.
  lookup.retryDelay = std::clamp(lookup.retryDelay * 2, kFirstNameRetryDelay, kLongestNameRetryDelay);
  // Asks again through the display, so a player who has left by then is not asked for.
  lookup.retry = StartTimer(this, lookup.retryDelay, [this] { ShowTeammateNames(); });
}

void TeamPanel::Host_CheckAllPlayersReady() {
  if (!isHost) return;
  // The host has no ready button and counts as ready, so a host alone may start at once. With two
  // teammates both must be ready.
  startMatchmakingButton->interactable = std::ranges::all_of(
      currentTeamData.members, [](const CloudMemberData& member) { return member.isHost || member.isReady; });
}

void TeamPanel::OnCreatedMatchmakingTicket(const std::string& ticketId) {
  if (!isHost) return;
  currentTeamData.ticketId = ticketId;
  currentTeamData.state = CloudTeamState::WaitingMembersToJoinTicket;
  // Sent directly instead of through isLobbyDirty, so that members need not wait out the cooldown
  // to learn the ticket.
  Host_UpdateLobby();
  dismissButton->interactable = false;
  OnTicketShared();
}

void TeamPanel::Host_OnAllPlayersJoinedTicket() {
  if (!isHost) return;
  // The ticket id stays in the record; members who see it again do nothing, as they have already
  // joined.
  currentTeamData.state = CloudTeamState::SearchingMatch;
  Host_UpdateLobby();
}

void TeamPanel::TryJoinTicket() {
  // Sets the flag and tests its old value in one step, so later records with the ticket return
  // here until the flag is reset.
  if (std::exchange(joiningTicket, true)) return;
  LogInfo("TryJoinTicket: {}", *currentTeamData.ticketId);
  Matchmaking::instance()->JoinMatchmakingTicket(*currentTeamData.ticketId);
  readyButton->interactable = leaveButton->interactable = false;
  OnTicketShared();
}

void TeamPanel::OnMatchmakingCanceled() {
  dismissButton->interactable = isHost;
  leaveButton->interactable = !isHost;
  // Blank ticket and Idle state together are what tells members, on the next record, that the
  // search is off.
  currentTeamData.ticketId = "";
  currentTeamData.state = CloudTeamState::Idle;
  joiningTicket = false;
  Host_UpdateLobby();
}

void TeamPanel::OnClickLeaveOrDismiss() {
  OnLeaving();
  // Must precede OnTeamClosed, which clears the role and the ids that the farewell is addressed
  // to.
  SendFarewell();
  OnTeamClosed();
}

void TeamPanel::SendFarewell() const {
  if (isHost) {
    Mailbox().AddMessage(AllTeammateIds(), PlayerMessageType::HostUpdateLobby, "");
  } else {
    Mailbox().AddMessage(hostId, PlayerMessageType::MemberUpdate, "");
  }
}

void TeamPanel::LobbyDismissed() {
  LogInfo("LobbyDismissed");
  MainMenu::Toast("Host dismissed the team.");
  // No farewell goes back, since the host has already given up the team.
  OnDismissed();
  OnTeamClosed();
}

void TeamPanel::StopWaitingForHost() {
  // Lifts the loading screen only if this wait is still running, so one raised for another reason
  // is left alone.
  if (!waitingForHost.IsPending()) return;
  waitingForHost.Cancel();
  MainMenu::SetLoading(false);
}

void TeamPanel::OnTeamClosed() {
  StopWaitingForHost();
  isHost = isLobbyDirty = joiningTicket = false;
  hostId.clear();
  teammateIds.clear();
  // Emptied before OnMemberUpdated, which then finds no rows and hides every teammate. It finds no
  // own row either, so the own marks are cleared separately below.
  currentTeamData = {};
  SetReady(false);
  OnMemberUpdated();
  Mark(*selfDisplayer, false, false);
  // Without a team the player may search alone, whatever the readiness check last left on the
  // button.
  startMatchmakingButton->interactable = true;
  Close();
}

void MenuTeamUIController::Describe(Type<MenuTeamUIController>& type) {
  type.Extends<TeamPanel>().FIELD(autoUpdateInterval);
}
REGISTER_TYPE(MenuTeamUIController);

void MenuTeamUIController::OnPreShow() {
  TeamPanel::OnPreShow();
  Matchmaking::OnJoinMatchmakingTicketSucessEvent->Subscribe(this, &MenuTeamUIController::OnJoinTicketSuccess);
  Matchmaking::OnJoinMatchmakingTicketErrorEvent->Subscribe(this, &MenuTeamUIController::OnJoinTicketError);
  // A restore shows the panel before its lobby exists.
  BackendLobbyManager::OnCreateLobbyFailedEvent->Subscribe(this, [this] {
    // With a host already set there is a team to show, and a failed lobby creation leaves the
    // panel open.
    if (hostId.empty()) Close();
  });
}

void MenuTeamUIController::OnPostClosed() {
  TeamPanel::OnPostClosed();
  Matchmaking::OnJoinMatchmakingTicketSucessEvent->Unsubscribe(this);
  Matchmaking::OnJoinMatchmakingTicketErrorEvent->Unsubscribe(this);
  BackendLobbyManager::OnCreateLobbyFailedEvent->Unsubscribe(this);
}

void MenuTeamUIController::OnUpdate() {
  if (autoUpdateCooldown > 0) autoUpdateCooldown -= App().clock.deltaTime;
  TeamPanel::OnUpdate();
}

void MenuTeamUIController::OnJoinedLobby(const std::string& newHostId) {
  LogInfo("OnJoinedLobby - hostId:{}", newHostId);
  BecomeMember(newHostId);
}

void MenuTeamUIController::OnTicketShared() {
  BackendLobbyManager& lobby = *BackendLobbyManager::instance();
  // Each role stores what it needs to rebuild the team later: the host the ids of the teammates, a
  // member the id of the host.
  isHost ? lobby.SetRestoreDataAsHost(teammateIds) : lobby.SetRestoreDataAsMember(hostId);
}

void MenuTeamUIController::OnLeaving() { BackendLobbyManager::instance()->LeaveLobby(); }

// Otherwise the next match would end in waiting for a team that is no more.
void MenuTeamUIController::OnDismissed() { *BackendLobbyManager::lobbyRestoreData = {}; }

void MenuTeamUIController::OnJoinTicketSuccess() { MainMenu::Toast("Join ticket success!", PromptTone::Success); }

void MenuTeamUIController::OnJoinTicketError() {
  MainMenu::Toast("Failed to join ticket!", PromptTone::Failure);
  // TryJoinTicket had locked the button; after a failed join the member may leave the team again.
  leaveButton->interactable = true;
}

}  // namespace tovake
