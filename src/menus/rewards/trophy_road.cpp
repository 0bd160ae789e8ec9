/*
 * Draws the trophy road, lets the player claim its rewards, and runs the badge that tells of
 * rewards still waiting. Showing the road fills one entry per library step with claiming off, then
 * asks the service which ids are claimed; the answer opens the entries that are reached but not in
 * the list. A click goes from the entry to the controller, which sends the claim and on success
 * shows the reward, refreshes the holder it affects and redraws the road. The badge makes the same
 * test with a request of its own.
 */
#include "menus/rewards/trophy_road.h"

#include "backend/account/currency.h"
#include "backend/account/statistics.h"
#include "backend/account/user_data_manager.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/scene/timers.h"
#include "platform/ui/controls.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

using namespace BackendModule;

void ShowNumber(Text& label, int number, bool isVisible) {
  label.text = std::to_string(number);
  label.GetGameObject().SetActive(isVisible);
}

// Only a service in development mode takes the debug scores; any other says why it refuses, and the toast shows it.
void ShowDebugRefusal(const ServiceError& error) { MainMenu::Toast(error.message, PromptTone::Failure); }

}  // namespace

void TrophyRoadRewardEntry::Describe(Type<TrophyRoadRewardEntry>& type) {
  type.Extends<Component>().FIELD(rewardButton).FIELD(rewardIcon).FIELD(rewardLabelText).FIELD(rewardNameText);
  type.FIELD(barFill).FIELD(meterIndicatorImage).FIELD(lockedIndicator).FIELD(claimableIndicator);
  type.FIELD(claimedIndicator).FIELD(selfTrophyMeterText).FIELD(prevTrophyMeterText).FIELD(rewardLibrary);
  type.METHOD(OnClickClaimReward);
}
REGISTER_TYPE(TrophyRoadRewardEntry);

void TrophyRoadRewardEntry::Display(int currentTrophy, const TrophyRoadRewardDefinition& def,
                                    TrophyRoadUIController& ui) {
  trophyRoadUI = ui;
  // The entry keeps its own copy, because DisplayState and the click come later and are not given
  // the definition.
  trophyRoadRewardDefinition = def;
  // A previous target of 0, or the default of -1, is not worth a number, so the label is hidden.
  ShowNumber(*prevTrophyMeterText, def.prevTargetTrophy, def.prevTargetTrophy > 0);
  ShowNumber(*selfTrophyMeterText, def.targetTrophy, def.IsMarker());
  rewardButton->GetGameObject().SetActive(!def.IsMarker());
  meterIndicatorImage->SetActive(!def.IsMarker());
  barFill->fillAmount = def.ProgressAt(currentTrophy);
  // What has been claimed is not known yet, so a reached step shows none of the three indicators
  // until the list arrives. One out of reach shows as locked at once.
  SetState(currentTrophy >= def.targetTrophy, false, false);

  const RewardEntryInfo& reward = def.rewardEntryInfo;
  if (const RewardDefinition* look = rewardLibrary->GetRewardDefinition(reward.detailType)) {
    rewardIcon->sprite = look->GetIcon();
  }
  rewardNameText->text = reward.rewardDisplayName;
  // A quantity of 1 goes without saying; the label appears from 2 up.
  ShowNumber(*rewardLabelText, reward.quantity, reward.quantity > 1);
}

void TrophyRoadRewardEntry::DisplayState(int currentTrophy, const std::vector<std::string>& claimed) {
  // An entry that was spawned but never displayed has no step to judge.
  if (!trophyRoadRewardDefinition) return;
  const bool isReached = currentTrophy >= trophyRoadRewardDefinition->targetTrophy;
  const bool isClaimed = std::count(claimed.begin(), claimed.end(), trophyRoadRewardDefinition->rewardId) > 0;
  // With a target of 100, a score of 120 makes the step claimable while its id is absent from the
  // list and claimed once it is there. A score of 80 without a claim leaves it locked.
  SetState(isReached, isClaimed, isReached && !isClaimed);
}

void TrophyRoadRewardEntry::SetState(bool isReached, bool isClaimed, bool canClaim) {
  rewardButton->interactable = canClaim;
  claimableIndicator->SetActive(canClaim);
  claimedIndicator->SetActive(isClaimed);
  // A claimed step is not locked again when the score has since dropped below its target.
  lockedIndicator->SetActive(!isReached && !isClaimed);
}

