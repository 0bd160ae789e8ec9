/*
 * Turns the player's team actions into lobby requests to the service and mirrors the answers in
 * fields and events. Requests go through Call, which logs the outcome and passes a good result to
 * its handler. Creating and joining set _lobbyId, and the requests that act on a held lobby send
 * nothing while it is blank. A fetched lobby is flattened into lobbyData, and the ticket id found
 * in it draws members into the owner's matchmaking. On start, restore data can form a team again:
 * the host makes a new lobby, and a member goes back through the join panel.
 */
#include "backend/play/lobby_manager.h"

#include <algorithm>

#include "backend/play/matchmaking_manager.h"
#include "backend/play/matchmaking_player_data.h"
#include "backend/play/team_panels.h"
#include "backend/social/mailbox.h"
#include "framework/ui/ui_controller.h"
#include "platform/data/describe.h"
#include "platform/text/strings.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake::BackendModule {
namespace {

constexpr int kMaxPlayers = 3;
// The owner writes the ticket id under this key and OnGetLobbySuccess looks it up there, so both
// ends must share it.
constexpr const char* kTicketIdKey = "ticketId";

wire::EntityKey OwnEntity() { return LocalBackendPlayer().GetMultiplayerEntityKey(); }

std::string SelectedHero() {
  return std::to_string(NetworkingManager::instance()->playerLocalData->selectedCharacterIndex);
}

// Member data is text, so the hero index is sent as a string. ReadMember looks up the same four
// keys, and a key renamed here must be renamed there. A member enters as not ready, until
// SetLobbyReady writes "1".
wire::LobbyMember OwnMember() {
  return {OwnEntity(),
          {{"BackendId", LocalBackendPlayer().BackendId},
           {"DisplayName", LocalBackendPlayer().DisplayName()},
           {"CharacterIndex", SelectedHero()},
           {"IsReady", "0"}}};
}

LobbyMemberData ReadMember(const wire::LobbyMember& member, const wire::EntityKey& owner) {
  for (const auto& [key, value] : member.data) LogInfo("{} - {}", key, value);
  // A missing name or id becomes empty text. Any IsReady value but "0" counts as ready, while a
  // missing one falls back to "0" and so does not. The host is the member whose entity equals the
  // lobby's owner.
  return {.backendId = wire::FindValue(member.data, "BackendId").value_or(""),
          .displayName = wire::FindValue(member.data, "DisplayName").value_or(""),
          .entityKey = member.entity,
          .selectedCharacterIndex = wire::FindNumber(member.data, "CharacterIndex"),
          .isReady = wire::FindValue(member.data, "IsReady").value_or("0") != "0",
          .isHost = member.entity == owner};
}

void LogLobbies(const wire::LobbyList& list) {
  if (list.lobbies.empty()) return LogInfo("No lobby found");
  LogInfo("Lobby count: {}", list.lobbies.size());
  for (const wire::LobbySummary& lobby : list.lobbies) {
    LogInfo("{}", lobby.lobbyId);
    for (const wire::EntityKey& member : lobby.friends) LogInfo("Friend: {}", member.id);
  }
}

}  // namespace

void BackendLobbyManager::Describe(Type<BackendLobbyManager>& type) {
  type.Extends<Component>().FIELD(menuTeamUIController).FIELD(joinTeamUIController).FIELD(restoreLobbyUIController);
}
REGISTER_TYPE(BackendLobbyManager);

template <class Request>
void BackendLobbyManager::Call(const Request& request, const char* successLine, const char* errorLine,
                               std::function<void(const typename Request::Result&)> onSuccess,
                               const Event<>* failedEvent) {
  // The two lines and the event are captured as bare pointers, so they must outlive the request.
  // Callers pass string literals and static events. The handler is copied into the callback.
  App().Get<ServiceClient>().Call(
      this, request,
      [successLine, onSuccess](const typename Request::Result& result) {
        // JoinLobby passes null here, because its own handler logs a line with the lobby id.
        if (successLine) LogInfo("{}", successLine);
        if (onSuccess) onSuccess(result);
      },
      [errorLine, failedEvent](const ServiceError& error) {
        LogInfo("{}", errorLine);
        LogInfo("{}", error.Report());
        if (failedEvent) failedEvent->Raise();
      });
}

void BackendLobbyManager::OnCreate() {
  // Call reports an error only through the event, so the manager listens to its own. If the flag
  // stayed up after a failure, TryCreateLobby would keep answering true without sending a new
  // request.
  OnCreateLobbyFailedEvent->Subscribe(this, [this] { isCreatingLobby = false; });
}

