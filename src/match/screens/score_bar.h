// What the screen shows of a running round: scores, clock, who is alive, and the wait for a respawn.
#pragma once

#include <vector>

#include "framework/ui/ui_controller.h"

namespace tovake {

class GameCharacter;
class Image;
class Text;

class TeamRoundScoreDisplayItem : public Component {
 public:
  static void Describe(Type<TeamRoundScoreDisplayItem>& type);
  void Initialize(int index);
  void OnRoundScoreUpdated(int score);

  Ref<GameObject> main;
  Ref<Text> roundScoreText;
  bool priorDisplayLocalScore = true;  // item 0 shows the local team, and the others follow in order
};

class TeamRoundScoresUIController : public UIController {
 public:
  static void Describe(Type<TeamRoundScoresUIController>& type);

  void Init();
  // A limit of 0 or less is not shown.
  void SetScoreLimit(int limit);
  void SetTimeLimit(float limit);
  void OnRoundStarted(float roundStartTime);
  void OnRoundEnded() { isTimeRunning = false; }

  std::vector<Ref<TeamRoundScoreDisplayItem>> scoreItems;
  Ref<Text> timeCountdownText;
  Ref<Text> scoreLimitText;
  std::string scoreLimitTextPrefix;

 private:
  void OnUpdate() override;
  void ShowTime(float seconds);

  bool isTimeRunning = false;
  float timeLimit = -1;
  float startTime = 0;
};

// One hero's face, covered by its respawn countdown while it is dead.
class MemberAliveStateUI : public Component {
 public:
  static void Describe(Type<MemberAliveStateUI>& type);
  void Display(GameCharacter& character);

  Ref<Image> icon;
  Ref<Image> blackCover;
  Ref<Image> countdownCircleFill;
  Ref<Text> countdownText;

 private:
  void OnUpdate() override;

  Ref<GameCharacter> bindedCharacter;
};

class TeamAliveStateUIController : public UIController {
 public:
  static void Describe(Type<TeamAliveStateUIController>& type);
  void Display();

  bool isLocalTeam = false;
  std::vector<Ref<MemberAliveStateUI>> entries;

 private:
  void OnCreate() override;
};

class PlayerRespawnUIController : public UIController {
 public:
  static void Describe(Type<PlayerRespawnUIController>& type);
  void StartCountdown(float time);

  Ref<Text> countdownText;

 private:
  void OnUpdate() override;

  float currentCountdown = 0;
};

}  // namespace tovake
