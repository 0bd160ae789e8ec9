// The arguments and results of the cloud functions, which are also the bodies of the development web API.
#pragma once

#include "platform/json/json_mapping.h"

namespace tovake {

// The common base of requests that name their caller. Its field lands in the same JSON object as
// those of the derived record, so a claim looks like BackendId and RewardId side by side, with no
// nesting.
struct BackendIdRequest {
  std::string BackendId;  // the caller's

  void Map(JsonMapper& json) { json("BackendId", BackendId); }
};

struct FriendRequest : BackendIdRequest {
  std::string FriendBackendId;

  void Map(JsonMapper& json) {
    // Map is not virtual, and this one hides the base's. Without this call the caller's id would
    // be missing from the JSON.
    BackendIdRequest::Map(json);
    json("FriendBackendId", FriendBackendId);
  }
};

struct ClaimRewardRequest : BackendIdRequest {
  std::string RewardId;

  void Map(JsonMapper& json) {
    BackendIdRequest::Map(json);
    json("RewardId", RewardId);
  }
};

// The entry is held as plain JSON, so this header does not depend on the battle log's type.
struct UpdateBattleLogRequest : BackendIdRequest {
  Json newBattleLog;  // a BattleLogEntry

  void Map(JsonMapper& json) {
    BackendIdRequest::Map(json);
    json("newBattleLog", newBattleLog);
  }
};

struct AddMessageRequest : BackendIdRequest {
  std::string ReceiverId;  // several are joined with "|"
  std::string Type;
  std::string Content;

  void Map(JsonMapper& json) {
    BackendIdRequest::Map(json);
    json("ReceiverId", ReceiverId)("Type", Type)("Content", Content);
  }
};

// Does not derive from BackendIdRequest: the id here is the invited player's, and the sender
// appears only by name.
struct InviteTeamRequest {
  std::string TargetBackendId;
  std::string OwnerName;
  std::string ConnectionString;

  void Map(JsonMapper& json) {
    json("TargetBackendId", TargetBackendId)("OwnerName", OwnerName)("ConnectionString", ConnectionString);
  }
};

// Starts as 200, the HTTP status for success, so code that reports a failure must set StatusCode
// itself.
struct ApiResponse {
  int StatusCode = 200;
  std::string Message;

  void Map(JsonMapper& json) { json("StatusCode", StatusCode)("Message", Message); }
};

struct FriendRequestData {
  std::string PlayerId;
  std::string DisplayName;
  std::string AvatarUrl;

  void Map(JsonMapper& json) { json("PlayerId", PlayerId)("DisplayName", DisplayName)("AvatarUrl", AvatarUrl); }
};

struct GetFriendRequestsResult : ApiResponse {
  std::vector<FriendRequestData> PendingList;

  void Map(JsonMapper& json) {
    ApiResponse::Map(json);
    json("PendingList", PendingList);
  }
};

// Also the form of the stored claimed-reward text, from which ReadClaimedRewards takes only
// PendingList. Changing that key here would make lists already stored unreadable.
struct RewardClaimedId : ApiResponse {
  std::vector<std::string> PendingList;  // despite its name, the rewards already claimed

  void Map(JsonMapper& json) {
    ApiResponse::Map(json);
    json("PendingList", PendingList);
  }
};

}  // namespace tovake
