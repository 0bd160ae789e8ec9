// The assets, under resources/DataHolders/, through which panels read backend data and ask for changes. The backend's
// controllers plug in the other side.
#pragma once

#include "backend/holders/menu_data.h"
#include "framework/core/base/runtime_data_holder.h"
#include "platform/data/asset.h"
#include "platform/data/wiring.h"
#include "platform/scene/game_object.h"

namespace tovake {

// One operation that a controller offers through an asset. It reads as empty once that controller is gone.
template <class... Args>
class HandlerSlot {
 public:
  void Register(Owner newOwner, std::function<void(Args...)> newHandler) {
    owner = newOwner;
    handler = std::move(newHandler);
  }
  explicit operator bool() const { return handler && owner.IsAlive(); }
  void operator()(Args... arguments) const { handler(arguments...); }

 private:
  Owner owner = Owner::WholeRun();
  std::function<void(Args...)> handler;
};

// How a requester hears of the outcome: written in place as `{this, [](bool success, const std::string& message) {}}`.
template <class... Extra>
struct Completion {
  void operator()(bool success, const std::string& message, const Extra&... extra) const {
    if (callback && owner.IsAlive()) callback(success, message, extra...);
  }

  Owner owner = Owner::WholeRun();
  std::function<void(bool success, const std::string& message, const Extra&...)> callback;
};

class PlayerProfileDataSO : public Asset {
 public:
  void RequestSettingPlayerName(const std::string& newName);
  void RequestSettingAvatarIndex(int index);

  RuntimeDataHolder<PlayerProfileData> holder;
  HandlerSlot<const std::string&> PlayerNameSettingHandler;
  HandlerSlot<int> AvatarIndexSettingHandler;
};

class PlayerCurrencyDataSO : public Asset {
 public:
  RuntimeDataHolder<PlayerCurrencyData> holder;
};

class LeaderboardDataSO : public Asset {
 public:
  RuntimeDataHolder<LeaderboardData> holder;
};

class AnnoucementsDataSO : public Asset {
 public:
  RuntimeDataHolder<AnnoucementsData> holder;
};

class FriendsDataSO : public Asset {
 public:
  using Slot = HandlerSlot<const std::string&, Completion<>>;

  // False for a blank id.
  bool RequestAddFriend(const std::string& playerId, Completion<> completion = {});
  void RequestRemoveFriend(const std::string& playerId, Completion<> completion = {});
  void RequestAcceptFriendRequest(const std::string& friendId, Completion<> completion = {});
  void RequestRemoveFriendRequest(const std::string& friendId, Completion<> completion = {});

  RuntimeDataHolder<FriendsData> holder;
  Slot addFriendHandler;
  Slot removeFriendHandler;
  Slot acceptFriendRequestHandler;
  Slot removeFriendRequestHandler;
};

class RetrivePublicPlayerProfileActionChannel : public Asset {
 public:
  // False when the request is dropped, and will never complete.
  bool RetrivePublicPlayerProfile(const std::string& playerId, Completion<PlayerProfileData> CompleteAction);

  HandlerSlot<const std::string&, Completion<PlayerProfileData>> retriveHandler;
};

// Resets the holders once a run, and empties them when another account signs in. Its object outlives every scene.
class DataHoldersInitializer : public Component {
 public:
  static void Describe(Type<DataHoldersInitializer>& type);
  void ResetDataHolders();

  static inline AppLocal<Ref<DataHoldersInitializer>> instance;

  Ref<PlayerProfileDataSO> playerProfileDataSO;
  Ref<PlayerCurrencyDataSO> currencyDataSO;
  Ref<LeaderboardDataSO> leaderboardDataSO;
  Ref<AnnoucementsDataSO> annoucementsDataSO;
  Ref<FriendsDataSO> friendsDataSO;
  EventList<> initializedEvent;

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void ForgetAccount();
  void ForEachHolder(const auto& action);
};

}  // namespace tovake
