#pragma once

#include <string>
#include <vector>

#include "backend/holders/data_holders.h"
#include "framework/ui/list_binding.h"
#include "framework/ui/ui_controller.h"
#include "menus/rewards/reward_libraries.h"

namespace tovake {

class Button;
class Image;
class ScrollRect;
class Text;
class TrophyRoadUIController;

// One step of the road: its reward at the top, and below it the bar from the step before.
class TrophyRoadRewardEntry : public Component {
 public:
  static void Describe(Type<TrophyRoadRewardEntry>& type);

  // The reward cannot be claimed until DisplayState says so.
  void Display(int currentTrophy, const TrophyRoadRewardDefinition& def, TrophyRoadUIController& ui);
  void DisplayState(int currentTrophy, const std::vector<std::string>& claimed);
  void OnClickClaimReward();

  Ref<Button> rewardButton;
  Ref<Image> rewardIcon;
  Ref<Text> rewardLabelText;
  Ref<Text> rewardNameText;
  Ref<Image> barFill;
  Ref<GameObject> meterIndicatorImage;
  Ref<GameObject> lockedIndicator;
  Ref<GameObject> claimableIndicator;
  Ref<GameObject> claimedIndicator;
  Ref<Text> selfTrophyMeterText;
  Ref<Text> prevTrophyMeterText;
  Ref<RewardLibrary> rewardLibrary;

 private:
  void SetState(bool isReached, bool isClaimed, bool canClaim);

  std::optional<TrophyRoadRewardDefinition> trophyRoadRewardDefinition;
  Ref<TrophyRoadUIController> trophyRoadUI;
};

// The stub of bar at the road's foot.
class TrophyRoadBarEndEntry : public Component {
 public:
  static void Describe(Type<TrophyRoadBarEndEntry>& type);

  Ref<Image> barFill;
};

// The track of rewards that trophies unlock. The service keeps the list of those claimed, and grants them.
class TrophyRoadUIController : public UIController {
 public:
  static void Describe(Type<TrophyRoadUIController>& type);

  void Display(int trophies);
  void RefreshDisplay() { Display(currentTrophy); }
  void OnClaimReward(const std::string& rewardId, const RewardEntryInfo& reward);

  void Debug_SetLeaderboardScore(int value);
  void Debug_AddRankScore(int addValue);

  Ref<ListElementFiller> entryFiller;
  Ref<ScrollRect> scrollRect;
  Ref<Text> currentTrophyText;
  Ref<TrophyRoadRewardLibrary> trophyRoadRewardLibrary;
  Ref<PlayerProfileDataSO> profileDataSO;
  Ref<PlayerCurrencyDataSO> currencyDataSO;
  Ref<Button> debugAddRankButton;

 private:
  void Initialize() override;
  void OnPreShow() override { Display(RankScore()); }
  void OnEnable() override { StartRoutine(ScrollToProgress()); }

  int RankScore() const { return profileDataSO->holder.currentData.rankScore; }
  Routine ScrollToProgress();
  void OnEntrySpawned(int index, GameObject& obj);
  void LoadClaimedData();
  void OnLoadClaimedData(const std::vector<std::string>& claimed);
  void OnClaimRewardSuccess(const RewardEntryInfo& reward);
  void OnClaimRewardFailed(const std::string& error);

  std::vector<Ref<TrophyRoadRewardEntry>> entries;
  std::vector<std::string> claimedList;
  int currentTrophy = 0;
};

// A mark on the menu's way to the road while a reward there waits to be claimed. It looks again whenever the profile
// arrives and after each claim.
class TrophyRoadRewardBadge : public Component {
 public:
  static void Describe(Type<TrophyRoadRewardBadge>& type);

  Ref<TrophyRoadRewardLibrary> trophyRoadRewardLibrary;
  Ref<PlayerProfileDataSO> profileDataSO;
  Ref<GameObject> badge;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
  void OnLoadClaimedData(const std::vector<std::string>& claimed);
};

}  // namespace tovake
