/*
 * Requests from the menus are passed to whichever controller has registered a handler in the
 * asset's slot, and the cached data is reset or emptied at the right moments. A request checks its
 * id and its slot first, so a missing controller leads to a log line and not to a call of an empty
 * function. DataHoldersInitializer keeps a single instance for the run, which resets the holders
 * when it starts and ends and clears them on an account change.
 */
#include "backend/holders/data_holders.h"

#include "backend/account/account_manager.h"
#include "platform/data/describe.h"
#include "platform/text/strings.h"

namespace tovake {
namespace {

// A log line, and the message for the requester.
struct Refusal {
  const char* line;
  const char* message;
};

// The shared path of the four friend requests. The result says only whether the id was usable: an
// empty slot still gives true, and the requester learns of that failure through the completion.
// Whichever branch is taken, the completion is either called here or handed to the handler, which
// then has to call it.
bool Forward(const FriendsDataSO::Slot& slot, const std::string& id, const Completion<>& completion, Refusal blankId,
             Refusal emptySlot) {
  if (IsBlank(id)) {
    LogInfo("{}{}", blankId.line, id);
    completion(false, blankId.message);
    return false;
  }
  if (slot) {
    slot(id, completion);
  } else {
    LogInfo("{}", emptySlot.line);
    completion(false, emptySlot.message);
  }
  return true;
}

}  // namespace

REGISTER_TYPE(PlayerProfileDataSO);
REGISTER_TYPE(PlayerCurrencyDataSO);
REGISTER_TYPE(LeaderboardDataSO);
REGISTER_TYPE(AnnoucementsDataSO);
REGISTER_TYPE(FriendsDataSO);
REGISTER_TYPE(RetrivePublicPlayerProfileActionChannel);

void PlayerProfileDataSO::RequestSettingPlayerName(const std::string& newName) {
  // The slot tests false when nothing was registered and also when the registering controller is
  // no longer alive, so this covers both cases.
  if (!PlayerNameSettingHandler) return LogInfo("PlayerNameSettingHandler is null.");
  PlayerNameSettingHandler(newName);
}

void PlayerProfileDataSO::RequestSettingAvatarIndex(int index) {
  if (!AvatarIndexSettingHandler) return LogInfo("AvatarIndexSettingHandler is null.");
  AvatarIndexSettingHandler(index);
}

bool FriendsDataSO::RequestAddFriend(const std::string& playerId, Completion<> completion) {
  return Forward(addFriendHandler, playerId, completion,
                 {"RequestAddFriend failed. PlayerId is empty. PlayerId: ", "Invalid player id."},
                 {"RequestAddFriend failed. AddFriendHandler is null.", "Add friend handler is empty."});
}

void FriendsDataSO::RequestRemoveFriend(const std::string& playerId, Completion<> completion) {
  Forward(removeFriendHandler, playerId, completion,
          {"RequestRemoveFriend failed. PlayerId is empty. PlayerId: ", "PlayerId is empty"},
          {"RequestRemoveFriend failed. RemoveFriendHandler is null.", "Remove friend handler is null."});
}

void FriendsDataSO::RequestAcceptFriendRequest(const std::string& friendId, Completion<> completion) {
  Forward(acceptFriendRequestHandler, friendId, completion,
          {"RequestAcceptFriendRequest failed. Friend id is empty. Friend id: ", "Friend id is empty"},
          {"RequestAcceptFriendRequest failed. AcceptFriendRequestHandler is null.",
           "AcceptFriendRequestHandler is null."});
}

void FriendsDataSO::RequestRemoveFriendRequest(const std::string& friendId, Completion<> completion) {
  Forward(removeFriendRequestHandler, friendId, completion,
          {"RequestRemoveFriendRequest failed. FriendId is empty. FriendId: ", "Friend id is empty"},
          {"RequestRemoveFriendRequest failed. RemoveFriendRequestHandler is null.",
           "RemoveFriendRequestHandler is null."});
}

// Unlike the friend requests, a refusal here does not call CompleteAction. The caller has to look
// at the returned value, or it would wait for an answer that never comes.
bool RetrivePublicPlayerProfileActionChannel::RetrivePublicPlayerProfile(const std::string& playerId,
                                                                         Completion<PlayerProfileData> CompleteAction) {
  if (IsBlank(playerId)) {
    LogInfo("RetrivePublicPlayerProfile failed. PlayerId is empty. PlayerId: {}", playerId);
    return false;
  }
  if (!retriveHandler) {
    LogInfo("RetrivePublicPlayerProfile failed. retriveHandler is null.");
    return false;
  }
  retriveHandler(playerId, std::move(CompleteAction));
  return true;
}

void DataHoldersInitializer::Describe(Type<DataHoldersInitializer>& type) {
  type.Extends<Component>().FIELD(playerProfileDataSO).FIELD(currencyDataSO).FIELD(leaderboardDataSO);
  type.FIELD(annoucementsDataSO).FIELD(friendsDataSO).FIELD(initializedEvent);
}
REGISTER_TYPE(DataHoldersInitializer);

void DataHoldersInitializer::OnCreate() {
  // A second copy of the object, for instance from loading its scene again, finds the instance
  // taken and removes itself before it can reset or subscribe anything.
  if (*instance) {
    // Switched off at once, or the fillers beside it would start and take the holders over.
    GetGameObject().SetActive(false);
    return Destroy(GetGameObject());
  }
  *instance = this;
  GetGameObject().KeepAcrossScenes();
  ResetDataHolders();
  // This comes after the duplicate check, so only the surviving instance listens for account
  // changes.
  BackendModule::BackendAccountManager::AccountChangedEvent->Subscribe(this, &DataHoldersInitializer::ForgetAccount);
  initializedEvent.Raise();
}

void DataHoldersInitializer::OnDestroy() {
  // A destroyed duplicate also gets here. Without the comparison it would reset the holders that
  // the surviving instance still serves.
  if (*instance == this) ResetDataHolders();
}

// The holders have different data types, so the action must be a generic lambda that works for
// each of them. A new holder has to be added here to take part in both the reset and the account
// change.
void DataHoldersInitializer::ForEachHolder(const auto& action) {
  action(playerProfileDataSO->holder);
  action(currencyDataSO->holder);
  action(leaderboardDataSO->holder);
  action(annoucementsDataSO->holder);
  action(friendsDataSO->holder);
}

void DataHoldersInitializer::ResetDataHolders() {
  LogInfo("ResetDataHolders");
  ForEachHolder([](auto& holder) { holder.ResetData(); });
}

// Only the data and its valid flag are cleared, so the previous account's values do not stay
// behind for the next one.
void DataHoldersInitializer::ForgetAccount() {
  ForEachHolder([](auto& holder) {
    holder.currentData = {};
    holder.isDataValid = false;
  });
}

}  // namespace tovake
