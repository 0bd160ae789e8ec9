#pragma once

#include "backend/api_records.h"
#include "backend/reply.h"
#include "platform/online/wire/progress.h"

namespace tovake::BackendModule::BackendCloudFunctions {

// A result that was too large to return arrives as an error.
using FunctionReply = Reply<wire::FunctionResult>;

void GetFriendRequest(const std::string& backendId, FunctionReply reply);
void AddFriendRequest(const FriendRequest& request, FunctionReply reply);
void RemoveFriend(const FriendRequest& request, FunctionReply reply);
void RemoveFriendRequest(const FriendRequest& request, FunctionReply reply);
void ClaimReward(const ClaimRewardRequest& request, FunctionReply reply);
void AddMessages(const AddMessageRequest& request, FunctionReply reply);
void GetMessages(const std::string& backendId, FunctionReply reply);
void CallCloudFunction(const std::string& functionKey, const std::string& backendId, FunctionReply reply);
// The service has neither of these functions: hosts write the battle logs, and invites travel as mail.
void UpdateBattleLog(const UpdateBattleLogRequest& request, FunctionReply reply);
void InviteTeam(const InviteTeamRequest& request, FunctionReply reply);

// For a function that gives no data: any success is status 200.
FunctionReply AsCommand(TextReply<ApiResponse> reply);

// For a function whose result is a record. No result is an empty record, and an unreadable one an error.
template <class Record>
FunctionReply AsQuery(TextReply<Record> reply) {
  const auto read = [reply](const wire::FunctionResult& answer) {
    try {
      reply.Succeed(FromJson<std::optional<Record>>(answer.result).value_or(Record()));
    } catch (const JsonError& error) {
      reply.Fail("The result of " + answer.function + " could not be read: " + error.what());
    }
  };
  return {reply.owner, read, [reply](const ServiceError& error) { reply.Fail(error.message); }};
}

}  // namespace tovake::BackendModule::BackendCloudFunctions