void TrophyRoadRewardEntry::OnClickClaimReward() {
  if (!trophyRoadRewardDefinition) return;
  // Turns the button off before the request goes out, so that a second press cannot send the same
  // claim while the first is under way.
  SetState(true, false, false);
  trophyRoadUI->OnClaimReward(trophyRoadRewardDefinition->rewardId, trophyRoadRewardDefinition->rewardEntryInfo);
}

void TrophyRoadBarEndEntry::Describe(Type<TrophyRoadBarEndEntry>& type) { type.Extends<Component>().FIELD(barFill); }
REGISTER_TYPE(TrophyRoadBarEndEntry);

void TrophyRoadUIController::Describe(Type<TrophyRoadUIController>& type) {
  type.Extends<UIController>().FIELD(entryFiller).FIELD(scrollRect).FIELD(currentTrophyText);
  type.FIELD(trophyRoadRewardLibrary).FIELD(profileDataSO).FIELD(currencyDataSO).OPTIONAL(debugAddRankButton);
  type.METHOD(RefreshDisplay).METHOD(Debug_SetLeaderboardScore).METHOD(Debug_AddRankScore);
}
REGISTER_TYPE(TrophyRoadUIController);

void TrophyRoadUIController::Initialize() {
  UIController::Initialize();
  // The spawn event is the only thing that adds to entries, so the subscription must stand before
  // the first fill.
  entryFiller->SpawnedEvent.Subscribe(this, &TrophyRoadUIController::OnEntrySpawned);
}

void TrophyRoadUIController::OnEntrySpawned(int, GameObject& obj) {
  // The order of spawning becomes the index that Display uses: entry i stands for step i of the
  // library.
  entries.push_back(obj.GetComponent<TrophyRoadRewardEntry>());
}

void TrophyRoadUIController::Display(int trophies) {
  currentTrophy = trophies;
  currentTrophyText->text = std::to_string(trophies);
  const std::vector<TrophyRoadRewardDefinition>& rewards = trophyRoadRewardLibrary->rewards;
  // Rows for all steps must have spawned and reached entries through OnEntrySpawned before the
  // loop runs, as at() throws for one that is missing. There may be more entries than steps, and
  // the loop leaves the extra ones alone.
  entryFiller->TryFillOrHideUnusedElements(static_cast<int>(rewards.size()));
  for (size_t i = 0; i < rewards.size(); ++i) entries.at(i)->Display(trophies, rewards[i], *this);
  // Comes last, because the loop has just turned claiming off on the displayed rows and the answer
  // is what turns it on again.
  LoadClaimedData();
}

// To the stretch of the road that the player is on, once the rows have been laid out.
Routine TrophyRoadUIController::ScrollToProgress() {
  co_await EndOfFrame();
  const auto isUnfinished = [](TrophyRoadRewardEntry* entry) { return entry->barFill->fillAmount < 1; };
  if (entries.empty()) co_return;
  // The search leaves out the last entry, so when all the others are full it ends on that one and
  // the result can still be dereferenced. With fills of 1, 1, 0.4 and 0 it centres on the third.
  // The check for an empty list must come first, since end() - 1 needs an element.
  scrollRect->CenterOn((*std::find_if(entries.begin(), entries.end() - 1, isUnfinished))->GetTransform());
}

void TrophyRoadUIController::LoadClaimedData() {
  BackendUserDataManager::LoadUserTrophyRoadRewardData(
      {this, std::bind_front(&TrophyRoadUIController::OnLoadClaimedData, this)});
}

void TrophyRoadUIController::OnLoadClaimedData(const std::vector<std::string>& claimed) {
  // After a claim this is called with claimedList itself; assigning a vector to itself leaves it
  // as it was.
  claimedList = claimed;
  for (const auto& entry : entries) entry->DisplayState(RankScore(), claimedList);
}

void TrophyRoadUIController::OnClaimReward(const std::string& rewardId, const RewardEntryInfo& reward) {
  LogInfo("OnClaimReward {}", rewardId);
  MainMenu::SetLoading(true);
  claimedList.push_back(rewardId);
  // The reward is captured by copy, because the parameter refers to the entry's own definition,
  // which a redraw can replace before the answer comes.
  const auto onSuccess = [this, reward](const ApiResponse& response) {
    LogInfo("OnClaimRewardSuccess : {}", response.StatusCode == 200 ? "OK" : std::to_string(response.StatusCode));
    OnClaimRewardSuccess(reward);
  };
  BackendRewardManager::ClaimReward(
      rewardId, {this, onSuccess, std::bind_front(&TrophyRoadUIController::OnClaimRewardFailed, this)});
}

