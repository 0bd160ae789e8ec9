// The small pieces of the menu: toasts, settings, the shop and a loading overlay.
#pragma once

#include <string>
#include <vector>

#include "framework/core/settings/game_settings.h"
#include "framework/ui/ui_controller.h"
#include "platform/math/color.h"

namespace tovake {

class AudioSourceController;
class Image;
class PrefabSpawner;
class Text;

// Whether a toast brings news, good or bad; each has its own colour, so that a failure never reads as a success.
enum class PromptTone { News, Success, Failure };

// A toast: it fades in, stays for two seconds and fades out.
class PromptMessage : public Component {
 public:
  static void Describe(Type<PromptMessage>& type);
  void Display(const std::string& content, PromptTone tone = PromptTone::News);

  Ref<Text> messageText;
  Ref<CanvasGroup> canvasGroup;
  Ref<Image> toneImage;             // takes the tone's colour
  std::vector<Color> colorsByTone;  // in the order of PromptTone

 private:
  void OnDisable() override;
};

class PromptMessageController : public Component {
 public:
  static void Describe(Type<PromptMessageController>& type);
  void ShowMessage(const std::string& content) { ShowMessageOfTone(content, PromptTone::News); }
  void ShowMessageOfTone(const std::string& content, PromptTone tone);

  Ref<PrefabSpawner> messageTextSpawner;
};

// The switch of one setting.
class SettingOptionEntry : public Component {
 public:
  static void Describe(Type<SettingOptionEntry>& type);

  void OnClickToggleValue();
  std::string PlayerPrefKey() const { return SettingsManager::GetPlayerPrefKey(type); }

  GameSettingType type = GameSettingType::None;
  Ref<Transform> slidingBar;
  Ref<Transform> slidingBarOnPoint;
  Ref<Transform> slidingBarOffPoint;
  float slidingBarMoveTime = 0.15f;
  Ease slidingBarEase = Ease::OutQuad;
  Ref<AudioSourceController> onSound;
  Ref<AudioSourceController> offSound;

 private:
  void OnStart() override;
  void ShowValue();

  bool toggleValue = true;
};

class SettingsUIController : public UIController {};

// Shows the player's currency, and sells nothing.
class ShopUIController : public UIController {
 public:
  static void Describe(Type<ShopUIController>& type);

  Ref<UIController> currencyUI;

 private:
  void OnPreShow() override { currencyUI->Show(); }
};

// A loading overlay with a message, one to a scene.
class LoadingCanvas : public Component {
 public:
  static void Describe(Type<LoadingCanvas>& type);

  void Show(const std::string& msg);
  void Close() { loadingUI->Close(); }

  static inline AppLocal<Ref<LoadingCanvas>> instance;
  Ref<UIController> loadingUI;
  Ref<Text> loadingMessageText;

 private:
  void OnCreate() override;
};

class GameConfiguration : public Asset {
 public:
  static constexpr const char* ResourcePath = "GameConfiguration";
  static GameConfiguration* instance() { return Resources::Load<GameConfiguration>(ResourcePath); }
};

}  // namespace tovake
