#pragma once

#include "backend/account/login_manager.h"
#include "backend/holders/data_holders.h"
#include "platform/data/named_enum.h"
#include "platform/math/color.h"

namespace tovake {

class AppVersionChecker;
class Image;
class Text;

namespace Startup {

NAMED_ENUM(StartupState, None, LoggingIn, GettingTitleData, ValivatingAppVersion, GettingAccountData, GettingUserData,
           InitializingUserData, GettingCurrencyData, ReadyToProceed, ProceedingToNextScene);

// Signs in, asks for all that the menu needs at once, checks the version, and moves on to the tutorial or the menu.
// Nothing is retried by itself: after an error the game stays on this screen, and the player may run it all again.
class StartupSceneManager : public Component {
 public:
  static constexpr const char* TitleDataKey_MinAppVersion = "MinAppVersion";
  static constexpr const char* TitleDataKey_TrophyRoadReward = "TrohpyRoadReward";

  static void Describe(Type<StartupSceneManager>& type);

  StartupState State() const { return state; }
  void OnClickUpdateApp();
  // Runs the sequence again from the start, as a new visit of the scene does.
  void OnClickRetry();

  Event<StartupState> StartupStateUpdatedEvent;
  // With the reason, for the player, and whether running the sequence again may get further.
  Event<const std::string&, bool> StartupStoppedEvent;

  Ref<BackendModule::BackendLoginManager> backendLoginManager;
  Ref<PlayerProfileDataSO> playerProfileDataSO;
  Ref<PlayerCurrencyDataSO> currencyDataSO;
  Ref<AppVersionChecker> appVersionChecker;
  Ref<GameObject> appUpdateNoticePanel;
  Ref<Text> minAppVersionNoticeText;
  std::string storeWebPrefix;  // followed by the application id
  std::string applicationId;

 private:
  void OnStart() override;
  Routine LoginRoutine();
  void SetState(StartupState value);

  void OnLoginSuccess(const BackendModule::LoginResult& result);
  void OnLoginError(const ServiceError& error);
  void RetriveTitleData();
  void OnTitleDataRetrivedSuccess(const wire::TitleData& result);
  void OnTitleDataRetrivedFailed(const ServiceError& error);
  void ValidateAppVersion(const std::string& minVersion);
  void OnAppVersionValidated() { Complete(isAppVersionValidated); }
  void OnProfileRetrived() { Complete(isAccountDataLoaded); }
  void OnCurrencyDataRetrived() { Complete(isCurrencyDataLoaded); }
  void OnUserDataLoaded();
  void OnUserDataInitError();
  void OnError(const std::string& message, const std::string& forPlayer, bool canRetry = true);

  // Sets the flag, and runs the check.
  void Complete(bool& step);
  void CheckLoadingProgressAndProceed();
  void Proceed();

  StartupState state = StartupState::None;
  bool isLoggedIn = false;
  bool isTitleDataLoaded = false;
  bool isAppVersionValidated = false;
  bool isAccountDataLoaded = false;
  bool isUserDataLoaded = false;
  bool isUserDataInited = false;
  bool isCurrencyDataLoaded = false;
};

// Shows the sequence as a status line and a bar.
class StartupSceneUIManager : public Component {
 public:
  static void Describe(Type<StartupSceneUIManager>& type);

  Ref<StartupSceneManager> startupSceneManager;
  Ref<Text> stateText;
  Ref<Image> loadingBarFill;
  Ref<Text> loadingProgressPercentText;
  Color stoppedColor;  // of the status line once it tells why the sequence stopped
  Ref<GameObject> loadingBar;
  Ref<GameObject> retryButton;  // takes the bar's place once the sequence has stopped
  float loadingProgress = 0;

 private:
  void OnCreate() override;
  void OnStartupStateUpdated(StartupState state);
  void OnStartupStopped(const std::string& reason, bool canRetry);
};

}  // namespace Startup
}  // namespace tovake
