#pragma once

#include "framework/core/base/singleton.h"
#include "platform/data/named_enum.h"
#include "platform/online/service_client.h"
#include "platform/online/wire/matchmaking.h"

namespace tovake {

struct SessionConfig;

namespace BackendModule {

class ITeamPanel;

// Takes a party from a ticket to a seat in a match's session. The host creates the ticket and its teammates join it;
// then each polls it, fetches the match, and tries to join the session named after that.
class BackendMatchmakingManager : public Singleton<BackendMatchmakingManager> {
 public:
  NAMED_MEMBER_ENUM(MatchmakingQueueType, StagingTestQueue, StableStagingQueue, ProductionQueue, DevTestQueue);

  static void Describe(Type<BackendMatchmakingManager>& type);

  void StartMatchmaking();
  void JoinMatchmakingTicket(const std::string& joinedTicketId);
  void CanceledMatchmaking();
  // For a player who leaves before the ticket has arrived.
  void CancelPendingTicket();
  void OnSessionNetworkSpawnerShutdown();

  bool HasTicket() const;
  // From the request for a ticket until the search is cancelled or lost.
  bool IsSearching() const { return isSearching; }
  std::string QueueName() const { return EnumName(queueType); }

  // The reason that a failed search gives when its ticket was cancelled, by a time limit or elsewhere.
  static constexpr const char* kCancelledReason = "Matchmakig cancelled!";

  static inline AppLocal<Event<const std::string&>> OnCreatedMatchmakingTicketEvent;  // with its id
  static inline AppLocal<Event<>> OnJoinMatchmakingTicketSucessEvent;
  static inline AppLocal<Event<>> OnJoinMatchmakingTicketErrorEvent;
  static inline AppLocal<Event<const std::string&>> OnGetMatchmakingTicketEvent;  // with its status
  static inline AppLocal<Event<>> OnCancelMatchmakingSuccessEvent;
  static inline AppLocal<Event<>> OnCancelMatchmakingFailedEvent;
  static inline AppLocal<Event<>> OnMatchFoundEvent;
  static inline AppLocal<Event<const wire::Match&>> OnGetMatchEvent;
  static inline AppLocal<Event<int, int>> OnTeamMemberCountConfirmedEvent;     // own team, others
  static inline AppLocal<Event<const std::string&>> OnMatchmakingFailedEvent;  // with the reason
  static inline AppLocal<Event<>> OnServerSessionNetworkSpawnerShutdownEvent;
  static inline AppLocal<Event<>> OnJoinNetworkSessionSuccessEvent;
  static inline AppLocal<Event<>> OnJoinNetworkSessionFailedEvent;
  static inline AppLocal<Event<int, int>> OnJoinNetworkSessionRetryCountUpdatedEvent;  // used, limit
  // A search has ended without a match to play, other than by this player's own cancel.
  static inline AppLocal<Event<>> OnSearchLostEvent;

  MatchmakingQueueType queueType = MatchmakingQueueType::StagingTestQueue;
  int giveupFindingMatchInSeconds = 0;
  float joinNetworkRoomInitialDelay = 0;
  float joinNetworkRoomRetryInterval = 0;
  int joinNetworkRoomRetryLimit = 0;  // 0 or less is no limit
  Ref<ITeamPanel> menuTeamUI;

  std::string ticketId;  // kept after the search ends, until a cancel or the next ticket
  std::optional<wire::Match> getMatchResult;

 private:
  void OnCreate() override;
  void OnStart() override;

  // Calls the service for the present search: once that is cancelled or replaced, the answer is ignored.
  template <class Request>
  void Call(const Request& request, ServiceCallback<typename Request::Result> onSuccess, ServiceErrorCallback onError);
  void BeginSearch();
  void LoseSearch();
  void FailSearch(const std::string& reason);

  std::vector<wire::EntityKey> GetOtherMembersEntity() const;
  void OnCreateTicketSuccess(const wire::Ticket& ticket);
  void StartPolling();
  Routine PollTicket();
  void OnGetMatchmakingTicketSuccess(const wire::Ticket& ticket);
  void OnGetMatchmakingTicketError(const ServiceError& error);

  void StartMatch(const std::string& matchId);
  void OnGetMatchSuccess(const wire::Match& match);
  void OnGetMatch_TeamPlayerCountData(const wire::Match& match) const;

  Routine StartJoiningNetworkSession(std::string matchId);
  void OnNetworkSessionStartSuccessful();
  void OnNetworkSessionStartFailed();
  void OnJoinNetworkSessionFailed();
  void OnSessionConfigUpdated(const SessionConfig& config);

  wire::EntityKey localEntityKey;
  Json matchmakingAttributes;
  int lobbyTotalPlayers = 0;
  int searchNumber = 0;
  int failedPollsInARow = 0;
  bool isSearching = false;
  bool isCreatingTicket = false;
  bool attemptToJoinSession = false;
  bool successStartSession = false;
  RoutineHandle polling;
  RoutineHandle joining;
};

}  // namespace BackendModule
}  // namespace tovake
