/*
 * Carries friend actions to the backend and loads the lists of friends and requests.
 * BackendFriendsController hooks itself to the friends holder at start. Its actions go through
 * BackendFriendsManager, which picks the cloud functions or the web API by UseCloudFunctions at
 * the time of the call. A success asks the holder to refresh, which leads back to
 * RetriveFriendsDataRoutine. The actions share one stored callback, so their answers are not told
 * apart.
 */
#include "backend/social/friends.h"

#include "backend/account/account_manager.h"
#include "backend/cloud_functions.h"
#include "backend/holders/holder_fillers.h"
#include "backend/social/web_request.h"
#include "platform/data/describe.h"

namespace tovake::BackendModule {
namespace {

using BackendAccountManager::UserBackendId;
using BackendCloudFunctions::AsCommand;
using BackendCloudFunctions::FunctionReply;

// Reached only while UseCloudFunctions is off, so a NetworkWebRequest has to exist in that case
// alone.
NetworkWebRequest& WebApi() { return *Ref(NetworkWebRequest::instance()); }

// Both routes send the same record, with the player's id read at the time of the call. The name
// matters only to the web API, where it becomes the end of the address; the function pointer
// matters only to the cloud route.
void RunCommand(const char* name, void (*function)(const FriendRequest&, FunctionReply), const std::string& friendId,
                const TextReply<ApiResponse>& reply) {
  const FriendRequest request{{*UserBackendId}, friendId};
  if (*BackendFriendsManager::UseCloudFunctions) return function(request, AsCommand(reply));
  WebApi().CallPostRequest(name, request, reply);
}

// Has the signature of the plain cloud functions, so that RunCommand can take it in their place.
// Success passes through untouched.
void AddFriendAndLogFailure(const FriendRequest& request, FunctionReply reply) {
  const auto onError = [reply](const ServiceError& error) {
    LogInfo("{} | {} | {} | {}", error.Report(), error.HttpCode(), error.HttpStatus(), error.message);
    reply.Fail(error);
  };
  // Keeping the caller's owner here puts the log line, too, under the test for a live owner.
  BackendCloudFunctions::AddFriendRequest(request, {reply.owner, reply.onSuccessCallback, onError});
}

FriendEntryData ConvertToFriendEntryData(const wire::AccountInfo& friendInfo) {
  return {.playerName = friendInfo.displayName,
          .playerId = friendInfo.playerId,
          .avatarIndex = ParseAvatarIndex(friendInfo.avatarUrl)};
}

// Filled by position, so the order here must follow the fields of FriendRequestEntryData.
FriendRequestEntryData ConvertToFriendRequestEntryData(const FriendRequestData& data) {
  return {data.DisplayName, data.PlayerId, ParseAvatarIndex(data.AvatarUrl)};
}

}  // namespace

// Ignores UseCloudFunctions. It calls the client under the caller's own owner, where Send would
// use one that lasts the whole run.
void BackendFriendsManager::GetFriends(Reply<wire::FriendList> reply) {
  App().Get<ServiceClient>().Call(reply.owner, wire::GetFriends{}, reply.onSuccessCallback, reply.onErrorCallback);
}

void BackendFriendsManager::GetFriendRequests(TextReply<GetFriendRequestsResult> reply) {
  if (!*UseCloudFunctions) return WebApi().CallGetRequest("GetFriendRequest", BackendIdRequest{*UserBackendId}, reply);
  BackendCloudFunctions::GetFriendRequest(*UserBackendId, BackendCloudFunctions::AsQuery(reply));
}

void BackendFriendsManager::AddFriend(const std::string& friendId, TextReply<ApiResponse> reply) {
  RunCommand("AddFriend", AddFriendAndLogFailure, friendId, reply);
}

void BackendFriendsManager::RemoveFriend(const std::string& friendId, TextReply<ApiResponse> reply) {
  RunCommand("RemoveFriend", BackendCloudFunctions::RemoveFriend, friendId, reply);
}

void BackendFriendsManager::RemoveFriendRequest(const std::string& friendId, TextReply<ApiResponse> reply) {
  RunCommand("RemoveFriendRequest", BackendCloudFunctions::RemoveFriendRequest, friendId, reply);
}

void BackendFriendsController::Describe(Type<BackendFriendsController>& type) {
  type.Extends<Component>().FIELD(friendsDataSO);
}
REGISTER_TYPE(BackendFriendsController);

// friendsDataSO must be wired before this runs, since the holder and the handlers are reached
// through it.
void BackendFriendsController::OnStart() {
  using Self = BackendFriendsController;
  FillWith(friendsDataSO->holder, this, &Self::RetriveFriendsDataRoutine);
  friendsDataSO->addFriendHandler.Register(this, std::bind_front(&Self::AddFriend, this));
  friendsDataSO->removeFriendHandler.Register(this, std::bind_front(&Self::RemoveFriend, this));
  friendsDataSO->acceptFriendRequestHandler.Register(this, std::bind_front(&Self::AcceptFriendRequest, this));
  friendsDataSO->removeFriendRequestHandler.Register(this, std::bind_front(&Self::RemoveFriendRequest, this));
}

void BackendFriendsController::AddFriend(const std::string& friendId, Completion<> callback) {
  // Answers at once and leaves currentCallback alone, so an action still under way keeps its
  // callback.
  if (friendId == *UserBackendId) return callback(false, "Cant send request to yourself.");
  BackendFriendsManager::AddFriend(friendId, ReportTo(std::move(callback)));
}

void BackendFriendsController::RemoveFriend(const std::string& friendId, Completion<> callback) {
  BackendFriendsManager::RemoveFriend(friendId, ReportTo(std::move(callback)));
}

// Sends the same command as AddFriend: the service takes it as an acceptance because the other
// player has already asked.
void BackendFriendsController::AcceptFriendRequest(const std::string& friendId, Completion<> callback) {
  LogInfo("AcceptFriendRequest - friendId: {}", friendId);
  BackendFriendsManager::AddFriend(friendId, ReportTo(std::move(callback)));
}

void BackendFriendsController::RemoveFriendRequest(const std::string& friendId, Completion<> callback) {
  BackendFriendsManager::RemoveFriendRequest(friendId, ReportTo(std::move(callback)));
}

// Must run before the request is issued, as it does when it builds the argument of the manager's
// call.
TextReply<ApiResponse> BackendFriendsController::ReportTo(Completion<> callback) {
  currentCallback = std::move(callback);
  // Both handlers look up currentCallback when the answer arrives, not now. With this component as
  // owner, an answer that comes after its end is dropped. The failure path calls a copy for the
  // same reason as OnSuccess.
  return {this, [this](const ApiResponse&) { OnSuccess(); },
          [this](const std::string& error) { Completion<>{currentCallback}(false, error); }};
}

void BackendFriendsController::OnSuccess() {
  // Comes before the callback, so the refresh is asked for whatever the callback does.
  friendsDataSO->holder.RefreshData();
  Completion<>{currentCallback}(true, "");  // a copy, since it may start the next action
}

// Always ends in CompleteAction, even if both calls fail; a failed call leaves its own list empty
// and does not touch the other.
Routine BackendFriendsController::RetriveFriendsDataRoutine(std::function<void(FriendsData)> CompleteAction) {
  const PendingCall<wire::FriendList> friends;
  const PendingCall<GetFriendRequestsResult, std::string> requests;
  // Both requests go out before the first wait. If they take 300 ms and 500 ms, the routine waits
  // about 500 ms, not 800 ms, and the order of the two waits does not matter.
  BackendFriendsManager::GetFriends(friends.MakeReply());
  BackendFriendsManager::GetFriendRequests(requests.MakeReply());
  co_await friends.Answer();
  co_await requests.Answer();

  FriendsData data;
  if (const auto& result = friends.GetResult()) {
    LogInfo("GET FRIENDS DONE SUCCESS!!");
    for (const auto& entry : result->friends) data.friendEntries.push_back(ConvertToFriendEntryData(entry));
  } else {
    // The failure is sure to be there: Answer returns only once a result or a failure is set, and
    // there is no result.
    LogError("{}", friends.GetFailure()->Report());
    LogInfo("GET FRIENDS DONE FAIL!!");
  }
  if (const auto& result = requests.GetResult()) {
    LogInfo("GET FRIENDS REQUST DONE SYUCCES!!");
    for (const auto& entry : result->PendingList) {
      data.friendRequestEntries.push_back(ConvertToFriendRequestEntryData(entry));
    }
  } else {
    LogError("{}", *requests.GetFailure());
    LogInfo("GET FRIENDS REQUST DONE FAIL!!");
  }
  CompleteAction(std::move(data));
}

}  // namespace tovake::BackendModule
