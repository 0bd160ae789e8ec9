// Match servers reporting for work, and the directory that leads players to a session's host.
#pragma once

#include "platform/online/wire/protocol.h"

namespace tovake::wire {

struct ServerRegistration {
  std::string serverId;
  std::string sessionTicket;

  void Map(JsonMapper& json) { json.Required("serverId", serverId).Required("sessionTicket", sessionTicket); }
};

struct RegisterServer {
  static constexpr const char* kOperation = "RegisterServer";
  using Result = ServerRegistration;

  std::string serverKey;
  int processId = 0;  // lets a service tell which of its own children are busy

  void Map(JsonMapper& json) { json.Required("serverKey", serverKey)("processId", processId); }
};

struct ServerOrders {
  std::string sessionId;  // empty while standing by
  std::vector<std::string> initialPlayers;
  bool shouldEnd = false;

  void Map(JsonMapper& json) { json("sessionId", sessionId)("initialPlayers", initialPlayers)("shouldEnd", shouldEnd); }
};

struct ServerHeartbeat {
  static constexpr const char* kOperation = "ServerHeartbeat";
  using Result = ServerOrders;

  bool isReady = false;

  void Map(JsonMapper& json) { json("isReady", isReady); }
};

// A match server's account of its match, which is what the service settles players' results by.
struct MatchSeat {
  std::string playerId;
  int teamId = 0;

  void Map(JsonMapper& json) { json.Required("playerId", playerId).Required("teamId", teamId); }
};

// The humans seated when the round starts, so that a stake taken then is known to be owed.
struct ReportMatchStart {
  static constexpr const char* kOperation = "ReportMatchStart";
  static constexpr bool kKeepsOrder = true;  // must not overtake the end
  using Result = Empty;

  std::vector<MatchSeat> players;

  void Map(JsonMapper& json) { json.Required("players", players); }
};

// The humans still playing when the round ends, and who won: 1 or 2, or 0 or less for a draw.
struct ReportMatchEnd {
  static constexpr const char* kOperation = "ReportMatchEnd";
  static constexpr bool kKeepsOrder = true;
  using Result = Empty;

  std::vector<MatchSeat> players;
  int winnerTeamId = 0;

  void Map(JsonMapper& json) { json.Required("players", players).Required("winnerTeamId", winnerTeamId); }
};

struct SessionEndpoint {
  std::string address;  // a host that gives none is reached where its request came from
  uint16_t port = 0;
  std::string hostKey;

  void Map(JsonMapper& json) { json("address", address)("port", port)("hostKey", hostKey); }
};

struct SessionEntry {
  bool isHost = false;
  SessionEndpoint host;
  std::string joinToken;

  void Map(JsonMapper& json) { json("isHost", isHost)("host", host)("joinToken", joinToken); }
};

struct EnterSession {
  static constexpr const char* kOperation = "EnterSession";
  static constexpr bool kKeepsOrder = true;  // must not overtake the release of the same name
  using Result = SessionEntry;

  std::string name;
  bool mayHost = false;
  bool mayJoin = false;
  SessionEndpoint self;

  void Map(JsonMapper& json) { json.Required("name", name)("mayHost", mayHost)("mayJoin", mayJoin)("self", self); }
};

struct HostedSession {
  using Result = Empty;

  std::string name;

  void Map(JsonMapper& json) { json.Required("name", name); }
};

struct KeepSession : HostedSession {
  static constexpr const char* kOperation = "KeepSession";
};

struct ReleaseSession : HostedSession {
  static constexpr const char* kOperation = "ReleaseSession";
  static constexpr bool kKeepsOrder = true;
};

struct Joiner {
  std::string playerId;

  void Map(JsonMapper& json) { json.Required("playerId", playerId); }
};

struct RedeemJoinToken {
  static constexpr const char* kOperation = "RedeemJoinToken";
  using Result = Joiner;

  std::string name;
  std::string joinToken;

  void Map(JsonMapper& json) { json.Required("name", name).Required("joinToken", joinToken); }
};

}  // namespace tovake::wire
