#pragma once

#include "framework/ui/ui_controller.h"
#include "platform/scene/timers.h"

namespace tovake {

class AudioSourceController;
enum class GameModeType;
class Button;
class GameModeDefinition;
class Image;
class Text;

// One seat of the line-up.
class MatchmakingPlayerEntry : public Component {
 public:
  static void Describe(Type<MatchmakingPlayerEntry>& type);
  void ShowFill(bool set, float delay = 0);

  Ref<GameObject> entryFilledImage;

 private:
  TimerHandle pendingFill;
};

namespace MainMenu {

// A tip of the matchmaking screen. One that concerns a mode is shown only while the player's vote is for it.
struct PlayTip {
  static void Describe(Type<PlayTip>& type);

  std::string text;
  std::string mouseText;    // other words for a mouse and keys; none when the words suit both
  GameModeType gameMode{};  // None: any mode
};

// What the player sees from pressing Play until the match begins. It only follows the matchmaking manager's events.
class MatchmakingUIController : public UIController {
 public:
  using Entries = std::vector<Ref<MatchmakingPlayerEntry>>;

  static void Describe(Type<MatchmakingUIController>& type);
  // "mm:ss"; hours are not shown.
  static std::string GetTimeString(float seconds);

  void OnClickLeaveMatchmaking();

  Ref<GameObject> loadingCircle;
  Ref<Text> playTipsText;
  std::vector<PlayTip> tipsPool;
  Entries teammateEntries;
  Entries enemyEntries;
  Ref<GameObject> centerIcon;
  Ref<UIController> leftListUI;
  Ref<UIController> rightListUI;
  Ref<Button> leaveButton;
  Ref<Text> leaveButtonText;
  Ref<Text> matchingElapsedTimeText;
  Ref<Text> tryJoiningSessionRetryCountText;
  Ref<Text> waitingOtherPlayersCountdownText;
  Ref<AudioSourceController> searchingMatchSound;
  Ref<AudioSourceController> searchedMatchSound;

 private:
  void Initialize() override;
  void OnPreShow() override;
  void OnPostClosed() override;
  void OnUpdate() override;

  void OnTeamMemberCountConfirmed();
  void OnGetMatchmakingTicketSuccess(const std::string& status);
  void OnJoinNetworkSessionCountUpdatedEvent(int used, int limit);
  void OnJoinedNetworkSession();
  void OnSessionNetworkSpawnerShutdown();
  void OnJoinNetworkSessionFailed();
  void ClearMatch();
  void EnableLeaveButton(bool enable, const std::string& disableMessage = "");

  int teammateCount = 1;
  int enemyCount = 1;
  bool isFindingMatch = false;
  bool isWaitingAllPlayerToJoinSession = false;
  float matchingElapsedTime = 0;
  float waitingAllPlayerToJoinSessionElapsedTime = 0;
};

}  // namespace MainMenu

// Steps through the modes that the player can vote for.
class GameModeSelectionUIController : public UIController {
 public:
  static void Describe(Type<GameModeSelectionUIController>& type);
  void OnClickSwitchPreferGameMode();

  std::vector<Ref<GameModeDefinition>> gameModeOptions;
  Ref<Text> gameModeDisplayText;
  Ref<Image> gameModeIcon;
  Ref<Text> nextGameModeText;  // the mode that a press gives, so that the cycle is no blind one

 private:
  void OnStart() override;
  void Select(size_t index);

  size_t currentSelectedGameModeInfoIndex = 0;
};

}  // namespace tovake
