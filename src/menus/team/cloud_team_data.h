// What a team's players tell each other by mail. The host owns the team record and sends it to everyone; each member
// sends the host its own update. An empty message means that the host has dismissed the team, or the member has left.
#pragma once

#include "platform/json/json_mapping.h"

namespace tovake {

enum class CloudTeamState { Undefined, Idle, WaitingMembersToJoinTicket, SearchingMatch, JoiningMatch };

struct CloudMemberData {
  std::string playerId;
  int characterIndex = 0;
  int isReady = 0;
  int isHost = 0;

  void Map(JsonMapper& json) {
    json("playerId", playerId)("characterIndex", characterIndex)("isReady", isReady)("isHost", isHost);
  }
};

struct CloudTeamData {
  CloudTeamState state = CloudTeamState::Undefined;
  std::optional<std::string> ticketId;
  std::optional<std::string> lobbyId;
  std::vector<CloudMemberData> members;  // the host first

  // None for text that is no record.
  static std::optional<CloudTeamData> Parse(const std::string& content);
  void Map(JsonMapper& json) { json("state", state)("ticketId", ticketId)("lobbyId", lobbyId)("members", members); }
};

struct CloudMemberUpdate {
  std::string titleId;
  int characterIndex = 0;
  int isReady = 0;
  std::string lobbyId;

  // None unless there are four parts.
  static std::optional<CloudMemberUpdate> Parse(const std::string& content);
  std::string ToText() const;
};

}  // namespace tovake