void BackendLobbyManager::RestoreLobby() {
  const LobbyRestoreData& restore = *lobbyRestoreData;
  LogInfo("RestoreLobby - isActive: {} | isHost: {}", restore.isActive, restore.isHost);
  if (!restore.isActive) return;
  // The host does not return to the former lobby: a new one is created, and OnCreateLobbySuccess
  // invites the old teammates into it. A member only hands the host's id to the join panel.
  if (restore.isHost) {
    menuTeamUIController->ShowTeam();
    CreateLobby();
  } else {
    joinTeamUIController->RestoreLobby(restore.hostId, restore.connectionString);
    restoreLobbyUIController->Show();
  }
}

bool BackendLobbyManager::TryCreateLobby() {
  // Both must be set. In a lobby that this player joined, _connectionString is blank, so a lobby
  // of their own is still created. The same holds right after LeaveLobby, before its answer has
  // come.
  if (!IsBlank(_lobbyId) && !IsBlank(_connectionString)) return false;
  // A second call during a creation sends nothing, and the events of the first request serve both
  // callers.
  if (!isCreatingLobby) CreateLobby();
  return true;
}

void BackendLobbyManager::CreateLobby() {
  LogInfo("{}", OwnEntity().id);
  LogInfo("{} | {}", LocalBackendPlayer().BackendId, LocalBackendPlayer().DisplayName());
  isCreatingLobby = true;
  Call(wire::CreateLobby{OwnMember(), kMaxPlayers, wire::LobbyAccess::Public}, "Successful create lobby!",
       "Error when creating lobby!", std::bind_front(&BackendLobbyManager::OnCreateLobbySuccess, this),
       &*OnCreateLobbyFailedEvent);
}

void BackendLobbyManager::OnCreateLobbySuccess(const wire::LobbyAdmission& result) {
  LogInfo("{} | {}", result.lobbyId, kHiddenSecret);
  // The fields are set before the event is raised, so that its listeners already see the new
  // lobby.
  _lobbyId = result.lobbyId;
  _connectionString = result.connectionString;
  isCreatingLobby = false;
  isTeamOwner = true;
  PlayersInLobby = {OwnEntity()};
  OnCreateLobbySuccessEvent->Raise();
  // Only a player marked by SetRestoreDataAsHost has this flag, so an ordinary new lobby sends no
  // invites by itself.
  if (lobbyRestoreData->isHost) ResendInviteToTeammmates();
  menuTeamUIController->OnCreateLobby(_lobbyId);
}

void BackendLobbyManager::ResendInviteToTeammmates() const {
  for (const std::string& id : lobbyRestoreData->teammateIds) BackendMessagesController::instance()->SendTeamInvite(id);
}

void BackendLobbyManager::JoinLobby(const std::string& connectionString) {
  const auto onJoined = [this](const wire::LobbyAdmission& result) {
    LogInfo("Successful join lobby! Lobby id: {}", result.lobbyId);
    _lobbyId = result.lobbyId;
    // The blank string marks the lobby as another player's, which is what TryCreateLobby tests.
    _connectionString.clear();
    isTeamOwner = false;
    OnJoinLobbySuccessEvent->Raise();
  };
  Call(wire::JoinLobby{connectionString, OwnMember()}, nullptr, "Error when joining lobby!", onJoined,
       &*OnJoinLobbyFailedEvent);
}

void BackendLobbyManager::LeaveLobby() {
  if (IsBlank(_lobbyId)) return;
  // Whatever the answer, the player is done with this team: nobody is invited into it, and it is not formed again.
  _connectionString.clear();
  *lobbyRestoreData = {};
  // The id is copied because the player may be in another lobby when the answer comes. If they
  // leave A and then create B, the late answer for A finds _lobbyId at B and is ignored, so B is
  // not wiped.
  Call(wire::LeaveLobby{_lobbyId, OwnEntity()}, "Successful leave lobby!", "Error when leaving lobby!",
       [this, left = _lobbyId](const wire::Empty&) {
         if (left == _lobbyId) OnLeaveLobbySuccess();
       });
}

void BackendLobbyManager::OnLeaveLobbySuccess() {
  // Everything is emptied before the events, so listeners receive no lobby and an empty member
  // list.
  _lobby.reset();
  lobbyData = {};
  _lobbyId.clear();
  isTeamOwner = false;
  PlayersInLobby.clear();
  LobbyUpdatedEvent->Raise(_lobby);
  LobbyDataUpdatedEvent->Raise(lobbyData);
  OnLeaveLobbySuccessEvent->Raise();
}

void BackendLobbyManager::SetRestoreDataAsHost(std::vector<std::string> teammateIds) {
  *lobbyRestoreData = {.isActive = true, .isHost = true, .teammateIds = std::move(teammateIds)};
}

