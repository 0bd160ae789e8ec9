#pragma once

#include "framework/core/base/singleton.h"

namespace tovake {

class UIController;
namespace wire {
struct Error;
struct TitleData;
}  // namespace wire

namespace MainMenu {

class MainMenuUIManager;

// Runs the Play button: asks whether the servers are up, and then starts the search.
class MainMenuManager : public Singleton<MainMenuManager> {
 public:
  static constexpr const char* TitleDataKey_ServerMaintenance = "ServerMaintenance";

  static void Describe(Type<MainMenuManager>& type);

  void OnClickStartSession();
  void OnClickCancelFindGame();
  void Debug_StartGameplayTutorial();
  void Test();

  Ref<MainMenuUIManager> mainMenuUIManager;
  Ref<UIController> serverMaintainNoticePanel;

 private:
  void CheckServerMaintenance();
  void OnTitleDataRetrivedSuccess(const wire::TitleData& result);
  void OnTitleDataRetrivedFailed(const wire::Error& error);
};

// Fades to black, and then loads the tutorial.
void LeaveForTutorial();

}  // namespace MainMenu
}  // namespace tovake
