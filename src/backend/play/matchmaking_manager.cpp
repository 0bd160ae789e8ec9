/*
 * Carries a search from a ticket to a joined network session. Creating or joining a ticket starts
 * a polling routine; once the ticket is matched, the match is fetched, its players are saved, and
 * a second routine tries to start the session named by the match id. Each answer is tied to the
 * search that asked by searchNumber, which a new search or a cancel raises. The network layer
 * reports each attempt through two events, whose handlers set the flags that the joining routine
 * waits on. LoseSearch is the shared end of a search that failed or whose session shut down.
 */
#include "backend/play/matchmaking_manager.h"

#include <algorithm>

#include "backend/play/lobby_manager.h"
#include "backend/play/matchmaking_player_data.h"
#include "backend/play/team_panels.h"
#include "platform/data/describe.h"
#include "platform/online/hosting_agent.h"
#include "platform/text/strings.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake::BackendModule {
namespace {

using Self = BackendMatchmakingManager;

// Seconds between polls. If polls at 0, 6 and 12 seconds all fail, the third failure ends the
// search about 12 seconds after the first.
constexpr float polledTicketCooldown = 6;
// By then the service has dropped the ticket as abandoned, or is about to.
constexpr int kMaxFailedPolls = 3;

void LogFailure(const char* line, const ServiceError& error) {
  LogInfo("{}", line);
  LogInfo("{}", error.Report());
}

// Shared by both ways into a ticket. The creator's copy gains latencies and a player count in
// OnCreate.
Json PlayerAttributes() {
  return Json::Object(
      {{"BackendId", LocalBackendPlayer().BackendId}, {"DisplayName", LocalBackendPlayer().DisplayName()}});
}

// Gives 0 for any other name, an empty one included.
int PreferedTeam(const std::string& teamId) {
  if (teamId == "team1") return 1;
  return teamId == "team2" ? 2 : 0;
}

void LogMember(const wire::MatchPlayer& member) {
  LogInfo("Entity Id: {} | Team: {}", member.entity.id, member.teamId);
  // The attributes may not be an object, and then there are no names to list.
  if (!member.attributes.IsObject()) return;
  for (const auto& [name, value] : member.attributes.AsObject()) LogInfo("{} : {}", name, value.Dump());
}

void LogServer(const wire::ServerDetails& server) {
  std::string ports;
  for (const wire::ServerPort& port : server.ports) {
    ports += fmt::format("{} - {} - {} |||", port.name, port.number, port.protocol);
  }
  LogInfo("Server details - IPV4Address: {} | Fqdn:{} | Ports: {}", server.address, server.domainName, ports);
}

}  // namespace

void BackendMatchmakingManager::Describe(Type<BackendMatchmakingManager>& type) {
  type.Extends<Component>().FIELD(queueType).FIELD(giveupFindingMatchInSeconds).FIELD(joinNetworkRoomInitialDelay);
  type.FIELD(joinNetworkRoomRetryInterval).FIELD(joinNetworkRoomRetryLimit).OPTIONAL(menuTeamUI);
}
REGISTER_TYPE(BackendMatchmakingManager);

void BackendMatchmakingManager::OnCreate() {
  App().Get<HostingAgent>().SessionConfigUpdatedEvent.Subscribe(this, &Self::OnSessionConfigUpdated);
  // Quitting the application withdraws the player's tickets, as a cancel does.
  App().QuittingEvent.Subscribe(this, &Self::CanceledMatchmaking);
  // The key and attributes are taken once and reused for each ticket created here, whereas a join
  // reads them afresh. They must therefore be known by the time this component is created.
  localEntityKey = LocalBackendPlayer().GetMultiplayerEntityKey();
  // The latency is a fixed entry for one region, not a measurement.
  const Json latency = Json::Object({{"region", "SoutheastAsia"}, {"latency", 150}});
  matchmakingAttributes = PlayerAttributes().Set("Latencies", Json::Array{latency}).Set("PlayerCount", 1);
}

void BackendMatchmakingManager::OnStart() {
  NetworkingManager::NetworkSessionStartSuccessfulEvent->Subscribe(this, &Self::OnNetworkSessionStartSuccessful);
  NetworkingManager::NetworkSessionStartFailedEvent->Subscribe(this, &Self::OnNetworkSessionStartFailed);
}

bool BackendMatchmakingManager::HasTicket() const { return !IsBlank(ticketId); }

