/*
 * Describes lobbies as JSON records: the lobby itself and the requests that create, join, read,
 * change, leave and search lobbies. Each request carries its operation name in kOperation and its
 * answer type in Result, and Map ties JSON keys to fields, so the keys spelled here are the wire
 * format for the game and the service alike. Creating or joining yields a LobbyAdmission, whose
 * connection string is what JoinLobby asks for, while later requests go by lobbyId.
 */
#pragma once

#include "platform/online/wire/protocol.h"

namespace tovake::wire {

// Who, besides invited players, may find and join a lobby.
enum class LobbyAccess { Public, Friends, Private };

struct LobbyMember {
  EntityKey entity;
  TextTable data;

  void Map(JsonMapper& json) { json.Required("entity", entity)("data", data); }
};

struct Lobby {
  std::string lobbyId;
  EntityKey owner;
  int maxPlayers = 0;
  LobbyAccess access = LobbyAccess::Public;
  bool locked = false;
  TextTable data;
  std::vector<LobbyMember> members;

  void Map(JsonMapper& json) {
    json("lobbyId", lobbyId)("owner", owner)("maxPlayers", maxPlayers)("access", access)("locked", locked);
    json("data", data)("members", members);
  }
};

// Answers both CreateLobby and JoinLobby, so the owner gets the connection string in the same form
// as those who join later.
struct LobbyAdmission {
  std::string lobbyId;
  std::string connectionString;

  void Map(JsonMapper& json) { json("lobbyId", lobbyId)("connectionString", connectionString); }
};

// The lobby closes when its owner leaves.
struct CreateLobby {
  static constexpr const char* kOperation = "CreateLobby";
  using Result = LobbyAdmission;

  LobbyMember owner;
  int maxPlayers = 0;
  // A caller that wants a closed lobby must set this, because an untouched request asks for a
  // Public one.
  LobbyAccess access = LobbyAccess::Public;

  void Map(JsonMapper& json) { json.Required("owner", owner).Required("maxPlayers", maxPlayers)("access", access); }
};

// Goes by connection string and not by lobbyId, so an id taken from a LobbySummary is not enough
// to join.
struct JoinLobby {
  static constexpr const char* kOperation = "JoinLobby";
  using Result = LobbyAdmission;

  std::string connectionString;
  LobbyMember member;

  void Map(JsonMapper& json) { json.Required("connectionString", connectionString).Required("member", member); }
};

struct GetLobby {
  static constexpr const char* kOperation = "GetLobby";
  using Result = Lobby;

  std::string lobbyId;

  void Map(JsonMapper& json) { json.Required("lobbyId", lobbyId); }
};

struct LeaveLobby {
  static constexpr const char* kOperation = "LeaveLobby";
  using Result = Empty;

  std::string lobbyId;
  EntityKey member;

  void Map(JsonMapper& json) { json.Required("lobbyId", lobbyId).Required("member", member); }
};

// A member may change its own data; the rest is for the owner.
struct UpdateLobby {
  static constexpr const char* kOperation = "UpdateLobby";
  using Result = Empty;

  std::string lobbyId;
  EntityKey member;
  TextTable memberData;
  TextTable lobbyData;
  // Optional, so that a request changing only memberData can leave access and locked out; a plain
  // bool could not tell "not mentioned" from "unlock".
  std::optional<LobbyAccess> access;
  std::optional<bool> locked;

  void Map(JsonMapper& json) {
    json.Required("lobbyId", lobbyId).Required("member", member);
    json("memberData", memberData)("lobbyData", lobbyData)("access", access)("locked", locked);
  }
};

// Both keys are required and have the same type, so swapping them compiles: member is already in
// the lobby, invitee is the one being asked in.
struct InviteToLobby {
  static constexpr const char* kOperation = "InviteToLobby";
  using Result = Empty;

  std::string lobbyId;
  EntityKey member;
  EntityKey invitee;

  void Map(JsonMapper& json) {
    json.Required("lobbyId", lobbyId).Required("member", member).Required("invitee", invitee);
  }
};

struct RemoveLobbyMember {
  static constexpr const char* kOperation = "RemoveLobbyMember";
  using Result = Empty;

  std::string lobbyId;
  EntityKey removed;
  bool preventRejoin = false;

  void Map(JsonMapper& json) {
    json.Required("lobbyId", lobbyId).Required("removed", removed)("preventRejoin", preventRejoin);
  }
};

// Holds no connection string: only a lobby's members can hand that out.
struct LobbySummary {
  std::string lobbyId;
  int memberCount = 0;
  int maxPlayers = 0;
  std::vector<EntityKey> friends;  // the caller's friends among its members

  void Map(JsonMapper& json) {
    json("lobbyId", lobbyId)("memberCount", memberCount)("maxPlayers", maxPlayers)("friends", friends);
  }
};

struct LobbyList {
  std::vector<LobbySummary> lobbies;

  void Map(JsonMapper& json) { json("lobbies", lobbies); }
};

// Holds what the searches share. It has no kOperation of its own; a derived request adds that and
// inherits Result, the order and Map.
struct LobbySearch {
  static constexpr const char* kFewestMembersFirst = "lobby/memberCount asc";
  using Result = LobbyList;

  std::string orderBy = kFewestMembersFirst;  // the only order there is

  void Map(JsonMapper& json) { json("orderBy", orderBy); }
};

struct FindLobbies : LobbySearch {
  static constexpr const char* kOperation = "FindLobbies";
};

// Sends the same fields as FindLobbies, so the operation name alone tells the service which search
// is meant.
struct FindFriendLobbies : LobbySearch {
  static constexpr const char* kOperation = "FindFriendLobbies";
};

}  // namespace tovake::wire
