/*
 * Fills a ranking board from a data holder and fades its rows in. While the controller is enabled
 * it listens to the holder, and enabling it also asks for fresh data. The list filler announces
 * the row objects it spawns, the controller collects their components in entryUIs, and arriving
 * data is written into them by index. A row that is disabled turns transparent again, ready for
 * its next fade.
 */
#include "menus/boards/leaderboard.h"

#include "backend/account/account_manager.h"
#include "backend/holders/icon_libraries.h"
#include "platform/data/describe.h"
#include "platform/ui/text.h"

namespace tovake::MainMenu {

void LeaderboardEntryUI::Describe(Type<LeaderboardEntryUI>& type) {
  type.Extends<Component>().FIELD(canvasGroup).FIELD(frameImage).FIELD(rankNumberText).FIELD(avatarImage);
  type.FIELD(playerNameText)
      .FIELD(rankIcon)
      .FIELD(rankScoreText)
      .FIELD(defaultFrameSprite)
      .FIELD(localPlayerFrameSprite);
}
REGISTER_TYPE(LeaderboardEntryUI);

void LeaderboardEntryUI::Display(int rankNumber, const LeaderboardEntryData& data) {
  // Rank 1 starts after 0.1 s and rank 10 after 1 s. The max keeps a negative rank from giving a
  // negative delay.
  TweenField(*canvasGroup, &CanvasGroup::alpha, 1, 0.25f).SetDelay(0.1f * std::max(rankNumber, 0));
  rankNumberText->text = std::to_string(rankNumber);
  playerNameText->text = data.playerName;
  rankScoreText->text = std::to_string(data.rankScore);
  avatarImage->sprite = AvatarLibrary::instance()->GetAvatarSprite(data.avatarIndex);
  rankIcon->sprite = RankLibrary::instance()->GetRankIconByRankScore(data.rankScore);
  const bool isOwnName = data.playerName == *BackendModule::BackendAccountManager::UserDisplayName;
  frameImage->sprite = isOwnName ? localPlayerFrameSprite : defaultFrameSprite;
}

void LeaderboardEntryUI::OnDisable() {
  // Stopped before alpha is cleared, since a tween that is running or still delayed would raise it
  // again.
  KillTweens(*canvasGroup);
  canvasGroup->alpha = 0;
}

void LeaderboardUIController::Describe(Type<LeaderboardUIController>& type) {
  type.Extends<MenuUIController>().FIELD(entryObjFiller).FIELD(localPlayerEntry).FIELD(dataHolderSO);
}
REGISTER_TYPE(LeaderboardUIController);

void LeaderboardUIController::OnCreate() {
  MenuUIController::OnCreate();
  entryObjFiller->SpawnedEvent.Subscribe(this, &LeaderboardUIController::OnEntryObjSpawned);
}

void LeaderboardUIController::OnEnable() {
  // Subscribed before the refresh, so that data delivered during that call is not missed.
  dataHolderSO->holder.DataReceivedEvent.Subscribe(this, &LeaderboardUIController::OnDataReceived);
  dataHolderSO->holder.RefreshData();
}

void LeaderboardUIController::OnDisable() {
  dataHolderSO->holder.DataReceivedEvent.Unsubscribe(this);
  entryObjFiller->HideAllElements();
}

void LeaderboardUIController::OnEntryObjSpawned(int, GameObject& obj) {
  // The order of spawning becomes the index that OnDataReceived uses.
  entryUIs.push_back(obj.GetComponent<LeaderboardEntryUI>());
}

void LeaderboardUIController::OnDataReceived(const LeaderboardData& data) {
  const int count = std::min(static_cast<int>(data.entries.size()), maxDisplayEntryCount);
  // Has to run before the loop, which relies on entryUIs holding at least count rows: at() throws
  // otherwise.
  entryObjFiller->TryFillOrHideUnusedElements(count);
  if (count == 0) return;
  for (int i = 0; i < count; ++i) entryUIs.at(i)->Display(i + 1, data.entries[i]);

  // A score of 0 brings up the separate row whatever the position; with a score, position 10 hides
  // it and 11 shows it.
  const bool showsOwnRow = data.localPlayerRankPosition > maxDisplayEntryCount || data.playerEntryData.rankScore == 0;
  localPlayerEntry->GetGameObject().SetActive(showsOwnRow);
  if (showsOwnRow) localPlayerEntry->Display(data.localPlayerRankPosition, data.playerEntryData);
}

}  // namespace tovake::MainMenu