template <class Request>
void BackendMatchmakingManager::Call(const Request& request, ServiceCallback<typename Request::Result> onSuccess,
                                     ServiceErrorCallback onError) {
  // The wrapper remembers the number at the time of the request. If a request leaves at 4 and a
  // cancel raises the number to 5, its answer is dropped, whether good or bad.
  const auto whileCurrent = [this](auto callback) {
    return [this, callback, search = searchNumber](const auto& answer) {
      if (search == searchNumber) callback(answer);
    };
  };
  App().Get<ServiceClient>().Call(this, request, whileCurrent(onSuccess), whileCurrent(onError));
}

// Raising the number silences answers to the former search, and stopping both routines keeps it
// from asking or joining further. The ticket id is left for the caller to replace.
void BackendMatchmakingManager::BeginSearch() {
  ++searchNumber;
  isSearching = true;
  isCreatingTicket = false;
  polling.Stop();
  joining.Stop();
}

void BackendMatchmakingManager::LoseSearch() {
  // Lowered before the event, so that listeners already find IsSearching false.
  isSearching = false;
  OnSearchLostEvent->Raise();
}

void BackendMatchmakingManager::FailSearch(const std::string& reason) {
  polling.Stop();
  OnMatchmakingFailedEvent->Raise(reason);
  LoseSearch();
}

std::vector<wire::EntityKey> BackendMatchmakingManager::GetOtherMembersEntity() const {
  return menuTeamUI ? menuTeamUI->GetTeammateEntityKeys() : std::vector<wire::EntityKey>();
}

void BackendMatchmakingManager::StartMatchmaking() {
  const BackendLobbyManager* lobby = BackendLobbyManager::instance();
  LogInfo("StartMatchmaking - IsLobbyOwner: {}", lobby && lobby->IsLobbyOwner());
  const auto members = GetOtherMembersEntity();
  // The added one is this player: two teammates make 3, and none makes 1.
  lobbyTotalPlayers = static_cast<int>(members.size()) + 1;
  LogInfo("otherMembers count: {}", members.size());

  BeginSearch();
  // Must follow BeginSearch, which clears the flag. Until the answer comes, it lets
  // CancelPendingTicket know that there is something to cancel.
  isCreatingTicket = true;
  Call(wire::CreateTicket{QueueName(), {localEntityKey, matchmakingAttributes}, members, giveupFindingMatchInSeconds},
       std::bind_front(&Self::OnCreateTicketSuccess, this), [this](const ServiceError& error) {
         isSearching = isCreatingTicket = false;
         LogFailure("Error when creating ticket!", error);
         OnMatchmakingFailedEvent->Raise("Error when creating ticket!");
       });
}

void BackendMatchmakingManager::OnCreateTicketSuccess(const wire::Ticket& ticket) {
  LogInfo("Successful create ticket! {}", ticket.ticketId);
  isCreatingTicket = false;
  ticketId = ticket.ticketId;
  StartPolling();
  OnCreatedMatchmakingTicketEvent->Raise(ticketId);
  // The id goes into the lobby, where the teammates find it and join the ticket. A lone player has
  // nobody to tell.
  if (lobbyTotalPlayers > 1) BackendLobbyManager::instance()->OnOwnerTicketCreated(ticketId);
}

void BackendMatchmakingManager::JoinMatchmakingTicket(const std::string& joinedTicketId) {
  BeginSearch();
  // Set before the answer, so HasTicket is true at once and another lobby fetch does not join
  // twice. An error clears it again, which lets a later fetch retry.
  ticketId = joinedTicketId;
  Call(
      wire::JoinTicket{QueueName(), ticketId, {LocalBackendPlayer().GetMultiplayerEntityKey(), PlayerAttributes()}},
      [this](const wire::Empty&) {
        LogInfo("Successful join matchmaking");
        StartPolling();
        OnJoinMatchmakingTicketSucessEvent->Raise();
      },
      [this](const ServiceError& error) {
        LogFailure("Error when joining matchmaking!", error);
        ticketId.clear();
        isSearching = false;
        OnJoinMatchmakingTicketErrorEvent->Raise();
      });
}

void BackendMatchmakingManager::StartPolling() {
  // Failures from an earlier round of polling must not count towards this one.
  failedPollsInARow = 0;
  polling = StartRoutine(PollTicket());
}

