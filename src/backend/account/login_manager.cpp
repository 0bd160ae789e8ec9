/*
 * Chooses how to sign in at start-up and remembers an e-mail login between runs. LoginWithId picks
 * the saved account or an id, and every path ends in the same reply from MakeReply, which leads to
 * OnLoginSuccess or OnLoginError. Those raise the component's events for its listeners. A login
 * that the service refuses is forgotten on the way, so the next attempt does not repeat it.
 */
#include "backend/account/login_manager.h"

#include "platform/data/describe.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"

namespace tovake::BackendModule {
namespace {

constexpr const char* kHasSavedAccount = "HasSavedAccount";
constexpr const char* kSavedEmail = "SavedEmail";
constexpr const char* kSavedPassword = "SavedPassword";

}  // namespace

bool SavedAccount::Exists() { return App().Get<Preferences>().GetInt(kHasSavedAccount) >= 1; }

void SavedAccount::Save(const std::string& email, const std::string& password) {
  App().Get<Preferences>().SetInt(kHasSavedAccount, 1);
  App().Get<Preferences>().SetString(kSavedEmail, email);
  App().Get<Device>().WriteSecret(kSavedPassword, password);
}

// Exists looks only at the flag, so the flag must go together with the e-mail and password it
// vouches for.
void SavedAccount::Delete() {
  App().Get<Preferences>().DeleteKey(kHasSavedAccount);
  App().Get<Preferences>().DeleteKey(kSavedEmail);
  App().Get<Device>().DeleteSecret(kSavedPassword);
}

void BackendLoginManager::Describe(Type<BackendLoginManager>& type) {
  type.Extends<Component>().FIELD(loginWithRandomId).FIELD(loginWithSpecificId).FIELD(specificId).METHOD(LoginWithId);
}
REGISTER_TYPE(BackendLoginManager);

// A saved account takes precedence over both development switches. With both switches on, the
// specific id wins over the random one.
void BackendLoginManager::LoginWithId() {
  LogInfo("Login with id...");
  if (SavedAccount::Exists()) {
    // The password arrives through a callback, so the sign-in request is sent from there and not
    // before this method returns its choice.
    App().Get<Device>().ReadSecret(kSavedPassword, *this, [this](const std::string& password) {
      BackendAccountManager::LoginWithEmail(App().Get<Preferences>().GetString(kSavedEmail), password, MakeReply());
    });
  } else if (loginWithSpecificId) {
    Login(specificId);
  } else if (loginWithRandomId) {
    // The range holds about a thousand ids, so a run can meet an account that an earlier run
    // created.
    Login(std::to_string(App().random.Range(0, 1000)));
  } else {
    Login("");
  }
}

void BackendLoginManager::Login(const std::string& customId) {
  BackendAccountManager::LoginWithCustomId(customId.empty() ? App().Get<Device>().UniqueId() : customId, MakeReply());
}

Reply<LoginResult> BackendLoginManager::MakeReply() {
  return {this, std::bind_front(&BackendLoginManager::OnLoginSuccess, this),
          std::bind_front(&BackendLoginManager::OnLoginError, this)};
}

void BackendLoginManager::OnLoginSuccess(const LoginResult& result) {
  LogInfo("Successful login/create account!");
  LoginSuccessEvent.Raise(result);
}

void BackendLoginManager::OnLoginError(const ServiceError& error) {
  LogInfo("Error when login/creating account!");
  LogInfo("{}", error.Report());
  // A bad connection says nothing about the saved login.
  if (error.RefusedCredentials()) SavedAccount::Delete();
  // Raised after a refused login has been deleted, so a listener that calls LoginWithId again gets
  // one of the id paths instead of the same refusal.
  LoginErrorEvent.Raise(error);
}

}  // namespace tovake::BackendModule
