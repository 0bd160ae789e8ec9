/*
 * Times how the menu's panels come and go, and passes requests for a single panel on to it. At the
 * start it shows the corner and currency panels, subscribes to session, room and matchmaking
 * events, and brings in the rest of the menu; those events later reach the player as a status text
 * or a prompt. Bringing the menu in or out is a routine spread over several frames, so callers
 * carry on before it has finished. The update of each frame clears temporary status texts and
 * spawns the click effect.
 */
#include "menus/shell/main_menu_ui_manager.h"

#include "backend/play/matchmaking_manager.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "menus/heroes/character_displayer.h"
#include "menus/profile/profile_panels.h"
#include "menus/rewards/reward_popup.h"
#include "menus/shell/shared_panels.h"
#include "menus/team/team_panel.h"
#include "platform/data/describe.h"
#include "platform/device/preferences.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"
#include "session/network_spawner.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake::MainMenu {
namespace {

// The name under which the preferences remember the notice; under another name it would be shown
// once more to players who have seen it.
constexpr const char* kShowedFirstPlayNotice = "ShowedFirstPlayNotice";
constexpr float kPanelInterval = 0.2f;
constexpr float kMatchmakingDelay = 0.8f;
// Here the hero leaves too, at 0.4 seconds, and the selection follows 0.6 seconds later.
constexpr float kCharacterSelectionDelay = 1;
constexpr float kTemporaryStatusSeconds = 5;

}  // namespace

void MainMenuUIManager::Describe(Type<MainMenuUIManager>& type) {
  type.Extends<Component>().FIELD(leftMenuUI).FIELD(rightMenuUI).FIELD(menuTopLeftUI).FIELD(menuCurrencyUI);
  type.FIELD(playerProfileUI).FIELD(annoucementsUI).FIELD(leaderboardUI).FIELD(friendsUI).FIELD(playerNameEditUI);
  type.FIELD(avatarEditUI).FIELD(trophyRoadUI).FIELD(matchmakingPanel).FIELD(rewardUI).FIELD(characterSelectionUI);
  type.FIELD(friendProfileUI).FIELD(firstPlayedNoticePanel).FIELD(rightSidePopPanel).FIELD(moreFunctionsShowButton);
  type.FIELD(moreFunctionsHideButton).FIELD(sessionStatusText).FIELD(characterPortraitDisplay).FIELD(loadingCircle);
  type.FIELD(promptMessageController).FIELD(clickFxSpawner).FIELD(menuTeamUI).OPTIONAL(customRoomUI);

  type.METHOD(ShowMenu).METHOD(HideMenu).METHOD(ShowCharacterSelection).METHOD(CloseCharacterSelection);
  type.METHOD(ShowPlayerProfile).METHOD(ShowAnnoucements).METHOD(ShowLeaderboard).METHOD(ShowTrophyRoad);
  type.METHOD(ShowFriends).METHOD(ShowAvatarSelectionUI).METHOD(ShowPlayerNameEditUI).METHOD(ShowPromptMessage);
  type.METHOD(OnClickSwitchNextCharacter).METHOD(OnClickSetRightPopPanelDisplay);
}
REGISTER_TYPE(MainMenuUIManager);
REGISTER_TYPE(MenuUIController);

// Waits a frame, so that the holders' fillers have started before the badges ask them.
Routine MainMenuUIManager::StartMenu() {
  co_await NextFrame();
  menuTopLeftUI->Show();
  menuCurrencyUI->Show();
  // The menu also starts without a session handler; it then gets no status texts from one.
  if (SessionEventsHandler* session = SessionEventsHandler::instance()) {
    session->SessionStatusSetter.Subscribe(this, &MainMenuUIManager::SetStatusText);
  }
  NetworkSpawner::PrivateRoomStatusEvent->Subscribe(this, &MainMenuUIManager::ShowPromptMessage);
  BackendModule::BackendMatchmakingManager::OnMatchmakingFailedEvent->Subscribe(this,
                                                                                &MainMenuUIManager::OnSearchFailed);
  ShowMenu(true);
}

// A search that ends by itself says why, or its screen would seem to vanish for nothing. A member's search runs
// without the screen, and its host tells the team.
void MainMenuUIManager::OnSearchFailed(const std::string& reason) {
  // A search can fail within the 0.8 seconds before its screen opens. The panel is still closed
  // then, but the pending timer shows that this player started the search, so the message is
  // given.
  if (matchmakingPanel->viewState == ViewState::Closed && !IsMatchmakingOnItsWay()) return;
  // Only the cancelled reason is told apart; any other is reported as a server that did not
  // answer.
  ShowPrompt(reason == BackendModule::BackendMatchmakingManager::kCancelledReason
                 ? "No match was found. Please try again."
                 : "The search stopped: the server did not answer. Please try again.",
             PromptTone::Failure);
}

