// Changes the signed-in player's state on the service by hand.
#pragma once

#include "backend/reply.h"
#include "framework/core/base/singleton.h"
#include "platform/online/wire/progress.h"

namespace tovake {

class Text;

namespace BackendModule {

class BackendDataSaver : public Component {
 public:
  static void Describe(Type<BackendDataSaver>& type);

  void RuntimeDebug_DeleteUserData();
  void RuntimeDebug_UpdateRandomUserData();

 private:
  void OnCreate() override { GetGameObject().KeepAcrossScenes(); }
};

class BackendDebugManager : public Singleton<BackendDebugManager> {
 public:
  static void Describe(Type<BackendDebugManager>& type);

  void AddVirtualCurrency_Coins(int amount);
  void AddVirtualCurrency_Gems(int amount);
  void SubsVirtualCurrency_Coins(int amount);
  void SubsVirtualCurrency_Gems(int amount);

  void SetRandomUserData();
  void SetFixUserData();
  void DeleteUserData();
  void SetUnlockedCharacterIds(const std::string& unlocks);
  // The game keeps neither figure, so these two have no effect.
  void SetRandomHighestStage() {}
  void SetRandomMostWins() {}

  void SetRandomLeaderboardScore();
  void SetLeaderboardScore(int value);
  void SetUserDisplayName(const std::string& name);
  void ClaimReward(const std::string& rewardId);
  void Log(const std::string& msg) { LogInfo("{}", msg); }

  // Pads a leaderboard to ten rows, sorts it, and numbers it from 1.
  static std::vector<wire::LeaderboardEntry> MixDummyLeaderboardEntries(std::vector<wire::LeaderboardEntry> entries);

  // Shows why the service refused a cheat: only a service in development mode takes them.
  Ref<Text> refusalLabel;

 private:
  template <class Result>
  Reply<Result> ShowingRefusal(std::function<void(const Result&)> onSuccess = {});
};

// Keeps a label showing what the service has stored, so that a cheat's effect can be seen.
class StoredAccountDisplay : public Component {
 public:
  static void Describe(Type<StoredAccountDisplay>& type);

  Ref<Text> label;

 private:
  void OnStart() override;
  Routine Watch();
};

}  // namespace BackendModule
}  // namespace tovake
