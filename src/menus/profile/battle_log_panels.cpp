/*
 * Draws a list of matches in three levels, each handing its records down to the next. The group
 * gives one match to each row, the row works out the result for the viewer, and its two team
 * columns each pick their own players from the full list. Spawned objects are collected in entries
 * by OnEntrySpawned and used again by later draws, so every draw must set both states of whatever
 * it shows or hides.
 */
#include "menus/profile/battle_log_panels.h"

#include "combat/entities/heroes/character_definition.h"
#include "framework/core/helpers/dates.h"
#include "match/modes/game_mode.h"
#include "menus/heroes/character_displayer.h"
#include "platform/data/describe.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

// The records come from other machines, so a log of absurd length is cut rather than drawn.
constexpr size_t kMostRows = 50;

std::string MinutesAndSeconds(float duration) {
  // A value that is not finite counts as 0, and the clamp keeps the conversion to int in range.
  // The small addition lifts a value just short of a whole second: 59.9996 becomes 60 and reads
  // "01:00", while 125.7 reads "02:05".
  const int seconds = std::isfinite(duration) ? static_cast<int>(std::clamp(duration, 0.0f, 1e6f) + 0.0005) : 0;
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

}  // namespace

void DisplayByMatchResult::Describe(Type<DisplayByMatchResult>& type) {
  type.Extends<Component>().FIELD(showOnResultType);
}
REGISTER_TYPE(DisplayByMatchResult);

void BattleLogMemberEntryUI::Describe(Type<BattleLogMemberEntryUI>& type) {
  type.Extends<Component>().FIELD(blueTeamObjects).FIELD(redTeamObjects).FIELD(memberNameText);
  type.FIELD(characterIconImage).FIELD(winMvpImage).FIELD(loseMvpImage);
}
REGISTER_TYPE(BattleLogMemberEntryUI);

void BattleLogMemberEntryUI::Display(int teamId, const BattleLogPlayerEntry& playerLog, int winnerTeamId) {
  for (const Ref<GameObject>& object : blueTeamObjects) object->SetActive(teamId == 1);
  for (const Ref<GameObject>& object : redTeamObjects) object->SetActive(teamId == 2);
  memberNameText->text = playerLog.playerName.value_or("");
  characterIconImage->sprite = HeroAt(playerLog.characterIndex).GetBattleLogIcon();
  // An MVP gets exactly one of the two badges: on team 1 with winner 2 it is the losing one. Other
  // players get neither.
  winMvpImage->SetActive(playerLog.isMvp && winnerTeamId == teamId);
  loseMvpImage->SetActive(playerLog.isMvp && winnerTeamId != teamId);
}

void BattleLogTeamUI::Describe(Type<BattleLogTeamUI>& type) {
  type.Extends<Component>().FIELD(memberFiller).METHOD(OnEntrySpawned);
}
REGISTER_TYPE(BattleLogTeamUI);

void BattleLogTeamUI::OnEntrySpawned(int, GameObject& obj) {
  entries.push_back(obj.GetComponent<BattleLogMemberEntryUI>());
}

void BattleLogTeamUI::Display(int teamId, std::vector<BattleLogPlayerEntry> playerLogs, int winnerTeamId) {
  // The list came by value, so dropping the other team's players leaves the caller's log whole for
  // the second column.
  std::erase_if(playerLogs, [teamId](const BattleLogPlayerEntry& player) { return player.teamId != teamId; });
  const size_t count = std::min(playerLogs.size(), kMostRows);
  // Must come before the loop, which needs an entry for each index below count; at() throws if
  // there are fewer.
  memberFiller->TryFillOrHideUnusedElements(static_cast<int>(count));
  for (size_t i = 0; i < count; ++i) entries.at(i)->Display(teamId, playerLogs[i], winnerTeamId);
}

void BattleLogUIController::Describe(Type<BattleLogUIController>& type) {
  type.Extends<Component>().FIELD(resultObjects).FIELD(startedDateText).FIELD(gameModeText).FIELD(matchDurationText);
  type.FIELD(teamListA).FIELD(teamListB);
}
REGISTER_TYPE(BattleLogUIController);

void BattleLogUIController::Display(const BattleLogEntry& logData, const std::string& viewerId) {
  // The mode is a plain number in the record. One without a definition leaves the text empty.
  const auto* mode = GameModeLibrary::instance()->GetDefinition(static_cast<GameModeType>(logData.gameMode));
  gameModeText->text = mode ? mode->displayName : "";

  // Stays 0 if the viewer is not among the players; the columns below use teams 1 and 2.
  int viewerTeamId = 0;
  for (const BattleLogPlayerEntry& player : logData.playerDatas) {
    if (player.backendId == viewerId) viewerTeamId = player.teamId;
  }
  for (const auto& object : resultObjects) object->SetDisplay(ResultForTeam(viewerTeamId, logData.winnerTeamId));

  const std::optional<DateTime> date = DateTime::FromIso8601(logData.matchStartedDate);
  startedDateText->text = date ? date->Format("%x") : "";
  matchDurationText->text = MinutesAndSeconds(logData.matchDuration);
  // The columns go by team number, not by the viewer's side, so the viewer's own team may be in
  // the second.
  teamListA->Display(1, logData.playerDatas, logData.winnerTeamId);
  teamListB->Display(2, logData.playerDatas, logData.winnerTeamId);
}

void BattleLogGroupUIController::Describe(Type<BattleLogGroupUIController>& type) {
  type.Extends<UIController>().FIELD(entryFiller).METHOD(OnEntrySpawned);
}
REGISTER_TYPE(BattleLogGroupUIController);

void BattleLogGroupUIController::OnEntrySpawned(int, GameObject& obj) {
  entries.push_back(obj.GetComponent<BattleLogUIController>());
}

void BattleLogGroupUIController::Display(const BattleLogList& logList, const std::string& viewerId) {
  const size_t count = std::min(logList.logEntries.size(), kMostRows);
  entryFiller->TryFillOrHideUnusedElements(static_cast<int>(count));
  for (size_t i = 0; i < count; ++i) entries.at(i)->Display(logList.logEntries[i], viewerId);
  // Shown once the rows are filled. An empty list opens the panel too, with zero rows asked for.
  Show();
}

}  // namespace tovake
