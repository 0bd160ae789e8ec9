#pragma once

#include "framework/core/base/singleton.h"
#include "platform/online/wire/lobbies.h"

namespace tovake {

class UIController;

struct LobbyMemberData {
  std::string backendId;
  std::string displayName;
  wire::EntityKey entityKey;
  int selectedCharacterIndex = 0;
  bool isReady = false;
  bool isHost = false;
};

struct LobbyData {
  std::vector<LobbyMemberData> members;
};

// What it takes to form the team again when its players come back from a match.
struct LobbyRestoreData {
  bool isActive = false;
  bool isHost = false;
  std::string hostId;                    // members only
  std::vector<std::string> teammateIds;  // the host only
  std::string connectionString;          // a member's former lobby id, for the log
};

namespace BackendModule {

class ITeamInvitePanel;
class ITeamPanel;

// Anchors a team in a lobby of the service. The lobby only admits players: the team's live state travels as mail.
class BackendLobbyManager : public Singleton<BackendLobbyManager> {
 public:
  static void Describe(Type<BackendLobbyManager>& type);

  // False when this player already holds a lobby of their own, so that an invite can go out at once. Otherwise one of
  // the two creation events follows.
  bool TryCreateLobby();
  void CreateLobby();
  void JoinLobby(const std::string& connectionString);
  void LeaveLobby();
  bool IsLobbyOwner() const { return isTeamOwner; }

  void OnOwnerTicketCreated(const std::string& ticketId);
  void OnOwnerTicketCancelled() { OnOwnerTicketCreated(""); }
  void SetRestoreDataAsHost(std::vector<std::string> teammateIds);
  void SetRestoreDataAsMember(const std::string& hostId);

  void GetLobby();
  void UpdateLobby();
  void SetLobbyReady();
  void InviteToLobby(const wire::EntityKey& invitee);
  void RemoveMember(const wire::EntityKey& memberToRemove);
  void FindLobbies();
  void FindFriendLobbies();
  bool AreAllPlayersReady() const;

  using Summaries = std::vector<wire::LobbySummary>;
  static inline AppLocal<Event<>> OnCreateLobbySuccessEvent;
  static inline AppLocal<Event<>> OnCreateLobbyFailedEvent;
  static inline AppLocal<Event<>> OnJoinLobbySuccessEvent;
  static inline AppLocal<Event<>> OnJoinLobbyFailedEvent;
  static inline AppLocal<Event<>> OnLeaveLobbySuccessEvent;
  static inline AppLocal<Event<const std::optional<wire::Lobby>&>> LobbyUpdatedEvent;
  static inline AppLocal<Event<const LobbyData&>> LobbyDataUpdatedEvent;
  static inline AppLocal<Event<const Summaries&>> OnFindLobbiesSuccessEvent;
  static inline AppLocal<Event<const Summaries&>> OnFindFriendLobbiesSuccessEvent;
  static inline AppLocal<Event<>> OnFindLobbiesFailedEvent;
  static inline AppLocal<LobbyRestoreData> lobbyRestoreData;

  Ref<ITeamPanel> menuTeamUIController;
  Ref<ITeamInvitePanel> joinTeamUIController;
  Ref<UIController> restoreLobbyUIController;

  std::string _lobbyId;
  std::string _connectionString;  // only of a lobby that this player created
  std::optional<wire::Lobby> _lobby;
  std::vector<wire::EntityKey> PlayersInLobby;
  LobbyData lobbyData;

 private:
  void OnCreate() override;
  void OnStart() override { RestoreLobby(); }
  void RestoreLobby();

  // Logs one of the two lines, the first of which may be absent, and raises `failedEvent` after an error.
  template <class Request>
  void Call(const Request& request, const char* successLine, const char* errorLine,
            std::function<void(const typename Request::Result&)> onSuccess = {}, const Event<>* failedEvent = nullptr);
  void Update(wire::UpdateLobby changes);

  void OnCreateLobbySuccess(const wire::LobbyAdmission& result);
  void ResendInviteToTeammmates() const;
  void OnLeaveLobbySuccess();
  void OnGetLobbySuccess(const wire::Lobby& lobby);

  bool isTeamOwner = false;
  bool isCreatingLobby = false;
};

}  // namespace BackendModule
}  // namespace tovake