// Polls at once and then after each pause, without waiting for the answer. A slow answer can thus
// overlap the next request, which is why both handlers check that polling still runs. The loop
// ends only when the handle is stopped.
Routine BackendMatchmakingManager::PollTicket() {
  while (true) {
    Call(wire::GetTicket{QueueName(), ticketId}, std::bind_front(&Self::OnGetMatchmakingTicketSuccess, this),
         std::bind_front(&Self::OnGetMatchmakingTicketError, this));
    co_await WaitSeconds(polledTicketCooldown);
  }
}

void BackendMatchmakingManager::OnGetMatchmakingTicketSuccess(const wire::Ticket& ticket) {
  if (!polling.IsRunning()) return;  // a slow answer, overtaken by the one that ended the polling
  LogInfo("Successful get ticket! {}", ticket.status);
  // Only failures in a row count: two, a good answer and two more do not end the search.
  failedPollsInARow = 0;
  OnGetMatchmakingTicketEvent->Raise(ticket.status);
  // With any other status the ticket is still open, and the next poll asks again.
  if (ticket.status == wire::TicketStatus::kMatched) {
    polling.Stop();
    StartMatch(ticket.matchId);
  } else if (ticket.status == wire::TicketStatus::kCanceled) {
    FailSearch(kCancelledReason);
  }
}

void BackendMatchmakingManager::OnGetMatchmakingTicketError(const ServiceError& error) {
  if (!polling.IsRunning()) return;
  LogFailure("Error when getting ticket!", error);
  // A ticket that is not found will not come back, so that error ends the search at once.
  // Otherwise the third failure does, and FailSearch stops the polling, so the count goes no
  // higher.
  if (++failedPollsInARow == kMaxFailedPolls || error.code == wire::ErrorCode::NotFound) {
    FailSearch("Error when getting ticket!");
  }
}

void BackendMatchmakingManager::StartMatch(const std::string& matchId) {
  LogInfo("StartMatch - matchId : {}", matchId);
  OnMatchFoundEvent->Raise();
  Call(wire::GetMatch{QueueName(), matchId}, std::bind_front(&Self::OnGetMatchSuccess, this),
       [this](const ServiceError& error) {
         LogFailure("Error when getting match!", error);
         FailSearch("Error when getting match!");
         getMatchResult.reset();
       });
}

void BackendMatchmakingManager::OnGetMatchSuccess(const wire::Match& match) {
  LogInfo("Successful get match!");
  // Saved before the event, so its listeners can read the players from the local player data.
  // getMatchResult is set only later, so they should use the match they are handed.
  LocalBackendPlayer().SaveMathmakingPlayers(match.matchId, match.members);
  OnGetMatchEvent->Raise(match);
  OnGetMatch_TeamPlayerCountData(match);
  for (const wire::MatchPlayer& member : match.members) {
    LogMember(member);
    // Only this player's entry decides the preferred team, which must be in place before the
    // joining routine starts a session.
    if (member.entity.id != localEntityKey.id) continue;
    NetworkingManager::instance()->playerLocalData->preferedTeamId = PreferedTeam(member.teamId);
    LogInfo("Prefered team id: {}", PreferedTeam(member.teamId));
  }
  if (match.server) LogServer(*match.server);
  getMatchResult = match;
  joining = StartRoutine(StartJoiningNetworkSession(match.matchId));
}

// The first number includes this player. With 6 members, 3 of them on the player's team, the event
// carries 3 and 3. Without an own entry or a team id, no event is raised.
void BackendMatchmakingManager::OnGetMatch_TeamPlayerCountData(const wire::Match& match) const {
  const auto own =
      std::ranges::find(match.members, localEntityKey.id, [](const auto& member) { return member.entity.id; });
  if (own == match.members.end() || own->teamId.empty()) return LogInfo("Cant find player team id!");
  LogInfo("Player team id: {}", own->teamId);
  const auto teammates = static_cast<int>(std::ranges::count(match.members, own->teamId, &wire::MatchPlayer::teamId));
  OnTeamMemberCountConfirmedEvent->Raise(teammates, static_cast<int>(match.members.size()) - teammates);
}

