/*
 * Runs the startup as a set of requests that are under way together, with one flag for each
 * answer. A successful login sends them all; every answer that counts goes through Complete, which
 * sets its flag and runs the check. The check walks the flags in a fixed order, shows the first
 * one missing as the current state, and changes the scene once no required flag is left. Errors
 * take another path, through OnError to an event. The UI class only listens to the manager's two
 * events and never drives the sequence.
 */
#include "menus/startup/startup_scene.h"

#include "backend/account/user_data_manager.h"
#include "backend/play/matchmaking_player_data.h"
#include "framework/core/scenes/scene_flow.h"
#include "match/tutorial.h"
#include "menus/heroes/remembered_hero.h"
#include "menus/startup/app_version.h"
#include "platform/animation/tween.h"
#include "platform/data/describe.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"
#include "platform/text/format.h"
#include "platform/ui/text.h"

namespace tovake::Startup {
namespace {

using namespace BackendModule;

constexpr int kFramesBeforeLogin = 3;

// By StartupState.
constexpr const char* kStatusTexts[] = {
    "Loading...",
    "Logging in...",
    "Loading title data...",
    "Validating app version...",
    "Loading account data...",
    "Loading user data...",
    "Initializing user data...",
    "Loading currency data...",
    "Initializing completed.",
    "Loading scene...",
};

}  // namespace

void StartupSceneManager::Describe(Type<StartupSceneManager>& type) {
  type.Extends<Component>().FIELD(backendLoginManager).FIELD(playerProfileDataSO).FIELD(currencyDataSO);
  type.FIELD(appVersionChecker).FIELD(appUpdateNoticePanel).FIELD(minAppVersionNoticeText);
  type.FIELD(storeWebPrefix).FIELD(applicationId).METHOD(OnClickUpdateApp).METHOD(OnClickRetry);
}
REGISTER_TYPE(StartupSceneManager);

void StartupSceneManager::OnStart() {
  backendLoginManager->LoginSuccessEvent.Subscribe(this, &StartupSceneManager::OnLoginSuccess);
  backendLoginManager->LoginErrorEvent.Subscribe(this, &StartupSceneManager::OnLoginError);
  SetState(StartupState::LoggingIn);
  // Subscribed before the login begins, because OnLoginSuccess refreshes both holders and their
  // answers must find a listener.
  playerProfileDataSO->holder.DataReceivedEvent.Subscribe(this, &StartupSceneManager::OnProfileRetrived);
  currencyDataSO->holder.DataReceivedEvent.Subscribe(this, &StartupSceneManager::OnCurrencyDataRetrived);
  StartRoutine(LoginRoutine());
}

Routine StartupSceneManager::LoginRoutine() {
  for (int frame = 0; frame < kFramesBeforeLogin; ++frame) co_await NextFrame();
  backendLoginManager->LoginWithId();
}

void StartupSceneManager::SetState(StartupState value) {
  state = value;
  StartupStateUpdatedEvent.Raise(state);
}

void StartupSceneManager::OnLoginSuccess(const LoginResult& result) {
  LogInfo("Login success. Player id: {}", result.playerId);
  // Set before any request goes out. The check returns at once while this is false, so an answer
  // that came back immediately would set its flag but move nothing on.
  isLoggedIn = *BackendAccountManager::IsLoggedIn = true;
  RetriveTitleData();
  LogInfo("result.CustomData: {}", result.customData ? "BackendLoginData" : "");
  // Without custom data, the player id is saved in place of the custom id.
  LocalBackendPlayer().SaveLoginData(result.customData ? result.customData->CustomId : result.playerId,
                                     result.sessionTicket, result.playerId, result.entity);
  BackendUserDataManager::LoadUserData(
      {this, [this](const wire::PlayerData&) { OnUserDataLoaded(); },
       [this](const ServiceError& error) { OnError("User data load failed.\n" + error.Report(), error.message); }});
  playerProfileDataSO->holder.RefreshData();
  currencyDataSO->holder.RefreshData();
}

void StartupSceneManager::OnLoginError(const ServiceError& error) {
  OnError("Login failed. \n" + error.Report(), "Login failed. " + error.message);
}

void StartupSceneManager::RetriveTitleData() {
  BackendAccountManager::LoadTitleData({TitleDataKey_MinAppVersion, TitleDataKey_TrophyRoadReward},
                                       {this, std::bind_front(&StartupSceneManager::OnTitleDataRetrivedSuccess, this),
                                        std::bind_front(&StartupSceneManager::OnTitleDataRetrivedFailed, this)});
}

void StartupSceneManager::OnTitleDataRetrivedSuccess(const wire::TitleData& result) {
  // Completed before the version is looked at, so that the status moves on to the version step. If
  // the minimum is missing, the version flag stays unset and still holds the sequence back.
  Complete(isTitleDataLoaded);
  if (const auto minVersion = wire::FindValue(result.data, TitleDataKey_MinAppVersion)) {
    ValidateAppVersion(*minVersion);
  } else {
    OnError("The title data has no MinAppVersion.", "The server is not set up yet.");
  }
}

void StartupSceneManager::OnTitleDataRetrivedFailed(const ServiceError& error) {
  OnError("Title data retrived failed.\n" + error.Report(), error.message);
}

void StartupSceneManager::ValidateAppVersion(const std::string& minVersion) {
  // A version that is too old leaves its flag unset, so the other answers may still arrive but
  // cannot lead to the next scene. The error goes out with canRetry false, since the same build
  // would meet the same minimum again.
  if (appVersionChecker->IsVersionValid(minVersion)) return OnAppVersionValidated();
  minAppVersionNoticeText->text = "v" + minVersion;
  appUpdateNoticePanel->SetActive(true);
  const std::string message = "App version is not valid. Please update the app.";
  OnError(message, message, false);
}

void StartupSceneManager::OnUserDataLoaded() {
  isUserDataInited = BackendUserDataManager::IsUserDataInitialized();
  if (!isUserDataInited) {
    // Only a new player's data needs this request. Its callbacks set the flag without running the
    // check, because the check does not wait for it.
    BackendUserDataManager::InitializeUserData({this, [this](const wire::Empty&) { isUserDataInited = true; },
                                                [this](const ServiceError&) { OnUserDataInitError(); }});
  }
  Complete(isUserDataLoaded);
}

void StartupSceneManager::OnUserDataInitError() {
  LogInfo("User data init error.");
  // A failure counts as finished too. The flag only decides whether the initializing status is
  // shown, so the player still gets into the game.
  isUserDataInited = true;
}

// Changes no flag and no state. What stops the sequence is that each caller leaves a required flag
// unset, and a new caller must keep to that.
void StartupSceneManager::OnError(const std::string& message, const std::string& forPlayer, bool canRetry) {
  LogInfo("Startup error. Message: {}", message);
  StartupStoppedEvent.Raise(forPlayer, canRetry);
}

void StartupSceneManager::OnClickRetry() { GameSceneManager::GoToScene(SceneIndexer::Startup); }

void StartupSceneManager::Complete(bool& step) {
  step = true;
  CheckLoadingProgressAndProceed();
}

void StartupSceneManager::CheckLoadingProgressAndProceed() {
  using enum StartupState;
  // The state test stops an answer that comes during the scene change from starting a second one.
  // Proceed sets that state before it does anything else.
  if (!isLoggedIn || state == ProceedingToNextScene) return;
  // Answers may come in any order, and the steps already done are passed over. If currency arrives
  // before the account data, the status stays on the account; once the profile and user data are
  // in, it does not stop at currency.
  if (!isTitleDataLoaded) return SetState(GettingTitleData);
  if (!isAppVersionValidated) return SetState(ValivatingAppVersion);
  if (!isAccountDataLoaded) return SetState(GettingAccountData);
  if (!isUserDataLoaded) return SetState(GettingUserData);
  if (!isUserDataInited) SetState(InitializingUserData);  // shown, but not waited for
  if (!isCurrencyDataLoaded) return SetState(GettingCurrencyData);
  SetState(ReadyToProceed);
  Proceed();
}

void StartupSceneManager::Proceed() {
  SetState(StartupState::ProceedingToNextScene);
  RememberedHero::Restore();
  // Any positive number counts as a finished tutorial.
  const bool isTutorialDone = App().Get<Preferences>().GetInt(TutorialManager::kFinishedKey) > 0;
  GameSceneManager::GoToScene(isTutorialDone ? SceneIndexer::MainMenu : SceneIndexer::Tutorial);
}

// A desktop has no store application, so the web page it is.
void StartupSceneManager::OnClickUpdateApp() { App().Get<Device>().OpenUrl(storeWebPrefix + applicationId); }

void StartupSceneUIManager::Describe(Type<StartupSceneUIManager>& type) {
  type.Extends<Component>().FIELD(startupSceneManager).FIELD(stateText).FIELD(loadingBarFill);
  type.FIELD(loadingProgressPercentText).FIELD(stoppedColor).FIELD(loadingBar).FIELD(retryButton);
}
REGISTER_TYPE(StartupSceneUIManager);

// Subscribes in OnCreate because the manager raises its first state in OnStart, and that one
// should be shown as well.
void StartupSceneUIManager::OnCreate() {
  startupSceneManager->StartupStateUpdatedEvent.Subscribe(this, &StartupSceneUIManager::OnStartupStateUpdated);
  startupSceneManager->StartupStoppedEvent.Subscribe(this, &StartupSceneUIManager::OnStartupStopped);
}

void StartupSceneUIManager::OnStartupStateUpdated(StartupState state) {
  const auto step = static_cast<size_t>(state);
  // The state's number is the index of its text, so a new state needs a text at the same place in
  // the table. A number beyond the table falls back to the first text.
  stateText->text = kStatusTexts[step < std::size(kStatusTexts) ? step : 0];
  const float share = static_cast<float>(step) / std::size(kStatusTexts);
  // The bar covers only its upper half, with some chance mixed in. LoggingIn is step 1 of 10, a
  // share of 0.1, and lands between 0.5 and 0.6; ProceedingToNextScene, step 9, lands between 0.9
  // and 1. One state adds 0.05 and chance up to 0.05 either way, so the bar may also slip back a
  // little.
  loadingProgress = Clamp01((App().random.Range(-0.1f, 0.1f) + share) * 0.5f + 0.5f);
  // States can follow each other within the second that a fill takes, and two tweens would then
  // both write the same amount.
  KillTweens(*loadingBarFill);
  TweenField(*loadingBarFill, &Image::fillAmount, loadingProgress, 1);
  // The text jumps to the target at once, while the bar takes a second to get there.
  loadingProgressPercentText->text = ToText(loadingProgress, "P0");
}

void StartupSceneUIManager::OnStartupStopped(const std::string& reason, bool canRetry) {
  // The answers that are still to come must not write over it.
  startupSceneManager->StartupStateUpdatedEvent.Unsubscribe(this);
  stateText->text = reason;
  stateText->color = stoppedColor;
  // Just one of the two is visible: when a retry cannot help, the bar stays and the button is
  // hidden.
  loadingBar->SetActive(!canRetry);
  retryButton->SetActive(canRetry);
}

}  // namespace tovake::Startup