void TrophyRoadUIController::OnClaimRewardSuccess(const RewardEntryInfo& reward) {
  MainMenu::SetLoading(false);
  MainMenu::Shell()->ShowReward(reward);
  // A hero changes the profile and currency changes the balance, so only the holder concerned is
  // asked to refresh.
  if (reward.type == RewardType::Hero) profileDataSO->holder.RefreshData();
  if (reward.type == RewardType::Currency) currencyDataSO->holder.RefreshData();
  RefreshDisplay();
  // RefreshDisplay has just reset the displayed rows and sent for the list again. Applying the
  // local list, which already holds the new id, restores their states without waiting for that
  // answer.
  OnLoadClaimedData(claimedList);
}

void TrophyRoadUIController::OnClaimRewardFailed(const std::string& error) {
  LogInfo("OnClaimRewardFailed : {}", error);
  MainMenu::Toast("Claim reward failed : " + error + "\nPlease try again.", PromptTone::Failure);
  MainMenu::SetLoading(false);
}

void TrophyRoadUIController::Debug_SetLeaderboardScore(int value) {
  BackendStatisticsManager::UpdateStatistic(
      BackendStatisticsManager::StatKey_RankScore, value,
      {this, [](const wire::Empty&) { LogInfo("Success set rank score."); }, ShowDebugRefusal});
  profileDataSO->holder.RefreshData();
}

void TrophyRoadUIController::Debug_AddRankScore(int addValue) {
  debugAddRankButton->interactable = false;
  // The service is sent the new total, not the increase: adding 30 to a score of 100 sends 130.
  const int value = RankScore() + addValue;
  const auto onSuccess = [this, value](const wire::Empty&) {
    LogInfo("Success set rank score. {0}", value);
    StartTimer(this, 2, [this] {
      profileDataSO->holder.RefreshData();
      debugAddRankButton->interactable = true;
    });
  };
  BackendStatisticsManager::UpdateStatistic(BackendStatisticsManager::StatKey_RankScore, value,
                                            {this, onSuccess, ShowDebugRefusal});
}

void TrophyRoadRewardBadge::Describe(Type<TrophyRoadRewardBadge>& type) {
  type.Extends<Component>().FIELD(trophyRoadRewardLibrary).FIELD(profileDataSO).FIELD(badge);
}
REGISTER_TYPE(TrophyRoadRewardBadge);

void TrophyRoadRewardBadge::OnEnable() {
  profileDataSO->holder.DataReceivedEvent.Subscribe(this, &TrophyRoadRewardBadge::Refresh);
  BackendRewardManager::OnSuccessClaimReward->Subscribe(this, &TrophyRoadRewardBadge::Refresh);
  // Events that came while the badge was disabled were missed, so it asks once by itself on being
  // enabled.
  Refresh();
}

void TrophyRoadRewardBadge::OnDisable() {
  profileDataSO->holder.DataReceivedEvent.Unsubscribe(this);
  BackendRewardManager::OnSuccessClaimReward->Unsubscribe(this);
}

void TrophyRoadRewardBadge::Refresh() {
  BackendUserDataManager::LoadUserTrophyRoadRewardData(
      {this, std::bind_front(&TrophyRoadRewardBadge::OnLoadClaimedData, this)});
}

void TrophyRoadRewardBadge::OnLoadClaimedData(const std::vector<std::string>& claimed) {
  // The score is read when the list arrives, not when it was asked for, so a profile received in
  // between counts.
  const int trophies = profileDataSO->holder.currentData.rankScore;
  const auto isWaiting = [&](const TrophyRoadRewardDefinition& reward) {
    const bool isMarker = reward.nextTargetTrophy == reward.targetTrophy;
    return !isMarker && trophies >= reward.targetTrophy && std::ranges::count(claimed, reward.rewardId) == 0;
  };
  // One waiting step is enough to show the badge. An empty library has none and hides it.
  badge->SetActive(std::ranges::any_of(trophyRoadRewardLibrary->rewards, isWaiting));
}

}  // namespace tovake
