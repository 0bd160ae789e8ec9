#pragma once

#include "backend/api_records.h"
#include "backend/holders/data_holders.h"
#include "backend/reply.h"
#include "platform/online/wire/accounts.h"

namespace tovake::BackendModule {

namespace BackendFriendsManager {

// Off sends all but GetFriends to the development web API.
inline AppLocal<bool> UseCloudFunctions{true};

void GetFriends(Reply<wire::FriendList> reply);
void GetFriendRequests(TextReply<GetFriendRequestsResult> reply);
// Asks, or accepts when the other has asked.
void AddFriend(const std::string& friendId, TextReply<ApiResponse> reply = {});
void RemoveFriend(const std::string& friendId, TextReply<ApiResponse> reply = {});
void RemoveFriendRequest(const std::string& friendId, TextReply<ApiResponse> reply = {});

}  // namespace BackendFriendsManager

// Fills the friends holder, and serves its four actions.
class BackendFriendsController : public Component {
 public:
  static void Describe(Type<BackendFriendsController>& type);

  Ref<FriendsDataSO> friendsDataSO;

 private:
  void OnStart() override;
  Routine RetriveFriendsDataRoutine(std::function<void(FriendsData)> CompleteAction);

  void AddFriend(const std::string& friendId, Completion<> callback);
  void RemoveFriend(const std::string& friendId, Completion<> callback);
  void AcceptFriendRequest(const std::string& friendId, Completion<> callback);
  void RemoveFriendRequest(const std::string& friendId, Completion<> callback);
  TextReply<ApiResponse> ReportTo(Completion<> callback);
  void OnSuccess();

  Completion<> currentCallback;  // of the latest action, which also gets the answers of those still under way
};

}  // namespace tovake::BackendModule
