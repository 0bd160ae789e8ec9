// What changes the player's own account: name, avatar and e-mail login.
#pragma once

#include <vector>

#include "backend/holders/data_holders.h"
#include "menus/shell/menu_ui_controller.h"

namespace tovake {

class AvatarLibrary;
class Image;
class InputField;
class PrefabSpawner;
class Sprite;

namespace MainMenu {

class AvatarEditUIController;

class PlayerNameEditUIController : public MenuUIController {
 public:
  static void Describe(Type<PlayerNameEditUIController>& type);
  // The name goes out as typed: the service decides whether it will do.
  void OnClickConfirm();

  Ref<InputField> playerNameInput;
  Ref<PlayerProfileDataSO> playerProfileDataSO;
};

class AvatarSelectionButton : public Component {
 public:
  static void Describe(Type<AvatarSelectionButton>& type);

  void Initialize(int avatarIndex, Sprite* sprite, AvatarEditUIController& owner);
  // Fades the picture in.
  void Display(float delay);
  void OnClickSetAvatar();

  Ref<Image> avatar;

 private:
  void OnDisable() override;

  int index = -1;
  Ref<AvatarEditUIController> avatarEditUIController;
};

class AvatarEditUIController : public MenuUIController {
 public:
  static void Describe(Type<AvatarEditUIController>& type);
  void SetAvatar(int index);

  Ref<AvatarLibrary> avatarLibrary;
  Ref<PlayerProfileDataSO> playerProfileDataSO;
  Ref<PrefabSpawner> entrySpawner;

 private:
  void Initialize() override;
  void OnViewReady();

  std::vector<Ref<AvatarSelectionButton>> entries;
};

}  // namespace MainMenu

// Binds an e-mail login to this device's account, or signs in with one.
class AccountBindingUIController : public MainMenu::MenuUIController {
 public:
  static void Describe(Type<AccountBindingUIController>& type);

  void OnClickDisplayBindAccount() { Display(true); }
  void OnClickDisplayLogin() { Display(false); }
  void OnClickBindAccount();
  void OnClickLoginAccount();
  void OnClickForgotSavedAccount();

  Ref<InputField> usernameInput;
  Ref<InputField> emailInput;
  Ref<InputField> passwordInput;
  Ref<GameObject> bindButton;
  Ref<GameObject> loginButton;

 private:
  void Display(bool isBinding);
};

}  // namespace tovake
