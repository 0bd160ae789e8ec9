/*
 * Declares the manager of the menu scene and the short calls by which other menu code reaches it.
 * Many panels are held as plain UIController references, since showing and closing them takes
 * nothing more, while those that must be handed data keep their own type. Other panels go through
 * Shell, Toast and SetLoading and need no reference of their own. The manager's private state is
 * only about time: a handle for the delayed matchmaking screen and a countdown for the status
 * text.
 */
#pragma once

#include <string>

#include "framework/core/base/singleton.h"
#include "menus/shell/shared_panels.h"
#include "platform/scene/timers.h"

namespace tovake {

// These types are used here only behind Ref or a reference, so their names are enough. A source
// file that calls into one must include its header.
class Button;
class CharacterDisplayer;
class MenuTeamUIController;
class PrefabSpawner;
class PromptMessageController;
class RewardUIController;
class Text;
class UIController;
struct PlayerProfileData;
struct RewardEntryInfo;

namespace MainMenu {

class FriendProfileUIController;

// Knows every panel of the menu, brings the menu in and out, and shows what all panels share: the loading circle,
// toasts and the session's status line.
class MainMenuUIManager : public Singleton<MainMenuUIManager> {
 public:
  static void Describe(Type<MainMenuUIManager>& type);

  // Returns while the routine is still waiting, so code after the call cannot count on the side
  // panels being there.
  void ShowMenu(bool showCharacter) { StartRoutine(ShowMenuRoutine(showCharacter)); }
  void HideMenu(bool hideCharacter) { StartRoutine(HideMenuRoutine(hideCharacter)); }
  void ShowMatchmaking(bool show);
  // True from ShowMatchmaking until its timer fires, a time in which the panel itself may still be
  // closed. The Play button and the failure message both rely on it.
  bool IsMatchmakingOnItsWay() const { return matchmakingDelay.IsPending(); }
  void ShowCharacterSelection();
  void CloseCharacterSelection();

  void ShowPlayerProfile();
  void ShowAnnoucements();
  void ShowLeaderboard();
  void ShowTrophyRoad();
  void ShowFriends();
  void ShowAvatarSelectionUI();
  void ShowPlayerNameEditUI();
  // This and the friend's profile need data to show, so they go through Display instead of a bare
  // Show.
  void ShowReward(const RewardEntryInfo& reward);
  void ShowFriendProfileUI(const PlayerProfileData& profile);

  // A temporary text clears itself after a few seconds.
  void SetStatusText(const std::string& msg, bool isTemporary);
  // A switch and not a count: one call with false turns the circle off, however many calls turned
  // it on.
  void SetLoadingCircleDisplay(bool set) { loadingCircle->SetActive(set); }
  // Takes nothing but the text, so that it can be subscribed directly to the private room's status
  // event.
  void ShowPromptMessage(const std::string& msg) { ShowPrompt(msg, PromptTone::News); }
  void ShowPrompt(const std::string& msg, PromptTone tone);

  void OnClickSwitchNextCharacter();
  void OnClickSetRightPopPanelDisplay(bool set);

  Ref<UIController> leftMenuUI;
  Ref<UIController> rightMenuUI;
  Ref<UIController> menuTopLeftUI;
  Ref<UIController> menuCurrencyUI;
  Ref<UIController> playerProfileUI;
  Ref<UIController> annoucementsUI;
  Ref<UIController> leaderboardUI;
  Ref<UIController> friendsUI;
  Ref<UIController> playerNameEditUI;
  Ref<UIController> avatarEditUI;
  Ref<UIController> trophyRoadUI;
  Ref<UIController> matchmakingPanel;
  Ref<RewardUIController> rewardUI;
  Ref<UIController> characterSelectionUI;
  Ref<FriendProfileUIController> friendProfileUI;
  Ref<UIController> firstPlayedNoticePanel;
  Ref<UIController> rightSidePopPanel;
  Ref<Button> moreFunctionsShowButton;
  Ref<Button> moreFunctionsHideButton;
  Ref<Text> sessionStatusText;
  Ref<CharacterDisplayer> characterPortraitDisplay;
  Ref<GameObject> loadingCircle;
  Ref<PromptMessageController> promptMessageController;
  Ref<PrefabSpawner> clickFxSpawner;
  Ref<MenuTeamUIController> menuTeamUI;
  Ref<UIController> customRoomUI;  // in development only

 private:
  void OnStart() override { StartRoutine(StartMenu()); }
  void OnUpdate() override;
  Routine StartMenu();
  Routine ShowMenuRoutine(bool showCharacter);
  Routine HideMenuRoutine(bool hideCharacter);
  void OnSearchFailed(const std::string& reason);

  TimerHandle matchmakingDelay;
  float statusTextHidingCountdown = 0;  // at 0 the text stays
};

// The scene's manager; using it throws outside the menu.
inline Ref<MainMenuUIManager> Shell() { return MainMenuUIManager::instance(); }
// The tone is News unless given, so a caller that reports a failure must pass PromptTone::Failure.
inline void Toast(const std::string& message, PromptTone tone = PromptTone::News) {
  Shell()->ShowPrompt(message, tone);
}
// Whoever turns the circle on before a request must turn it off in both the success and the
// failure callback, as claiming a reward does.
inline void SetLoading(bool isLoading) { Shell()->SetLoadingCircleDisplay(isLoading); }

}  // namespace MainMenu
}  // namespace tovake
