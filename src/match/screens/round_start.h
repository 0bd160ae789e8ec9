// The screen before a round: the line-ups, then the mode, then the call to fight.
#pragma once

#include <vector>

#include "framework/ui/ui_controller.h"

namespace tovake {

class CharacterDefinition;
class Image;
class PlayerDataNetworked;
class PlayerProfileDataSO;
class Text;
struct GameRoundModeInfo;

class GameStartTeamMemberEntry : public Component {
 public:
  static void Describe(Type<GameStartTeamMemberEntry>& type);
  // `main` appears after the delay.
  void Display(const std::string& playerName, const CharacterDefinition* hero, float delay);

  Ref<GameObject> main;
  Ref<Text> playerNameText;
  Ref<Image> characterImage;

 private:
  void OnDisable() override { main->SetActive(false); }
};

class GameStartTeamDisplay : public Component {
 public:
  static void Describe(Type<GameStartTeamDisplay>& type);
  void Display(const std::vector<PlayerDataNetworked*>& players);

  std::vector<Ref<GameStartTeamMemberEntry>> entries;
};

// Also confirms to the host that the player is there, and takes a ranked match's stake.
class RoundPreStartUIController : public UIController {
 public:
  static void Describe(Type<RoundPreStartUIController>& type);

  void ShowInfo(const GameRoundModeInfo& info);
  // The line-ups stay from 7 to 5, the mode shows at 4 and 3, the banner at 2 and 1, and 0 closes the screen.
  void UpdateCountdown(uint8_t countdown);
  void OnClickContinue();

  Ref<GameObject> main;
  Ref<GameObject> gameModeInfoObj;
  Ref<GameObject> gameModeInfoFxObj;
  Ref<GameObject> tovakeText;
  Ref<GameObject> tovakeFxObj;
  Ref<Text> roundModeLabelNameText;
  Ref<Text> roundModeNameText;
  Ref<Text> roundModeDescText;
  std::vector<Ref<GameObject>> countdownTimeImages;  // for 5, 6 and 7
  Ref<GameStartTeamDisplay> teamDisplay_Blue;        // team 1
  Ref<GameStartTeamDisplay> teamDisplay_Red;
  Ref<PlayerProfileDataSO> profileDataSO;
  float autoContinueDelayTime = 0;

 private:
  void ShowStage(int countdown);
};

}  // namespace tovake