void BackendLobbyManager::SetRestoreDataAsMember(const std::string& hostId) {
  *lobbyRestoreData = {.isActive = true, .hostId = hostId, .connectionString = _lobbyId};
}

// Callers name only what changes, and the lobby and the member are filled in here. A failure is
// logged but raises no event.
void BackendLobbyManager::Update(wire::UpdateLobby changes) {
  if (IsBlank(_lobbyId)) return;
  changes.lobbyId = _lobbyId;
  changes.member = OwnEntity();
  Call(changes, "Successful update lobby!", "Error when updating lobby!");
}

// A cancelled ticket comes through here too, with an empty id, which OnGetLobbySuccess takes as no
// ticket.
void BackendLobbyManager::OnOwnerTicketCreated(const std::string& ticketId) {
  Update({.lobbyData = {{kTicketIdKey, ticketId}}, .locked = true});
}

void BackendLobbyManager::UpdateLobby() { Update({.access = wire::LobbyAccess::Friends, .locked = false}); }

void BackendLobbyManager::SetLobbyReady() {
  // The hero is sent again with the ready mark, as it may have changed since the player entered.
  Update({.memberData = {{"CharacterIndex", SelectedHero()}, {"IsReady", "1"}}});
}

void BackendLobbyManager::GetLobby() {
  LogInfo("GetLobby");
  if (IsBlank(_lobbyId)) return;
  Call(wire::GetLobby{_lobbyId}, "Successful get lobby!", "Error when getting lobby!",
       std::bind_front(&BackendLobbyManager::OnGetLobbySuccess, this));
}

void BackendLobbyManager::OnGetLobbySuccess(const wire::Lobby& lobby) {
  _lobby = lobby;
  PlayersInLobby.clear();
  lobbyData = {};
  // Both lists are rebuilt in the same order, so an index means the same member in each.
  for (const wire::LobbyMember& member : lobby.members) {
    PlayersInLobby.push_back(member.entity);
    lobbyData.members.push_back(ReadMember(member, lobby.owner));
  }
  const std::string ticketId = wire::FindValue(lobby.data, kTicketIdKey).value_or("");
  BackendMatchmakingManager* matchmaking = BackendMatchmakingManager::instance();
  // The owner made the ticket and must not join it. JoinMatchmakingTicket stores the id before its
  // answer comes, so HasTicket also stops a second fetch from joining again in the meantime.
  if (lobby.owner != OwnEntity() && !IsBlank(ticketId) && matchmaking && !matchmaking->HasTicket()) {
    matchmaking->JoinMatchmakingTicket(ticketId);
  }
  LobbyUpdatedEvent->Raise(_lobby);
  LobbyDataUpdatedEvent->Raise(lobbyData);
}

void BackendLobbyManager::InviteToLobby(const wire::EntityKey& invitee) {
  if (!IsBlank(_lobbyId))
    Call(wire::InviteToLobby{_lobbyId, OwnEntity(), invitee}, "Successful sent invite!", "Error when sending invite!");
}

void BackendLobbyManager::RemoveMember(const wire::EntityKey& memberToRemove) {
  if (IsBlank(_lobbyId)) return;
  // The local lists are left as they are, and the member disappears from them with the next
  // GetLobby.
  Call(wire::RemoveLobbyMember{.lobbyId = _lobbyId, .removed = memberToRemove, .preventRejoin = true},
       "Successful remove member!", "Error when removing member!");
}

void BackendLobbyManager::FindLobbies() {
  const auto onFound = [](const wire::LobbyList& list) {
    LogLobbies(list);
    OnFindLobbiesSuccessEvent->Raise(list.lobbies);
  };
  Call(wire::FindLobbies{}, "Successful find lobbies!", "Error when finding lobbies!", onFound,
       &*OnFindLobbiesFailedEvent);
}

void BackendLobbyManager::FindFriendLobbies() {
  const auto onFound = [](const wire::LobbyList& list) {
    LogLobbies(list);
    OnFindFriendLobbiesSuccessEvent->Raise(list.lobbies);
  };
  // A failure raises the same event as in FindLobbies. Only the successes have separate events.
  Call(wire::FindFriendLobbies{}, "Successful find friend lobbies!", "Error when finding friend lobbies!", onFound,
       &*OnFindLobbiesFailedEvent);
}

// Judges by the last fetched lobby, host included. An empty list gives true, as before the first
// fetch or after leaving.
bool BackendLobbyManager::AreAllPlayersReady() const {
  return std::ranges::all_of(lobbyData.members, &LobbyMemberData::isReady);
}

}  // namespace tovake::BackendModule
