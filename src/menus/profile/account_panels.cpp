/*
 * Turns clicks on the account panels into requests. Name and avatar go through the profile holder,
 * and their panels close at once without waiting for an answer. E-mail binding and login go to the
 * account manager with a pair of callbacks, under a loading state that is set before the request.
 * A failure clears that state and shows the error, while a successful login moves on to the
 * start-up scene.
 */
#include "menus/profile/account_panels.h"

#include "backend/account/account_manager.h"
#include "backend/account/login_manager.h"
#include "backend/holders/icon_libraries.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "framework/core/scenes/scene_flow.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"

namespace tovake {
namespace MainMenu {

void PlayerNameEditUIController::Describe(Type<PlayerNameEditUIController>& type) {
  type.Extends<MenuUIController>().FIELD(playerNameInput).FIELD(playerProfileDataSO).METHOD(OnClickConfirm);
}
REGISTER_TYPE(PlayerNameEditUIController);

void PlayerNameEditUIController::OnClickConfirm() {
  LogInfo("Try to set new player name: {}", playerNameInput->GetText());
  playerProfileDataSO->RequestSettingPlayerName(playerNameInput->GetText());
  Close();
}

void AvatarSelectionButton::Describe(Type<AvatarSelectionButton>& type) {
  type.Extends<Component>().FIELD(avatar).METHOD(OnClickSetAvatar);
}
REGISTER_TYPE(AvatarSelectionButton);

void AvatarSelectionButton::Initialize(int avatarIndex, Sprite* sprite, AvatarEditUIController& owner) {
  index = avatarIndex;
  avatarEditUIController = owner;
  avatar->sprite = sprite;
  // Starts transparent, so that Display has something to fade in from.
  avatar->color.a = 0;
}

void AvatarSelectionButton::Display(float delay) { TweenAlpha(*avatar, &Image::color, 1, 0.25f).SetDelay(delay); }

void AvatarSelectionButton::OnDisable() {
  // A fade still waiting or running must end before the reset, or it would go on raising the
  // alpha. The next opening then starts from 0 again.
  KillTweens(*avatar);
  avatar->color.a = 0;
}

void AvatarSelectionButton::OnClickSetAvatar() {
  // The index is -1 until Initialize has run, and there is no owner to call before then either.
  if (index >= 0) avatarEditUIController->SetAvatar(index);
}

void AvatarEditUIController::Describe(Type<AvatarEditUIController>& type) {
  type.Extends<MenuUIController>().FIELD(avatarLibrary).FIELD(playerProfileDataSO).FIELD(entrySpawner);
}
REGISTER_TYPE(AvatarEditUIController);

void AvatarEditUIController::Initialize() {
  MenuUIController::Initialize();
  ViewReadyEvent.Subscribe(this, &AvatarEditUIController::OnViewReady);
  for (Sprite* sprite : avatarLibrary->GetAllAvatars()) {
    entries.push_back(Ref(entrySpawner->Spawn())->GetComponent<AvatarSelectionButton>());
    // The position in the library is the avatar's index: after the third push the size is 3, so
    // that button gets 2.
    entries.back()->Initialize(static_cast<int>(entries.size()) - 1, sprite, *this);
  }
}

void AvatarEditUIController::OnViewReady() {
  // Staggers the fades: the first starts at once, the fourth after 0.3 s, and that one is done at
  // 0.55 s.
  for (size_t i = 0; i < entries.size(); ++i) entries[i]->Display(0.1f * i);
}

void AvatarEditUIController::SetAvatar(int index) {
  playerProfileDataSO->RequestSettingAvatarIndex(index);
  Close();
}

}  // namespace MainMenu

namespace {

using namespace BackendModule;

// Start-up then runs again, and signs in with what was saved.
void OnLoginAccountSucceed(const std::string& email, const std::string& password) {
  SavedAccount::Save(email, password);
  GameSceneManager::GoToScene(SceneIndexer::Startup);
}

// Builds the failure callback for a request. The lambda keeps only the pointer, so step must
// outlive the request, as a string literal does.
auto ReportFailure(const char* step) {
  return [step](const ServiceError& error) {
    LogInfo("{} - {}", step, error.Report());
    MainMenu::Toast(error.Report(), PromptTone::Failure);
    MainMenu::SetLoading(false);
  };
}

}  // namespace

void AccountBindingUIController::Describe(Type<AccountBindingUIController>& type) {
  type.Extends<MainMenu::MenuUIController>().FIELD(usernameInput).FIELD(emailInput).FIELD(passwordInput);
  type.FIELD(bindButton).FIELD(loginButton).METHOD(OnClickDisplayBindAccount).METHOD(OnClickDisplayLogin);
  type.METHOD(OnClickBindAccount).METHOD(OnClickLoginAccount).METHOD(OnClickForgotSavedAccount);
}
REGISTER_TYPE(AccountBindingUIController);

// One panel serves both uses. Only binding asks for a username, and exactly one of the two buttons
// is active.
void AccountBindingUIController::Display(bool isBinding) {
  usernameInput->GetGameObject().SetActive(isBinding);
  bindButton->SetActive(isBinding);
  loginButton->SetActive(!isBinding);
  Show();
}

void AccountBindingUIController::OnClickBindAccount() {
  const auto onSucceed = [](const wire::Empty&) {
    LogInfo("OnAddUsernamePasswordSucceed.");
    MainMenu::Toast("Bind account succeed.", PromptTone::Success);
    MainMenu::SetLoading(false);
  };
  MainMenu::SetLoading(true);
  BackendAccountManager::AddUsernamePassword(usernameInput->GetText(), emailInput->GetText(), passwordInput->GetText(),
                                             {this, onSucceed, ReportFailure("OnAddUsernamePasswordFailed")});
}

void AccountBindingUIController::OnClickLoginAccount() {
  // Copied now, because the answer comes later and the fields may have been edited by then. What
  // gets saved is what was sent.
  const std::string email = emailInput->GetText();
  const std::string password = passwordInput->GetText();
  const auto onSucceed = [email, password](const LoginResult&) { OnLoginAccountSucceed(email, password); };
  MainMenu::SetLoading(true);
  BackendAccountManager::LoginWithEmail(email, password, {this, onSucceed, ReportFailure("OnLoginAccountFailed")});
}

void AccountBindingUIController::OnClickForgotSavedAccount() {
  // Deleted before start-up runs, which would otherwise sign in with the saved account again.
  SavedAccount::Delete();
  GameSceneManager::GoToScene(SceneIndexer::Startup);
}

}  // namespace tovake
