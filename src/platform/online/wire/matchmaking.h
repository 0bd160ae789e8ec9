#pragma once

#include "platform/online/wire/protocol.h"

namespace tovake::wire {

// A ticket goes down this list, and ends as one of the last two.
namespace TicketStatus {
inline constexpr const char* kWaitingForPlayers = "WaitingForPlayers";
inline constexpr const char* kWaitingForMatch = "WaitingForMatch";
// Our service skips this one: it forms a match only when a server is ready, so a player can leave until then.
inline constexpr const char* kWaitingForServer = "WaitingForServer";
inline constexpr const char* kMatched = "Matched";
inline constexpr const char* kCanceled = "Canceled";
}  // namespace TicketStatus

struct MatchPlayer {
  EntityKey entity;
  Json attributes;
  std::string teamId;  // "team1" or "team2" in a match

  void Map(JsonMapper& json) { json.Required("entity", entity)("attributes", attributes)("teamId", teamId); }
};

struct Ticket {
  std::string ticketId;
  std::string status;
  std::string matchId;

  void Map(JsonMapper& json) { json("ticketId", ticketId)("status", status)("matchId", matchId); }
};

struct CreateTicket {
  static constexpr const char* kOperation = "CreateTicket";
  static constexpr bool kKeepsOrder = true;  // a cancel must hit the ticket before it, and not the one after
  using Result = Ticket;

  std::string queue;
  MatchPlayer creator;
  std::vector<EntityKey> membersToMatchWith;
  int giveUpAfterSeconds = 0;

  void Map(JsonMapper& json) {
    json.Required("queue", queue).Required("creator", creator)("membersToMatchWith", membersToMatchWith);
    json.Required("giveUpAfterSeconds", giveUpAfterSeconds);
  }
};

struct JoinTicket {
  static constexpr const char* kOperation = "JoinTicket";
  static constexpr bool kKeepsOrder = true;
  using Result = Empty;

  std::string queue;
  std::string ticketId;
  MatchPlayer member;

  void Map(JsonMapper& json) {
    json.Required("queue", queue).Required("ticketId", ticketId).Required("member", member);
  }
};

struct GetTicket {
  static constexpr const char* kOperation = "GetTicket";
  using Result = Ticket;

  std::string queue;
  std::string ticketId;

  void Map(JsonMapper& json) { json.Required("queue", queue).Required("ticketId", ticketId); }
};

struct CancelAllTickets {
  static constexpr const char* kOperation = "CancelAllTickets";
  static constexpr bool kKeepsOrder = true;
  using Result = Empty;

  std::string queue;

  void Map(JsonMapper& json) { json.Required("queue", queue); }
};

struct ServerPort {
  std::string name;
  int number = 0;
  std::string protocol;

  void Map(JsonMapper& json) { json("name", name)("number", number)("protocol", protocol); }
};

struct ServerDetails {
  std::string address;
  std::string domainName;
  std::vector<ServerPort> ports;

  void Map(JsonMapper& json) { json("address", address)("domainName", domainName)("ports", ports); }
};

struct Match {
  std::string matchId;
  std::vector<MatchPlayer> members;
  std::optional<ServerDetails> server;  // none until it has opened the session

  void Map(JsonMapper& json) { json("matchId", matchId)("members", members)("server", server); }
};

struct GetMatch {
  static constexpr const char* kOperation = "GetMatch";
  using Result = Match;

  std::string queue;
  std::string matchId;

  void Map(JsonMapper& json) { json.Required("queue", queue).Required("matchId", matchId); }
};

}  // namespace tovake::wire