Routine MainMenuUIManager::ShowMenuRoutine(bool showCharacter) {
  // The left side comes in 0.2 seconds after the call and the right side at 0.4, together with the
  // hero if it was asked for.
  co_await WaitSeconds(kPanelInterval);
  leftMenuUI->Show();
  co_await WaitSeconds(kPanelInterval);
  rightMenuUI->Show();
  if (showCharacter) characterPortraitDisplay->Display(CharacterDisplayer::kOwnHero);

  Preferences& preferences = App().Get<Preferences>();
  // A key that was never stored reads as 0, so the notice appears the first time the menu comes
  // in. The 1 stored below keeps it away from then on.
  if (preferences.GetInt(kShowedFirstPlayNotice, 0) == 0) {
    firstPlayedNoticePanel->Show();
    preferences.SetInt(kShowedFirstPlayNotice, 1);
  }
}

Routine MainMenuUIManager::HideMenuRoutine(bool hideCharacter) {
  leftMenuUI->Close();
  co_await WaitSeconds(kPanelInterval);
  rightMenuUI->Close();
  // The hero stays for matchmaking, which passes false, and leaves for the character selection,
  // which passes true.
  if (!hideCharacter) co_return;
  co_await WaitSeconds(kPanelInterval);
  characterPortraitDisplay->Hide();
}

void MainMenuUIManager::OnUpdate() {
  // A countdown of 0 belongs to a lasting text, which is left alone. When a temporary one runs
  // out, say from 0.01 to -0.006, the clearing call sets the countdown back to 0, so the text is
  // cleared just once.
  if (statusTextHidingCountdown > 0) {
    statusTextHidingCountdown -= App().clock.deltaTime;
    if (statusTextHidingCountdown <= 0) SetStatusText("", false);
  }
  const Input& input = App().Get<Input>();
  if (input.GetKeyDown(KeyCode::Mouse0)) clickFxSpawner->Spawn({input.mousePosition, 0}, {});
}

void MainMenuUIManager::ShowMatchmaking(bool show) {
  HideMenu(false);
  // The handle is kept so that IsMatchmakingOnItsWay can tell whether the timer has yet to fire.
  // The menu is hidden and the delay runs for either value of show, which only decides what the
  // panel is told at the end.
  matchmakingDelay = StartTimer(this, kMatchmakingDelay, [this, show] { matchmakingPanel->SetDisplay(show); });
}

void MainMenuUIManager::ShowCharacterSelection() {
  HideMenu(true);
  characterSelectionUI->DelayShow(kCharacterSelectionDelay);
  // The team panel hears of it at once, while the selection itself is still waiting out its delay.
  menuTeamUI->OnCharacterSelectionShow();
}

void MainMenuUIManager::CloseCharacterSelection() {
  characterSelectionUI->Close();
  // Passes true because ShowCharacterSelection sent the hero away along with the menu.
  ShowMenu(true);
  menuTeamUI->OnCharacterSelectionClosed();
}

void MainMenuUIManager::ShowPlayerProfile() { playerProfileUI->Show(); }
void MainMenuUIManager::ShowAnnoucements() { annoucementsUI->Show(); }
void MainMenuUIManager::ShowLeaderboard() { leaderboardUI->Show(); }
void MainMenuUIManager::ShowTrophyRoad() { trophyRoadUI->Show(); }
void MainMenuUIManager::ShowFriends() { friendsUI->Show(); }
void MainMenuUIManager::ShowAvatarSelectionUI() { avatarEditUI->Show(); }
void MainMenuUIManager::ShowPlayerNameEditUI() { playerNameEditUI->Show(); }
void MainMenuUIManager::ShowReward(const RewardEntryInfo& reward) { rewardUI->Display(reward); }
void MainMenuUIManager::ShowFriendProfileUI(const PlayerProfileData& profile) { friendProfileUI->Display(profile); }
void MainMenuUIManager::ShowPrompt(const std::string& msg, PromptTone tone) {
  promptMessageController->ShowMessageOfTone(msg, tone);
}

void MainMenuUIManager::SetStatusText(const std::string& msg, bool isTemporary) {
  sessionStatusText->text = msg;
  // Each call replaces the countdown as well as the text. A lasting text that follows a temporary
  // one is therefore not wiped by the old countdown, and a new temporary one gets its full 5
  // seconds.
  statusTextHidingCountdown = isTemporary ? kTemporaryStatusSeconds : 0;
}

void MainMenuUIManager::OnClickSwitchNextCharacter() {
  NetworkingManager::instance()->playerLocalData->SwitchNextCharacter();
  // Must follow the switch, since it draws the player's own hero, which has just changed.
  characterPortraitDisplay->Display(CharacterDisplayer::kOwnHero);
}

void MainMenuUIManager::OnClickSetRightPopPanelDisplay(bool set) {
  // The hide button appears and disappears together with the panel.
  moreFunctionsHideButton->GetGameObject().SetActive(set);
  rightSidePopPanel->SetDisplay(set);
}

}  // namespace tovake::MainMenu
