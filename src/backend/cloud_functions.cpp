/*
 * Each backend operation becomes one named function call on the service, with the outcome
 * delivered to the caller's FunctionReply. The public functions choose a name and the argument
 * keys, then go through Run, directly or by way of RunForFriend or CallCloudFunction, so sending,
 * logging and error handling sit in one place. AsCommand adapts a plainer reply so that it can be
 * passed to these functions.
 */
#include "backend/cloud_functions.h"

namespace tovake::BackendModule::BackendCloudFunctions {
namespace {

constexpr const char* kCaller = "BackendIdRequest";

void Run(const std::string& function, Json::Members arguments, FunctionReply reply, bool generateEvent = false) {
  // Both callbacks capture the reply by copy, since the answer may come after Run has returned and
  // its own parameter is gone.
  Send(
      wire::RunFunction{function, Json::Object(std::move(arguments)), App().Get<ServiceClient>().Entity(),
                        generateEvent},
      [reply](const wire::FunctionResult& result) {
        // An oversized result arrives through the success callback with only this flag set. It is
        // turned into a TooLarge failure here, and the return keeps Succeed from running as well.
        if (result.tooLarge) {
          const ServiceError error{wire::ErrorCode::TooLarge,
                                   "The function's result exceeded the backend's size limit."};
          LogInfo("{}", error.message);
          return reply.Fail(error);
        }
        LogInfo("The {} function took {} to complete", result.function, result.milliseconds);
        // The content of GetMessages is replaced by a constant in the log. The test is on the name
        // carried by the result, so a function that returns messages under another name would be
        // logged in full.
        LogInfo("Result: {}", result.function == "GetMessages" ? kHiddenSecret : result.result.Dump());
        reply.Succeed(result);
      },
      [reply](const ServiceError& error) {
        LogInfo("Opps Something went wrong: {}", error.Report());
        reply.Fail(error);
      });
}

void RunForFriend(const char* function, const FriendRequest& request, FunctionReply reply) {
  Run(function, {{kCaller, request.BackendId}, {"FriendBackendId", request.FriendBackendId}}, std::move(reply));
}

}  // namespace

void CallCloudFunction(const std::string& functionKey, const std::string& backendId, FunctionReply reply) {
  Run(functionKey, {{kCaller, backendId}}, std::move(reply));
}

void GetFriendRequest(const std::string& backendId, FunctionReply reply) {
  CallCloudFunction("GetFriendRequest", backendId, std::move(reply));
}

void GetMessages(const std::string& backendId, FunctionReply reply) {
  CallCloudFunction("GetMessages", backendId, std::move(reply));
}

void AddFriendRequest(const FriendRequest& request, FunctionReply reply) {
  RunForFriend("AddFriend", request, std::move(reply));
}

void RemoveFriend(const FriendRequest& request, FunctionReply reply) {
  RunForFriend("RemoveFriend", request, std::move(reply));
}

void RemoveFriendRequest(const FriendRequest& request, FunctionReply reply) {
  RunForFriend("RemoveFriendRequest", request, std::move(reply));
}

void ClaimReward(const ClaimRewardRequest& request, FunctionReply reply) {
  Run("ClaimReward", {{kCaller, request.BackendId}, {"RewardId", request.RewardId}}, std::move(reply));
}

void AddMessages(const AddMessageRequest& request, FunctionReply reply) {
  Run("AddMessage",
      {{kCaller, request.BackendId},
       {"FriendBackendId", request.ReceiverId},
       {"MessageType", request.Type},
       {"Content", request.Content}},
      std::move(reply));
}

void UpdateBattleLog(const UpdateBattleLogRequest& request, FunctionReply reply) {
  Run("RecordBattleLog", {{kCaller, request.BackendId}, {"BattleLogEntry", request.newBattleLog}}, std::move(reply));
}

void InviteTeam(const InviteTeamRequest& request, FunctionReply reply) {
  Run("Test",
      {{"BackendId", request.TargetBackendId},
       {"TargetBackendId", request.TargetBackendId},
       {"OwnerName", request.OwnerName},
       {"ConnectionString", request.ConnectionString}},
      std::move(reply), true);
}

// The new reply keeps the owner of the wrapped one. The function's result is dropped in favour of
// a default ApiResponse, and of an error only the message is passed on, not its code.
FunctionReply AsCommand(TextReply<ApiResponse> reply) {
  return {reply.owner, [reply](const wire::FunctionResult&) { reply.Succeed({}); },
          [reply](const ServiceError& error) { reply.Fail(error.message); }};
}

}  // namespace tovake::BackendModule::BackendCloudFunctions