// The id is taken by value because the routine outlives the call that started it, and a reference
// could dangle after the first wait.
Routine BackendMatchmakingManager::StartJoiningNetworkSession(std::string matchId) {
  LogInfo("StartJoiningNetworkSession {}", matchId);
  co_await WaitSeconds(joinNetworkRoomInitialDelay);
  int currentJoinNetworkRoomRetryCount = 0;
  OnJoinNetworkSessionRetryCountUpdatedEvent->Raise(0, joinNetworkRoomRetryLimit);

  // A successful cancel clears the ticket id, which ends the retries at the next check.
  while (HasTicket()) {
    // Raised before StartSession, whose result may arrive during the call. Raised afterwards, it
    // could overwrite that result and leave the routine waiting.
    attemptToJoinSession = true;
    NetworkingManager::instance()->StartSession(matchId);
    while (attemptToJoinSession) co_await NextFrame();
    if (successStartSession) co_return;

    // With a limit of 3, failures report 1, 2 and 3 of 3, and the third gives up without another
    // pause. With 0 or less, nothing is counted and the retries go on.
    if (joinNetworkRoomRetryLimit > 0) {
      OnJoinNetworkSessionRetryCountUpdatedEvent->Raise(++currentJoinNetworkRoomRetryCount, joinNetworkRoomRetryLimit);
      if (currentJoinNetworkRoomRetryCount == joinNetworkRoomRetryLimit) co_return OnJoinNetworkSessionFailed();
    }
    co_await WaitSeconds(joinNetworkRoomRetryInterval);
  }
}

// The routine sees the flags on a later frame and finishes. isSearching stays on, so a player in a
// session still counts as searching.
void BackendMatchmakingManager::OnNetworkSessionStartSuccessful() {
  LogInfo("OnNetworkSessionStartSuccessful");
  attemptToJoinSession = false;
  successStartSession = true;
  OnJoinNetworkSessionSuccessEvent->Raise();
}

// Raises no event, since the joining routine decides whether to try again.
void BackendMatchmakingManager::OnNetworkSessionStartFailed() {
  LogInfo("OnNetworkSessionStartFailed");
  attemptToJoinSession = successStartSession = false;
}

void BackendMatchmakingManager::OnJoinNetworkSessionFailed() {
  LogInfo("OnJoinNetworkSessionFailed");
  attemptToJoinSession = successStartSession = false;
  OnJoinNetworkSessionFailedEvent->Raise();
  LoseSearch();
}

void BackendMatchmakingManager::OnSessionNetworkSpawnerShutdown() {
  LogInfo("OnSessionNetworkSpawnerShutdown");
  // A shutdown during an attempt is part of that attempt: clearing the flag below releases the
  // routine, which may retry. Otherwise the search is lost.
  if (!attemptToJoinSession) {
    OnServerSessionNetworkSpawnerShutdownEvent->Raise();
    LoseSearch();
  }
  getMatchResult.reset();
  attemptToJoinSession = successStartSession = false;
}

void BackendMatchmakingManager::CancelPendingTicket() {
  if (isCreatingTicket) CanceledMatchmaking();
}

void BackendMatchmakingManager::CanceledMatchmaking() {
  // Read before the polling stops, because the error handler needs to know whether to resume it.
  const bool wasPolling = polling.IsRunning();
  const bool wasCreatingTicket = std::exchange(isCreatingTicket, false);
  // Must come before the request. Answers still under way are then dropped, while the cancel's own
  // answer carries the new number and gets through.
  ++searchNumber;
  polling.Stop();
  // Cancels by queue rather than by id, since a ticket still being created has no id here yet.
  Call(
      wire::CancelAllTickets{QueueName()},
      [this](const wire::Empty&) {
        LogInfo("Successful cancel all tickets!");
        ticketId.clear();
        isSearching = false;
        OnCancelMatchmakingSuccessEvent->Raise();
        if (lobbyTotalPlayers > 1) BackendLobbyManager::instance()->OnOwnerTicketCancelled();
      },
      [this, wasPolling, wasCreatingTicket](const ServiceError& error) {
        LogFailure("Error when cancelling all tickets!", error);
        // The ticket may live on; and if the service is gone, only failing polls will let the player off the screen.
        if (wasPolling) StartPolling();
        OnCancelMatchmakingFailedEvent->Raise();
        if (wasCreatingTicket) FailSearch("Error when cancelling all tickets!");  // there is no ticket to poll
      });
}

void BackendMatchmakingManager::OnSessionConfigUpdated(const SessionConfig& config) {
  LogInfo("OnSessionConfigUpdated {}", config.SessionId);
  // The player list is optional and is only logged.
  if (config.InitialPlayers) LogInfo("InitialPlayers - {}", Join(*config.InitialPlayers, ","));
}

}  // namespace tovake::BackendModule
