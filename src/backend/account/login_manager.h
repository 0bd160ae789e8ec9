#pragma once

#include "backend/account/account_manager.h"
#include "platform/scene/game_object.h"

namespace tovake::BackendModule {

// The e-mail login that this device remembers. Its password goes only to the protected store.
namespace SavedAccount {

bool Exists();
void Save(const std::string& email, const std::string& password);
void Delete();

}  // namespace SavedAccount

// Signs in at start-up: with the saved account if there is one, and otherwise as this device.
class BackendLoginManager : public Component {
 public:
  static void Describe(Type<BackendLoginManager>& type);

  void LoginWithId();
  // An empty id stands for the device's. A first sign-in creates the account.
  void Login(const std::string& customId);

  Event<const LoginResult&> LoginSuccessEvent;
  Event<const ServiceError&> LoginErrorEvent;

  // For development.
  bool loginWithRandomId = false;
  bool loginWithSpecificId = false;
  std::string specificId;

 private:
  Reply<LoginResult> MakeReply();
  void OnLoginSuccess(const LoginResult& result);
  void OnLoginError(const ServiceError& error);
};

}  // namespace tovake::BackendModule
