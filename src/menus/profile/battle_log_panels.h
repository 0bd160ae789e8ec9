// The list of a player's last matches: a row for each match, and in it a column of players for each team.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/list_binding.h"
#include "framework/ui/ui_controller.h"
#include "match/battle_log.h"
#include "match/round/round_types.h"

namespace tovake {

class Image;
class Text;

// Its object is shown for one result only.
class DisplayByMatchResult : public Component {
 public:
  static void Describe(Type<DisplayByMatchResult>& type);
  void SetDisplay(RoundResultType roundResultType) { GetGameObject().SetActive(roundResultType == showOnResultType); }

  RoundResultType showOnResultType = RoundResultType::Draw;
};

class BattleLogMemberEntryUI : public Component {
 public:
  static void Describe(Type<BattleLogMemberEntryUI>& type);
  void Display(int teamId, const BattleLogPlayerEntry& playerLog, int winnerTeamId);

  std::vector<Ref<GameObject>> blueTeamObjects;  // for team 1
  std::vector<Ref<GameObject>> redTeamObjects;
  Ref<Text> memberNameText;
  Ref<Image> characterIconImage;
  Ref<GameObject> winMvpImage;
  Ref<GameObject> loseMvpImage;
};

class BattleLogTeamUI : public Component {
 public:
  static void Describe(Type<BattleLogTeamUI>& type);

  // Lists those of the players who are on the team.
  void Display(int teamId, std::vector<BattleLogPlayerEntry> playerLogs, int winnerTeamId);
  void OnEntrySpawned(int index, GameObject& obj);

  Ref<ListElementFiller> memberFiller;

 private:
  std::vector<Ref<BattleLogMemberEntryUI>> entries;
};

class BattleLogUIController : public Component {
 public:
  static void Describe(Type<BattleLogUIController>& type);
  // A viewer who did not take part has lost, unless it was a draw.
  void Display(const BattleLogEntry& logData, const std::string& viewerId);

  std::vector<Ref<DisplayByMatchResult>> resultObjects;
  Ref<Text> startedDateText;
  Ref<Text> gameModeText;
  Ref<Text> matchDurationText;
  Ref<BattleLogTeamUI> teamListA;
  Ref<BattleLogTeamUI> teamListB;
};

class BattleLogGroupUIController : public UIController {
 public:
  static void Describe(Type<BattleLogGroupUIController>& type);

  // Opens the panel on these matches, each judged from the viewer's side.
  void Display(const BattleLogList& logList, const std::string& viewerId);
  void OnEntrySpawned(int index, GameObject& obj);

  Ref<ListElementFiller> entryFiller;

 private:
  std::vector<Ref<BattleLogUIController>> entries;
};

}  // namespace tovake
