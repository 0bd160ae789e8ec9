// The components that fetch what the holders cache. A fetch runs its calls side by side and always completes.
#pragma once

#include <map>

#include "backend/holders/data_holders.h"

namespace tovake {

namespace wire {
struct AccountInfo;
}

namespace BackendModule {

// A part of the profile that fails to load keeps its last values.
class BackendPlayerProfileController : public Component {
 public:
  static void Describe(Type<BackendPlayerProfileController>& type);

  Ref<PlayerProfileDataSO> playerProfileDataSO;

 private:
  void OnStart() override;
  Routine RetrivePlayerProfileRoutine(std::function<void(PlayerProfileData)> CompleteAction);

  void SetUserDisplayName(const std::string& name);
  void OnDataLoaded();
  void OnDataUpdated();
  void OnSuccessGetAccountData(const wire::AccountInfo& accountInfo);
  void OnSuccessUpdateUsername(const std::string& newName);
  void OnSuccessUpdateAvatarIndex(int index);
  void Patch(const std::function<void(PlayerProfileData&)>& change);
};

class BackendCurrencyController : public Component {
 public:
  static void Describe(Type<BackendCurrencyController>& type);

  Ref<PlayerCurrencyDataSO> playerCurrencyDataSO;

 private:
  void OnStart() override;
  Routine RetriveCurrencyDataRoutine(std::function<void(PlayerCurrencyData)> CompleteAction);
};

class BackendLeaderboardController : public Component {
 public:
  static void Describe(Type<BackendLeaderboardController>& type);

  Ref<LeaderboardDataSO> leaderboardDataSO;

 private:
  void OnStart() override;
  Routine RetriveLeaderboardDataRoutine(std::function<void(LeaderboardData)> CompleteAction);
};

// Loads other players' counters and battle logs, each once in its life.
class BackendPublicPlayerProfileController : public Component {
 public:
  static void Describe(Type<BackendPublicPlayerProfileController>& type);

  Ref<RetrivePublicPlayerProfileActionChannel> retrivePublicPlayerProfileActionChannel;

 private:
  void OnStart() override;
  void RetrivePublicPlayerProfile(const std::string& backendId, Completion<PlayerProfileData> CompleteAction);
  Routine LoadProfile(std::string backendId, Completion<PlayerProfileData> CompleteAction);

  std::map<std::string, PlayerProfileData> cacheProfileDatas;
};

}  // namespace BackendModule

class BackendAnnouncementController : public Component {
 public:
  static void Describe(Type<BackendAnnouncementController>& type);

  Ref<AnnoucementsDataSO> annoucementsDataSO;

 private:
  void OnStart() override;
  Routine RetriveAnnouncementDataRoutine(std::function<void(AnnoucementsData)> CompleteAction);
};

// Makes a routine of `filler` the holder's fetch, for as long as the filler lives.
template <class Filler, class Data>
void FillWith(RuntimeDataHolder<Data>& holder, Filler* filler, Routine (Filler::*routine)(std::function<void(Data)>)) {
  holder.RegisterRetriveHandler(filler, [filler, routine](std::function<void(Data)> complete) {
    filler->StartRoutine((filler->*routine)(std::move(complete)));
  });
}

}  // namespace tovake
