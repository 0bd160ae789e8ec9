/*
 * Takes the Play button from the press to the search. A press asks for the title data, and the
 * answer either opens the maintenance notice or brings up the matchmaking screen and starts the
 * search. The loading circle goes on with the request and off in both callbacks, so that it
 * disappears whichever way the request ends.
 */
#include "menus/shell/main_menu_manager.h"

#include "backend/account/account_manager.h"
#include "backend/play/matchmaking_manager.h"
#include "framework/core/scenes/scene_flow.h"
#include "framework/ui/ui_controller.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/text/format.h"
#include "session/networking_manager.h"
#include "session/players/bot_names.h"

namespace tovake::MainMenu {

void MainMenuManager::Describe(Type<MainMenuManager>& type) {
  type.Extends<Component>().FIELD(mainMenuUIManager).FIELD(serverMaintainNoticePanel);
  type.METHOD(OnClickStartSession).METHOD(OnClickCancelFindGame).METHOD(Debug_StartGameplayTutorial).METHOD(Test);
}
REGISTER_TYPE(MainMenuManager);

// The button can still be pressed while it slides out, and a second ticket would cancel the one the team is joining.
void MainMenuManager::OnClickStartSession() {
  if (!mainMenuUIManager->IsMatchmakingOnItsWay()) CheckServerMaintenance();
}

void MainMenuManager::CheckServerMaintenance() {
  mainMenuUIManager->SetLoadingCircleDisplay(true);
  BackendModule::BackendAccountManager::LoadTitleData(
      {TitleDataKey_ServerMaintenance}, {this, std::bind_front(&MainMenuManager::OnTitleDataRetrivedSuccess, this),
                                         std::bind_front(&MainMenuManager::OnTitleDataRetrivedFailed, this)});
}

void MainMenuManager::OnTitleDataRetrivedSuccess(const wire::TitleData& result) {
  mainMenuUIManager->SetLoadingCircleDisplay(false);
  const auto entry = result.data.find(TitleDataKey_ServerMaintenance);
  // A missing entry is not taken to mean that the servers are up: no search starts.
  if (entry == result.data.end()) return LogError("The title data has no {}.", TitleDataKey_ServerMaintenance);

  // Only the exact text 1 means maintenance. With 0, true or an empty text the search goes ahead.
  const bool isMaintenance = entry->second == "1";
  LogInfo("Is Server currently maintenance: {0}", ToText(isMaintenance));
  if (isMaintenance) return serverMaintainNoticePanel->Show();
  // Comes before the search starts, because it sets the timer that IsMatchmakingOnItsWay looks at.
  // From here on another press is ignored while the screen is on its way, and a search that fails
  // at once still gets its message, which OnSearchFailed would otherwise hold back for a closed
  // screen.
  mainMenuUIManager->ShowMatchmaking(true);
  BackendModule::BackendMatchmakingManager::instance()->StartMatchmaking();
}

void MainMenuManager::OnTitleDataRetrivedFailed(const ServiceError& error) {
  LogInfo("Title data retrived failed.\n{}", error.Report());
  mainMenuUIManager->SetLoadingCircleDisplay(false);
  Toast("Could not start the search. " + error.message,
        PromptTone::Failure);  // else the press seems to have done nothing
}

// Cancelling leaves the session; nothing on the menu's own screens is changed here.
void MainMenuManager::OnClickCancelFindGame() { NetworkingManager::instance()->LeaveSession(); }

void MainMenuManager::Debug_StartGameplayTutorial() { LeaveForTutorial(); }

void MainMenuManager::Test() { LogInfo("{}", BotNames::GetBotName()); }

void LeaveForTutorial() {
  Ref(SimpleBlackScreenController::instance())->Show([] { GameSceneManager::GoToScene(SceneIndexer::Tutorial); });
}

}  // namespace tovake::MainMenu
