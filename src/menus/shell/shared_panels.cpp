/*
 * Fills in the small shared pieces of the menu, which mostly pass a request on to a framework
 * object. A toast goes from the controller, which spawns it, to Display, which writes the text and
 * starts its fades. A settings switch reads its value once at start; after that a click flips the
 * copy it holds, stores it, and then shows it. The loading overlay is reached through one shared
 * instance, which the first canvas created takes for itself.
 */
#include "menus/shell/shared_panels.h"

#include "framework/core/audio/audio_components.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/data/describe.h"
#include "platform/text/strings.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tovake {

REGISTER_TYPE(SettingsUIController);
REGISTER_TYPE(GameConfiguration);

void PromptMessage::Describe(Type<PromptMessage>& type) {
  type.Extends<Component>().FIELD(messageText).FIELD(canvasGroup).OPTIONAL(toneImage).OPTIONAL(colorsByTone);
}
REGISTER_TYPE(PromptMessage);

// Both fades are started here, and the second is held back by its delay. The two seconds therefore
// include the 0.2 seconds of fading in.
void PromptMessage::Display(const std::string& content, PromptTone tone) {
  constexpr float kFadeSeconds = 0.2f;
  constexpr float kStaySeconds = 2;
  messageText->text = content;
  const auto toneIndex = static_cast<size_t>(tone);
  // A tone with no entry in the list leaves the image as it is: with two colours, Failure, whose
  // index is 2, changes nothing.
  if (toneImage && toneIndex < colorsByTone.size()) toneImage->color = colorsByTone[toneIndex];
  TweenField(*canvasGroup, &CanvasGroup::alpha, 1, kFadeSeconds);
  TweenField(*canvasGroup, &CanvasGroup::alpha, 0, kFadeSeconds).SetDelay(kStaySeconds);
}

// A toast put away in the middle of a fade must not begin its next showing half visible.
void PromptMessage::OnDisable() { canvasGroup->alpha = 0; }

void PromptMessageController::Describe(Type<PromptMessageController>& type) {
  type.Extends<Component>().FIELD(messageTextSpawner).METHOD(ShowMessage);
}
REGISTER_TYPE(PromptMessageController);

void PromptMessageController::ShowMessageOfTone(const std::string& content, PromptTone tone) {
  // Spawn may return nothing, and then the message is dropped without a word.
  if (GameObject* toast = messageTextSpawner->Spawn())
    Ref(toast->GetComponent<PromptMessage>())->Display(content, tone);
}

void SettingOptionEntry::Describe(Type<SettingOptionEntry>& type) {
  type.Extends<Component>().FIELD(type).FIELD(slidingBar).FIELD(slidingBarOnPoint).FIELD(slidingBarOffPoint);
  type.FIELD(slidingBarMoveTime).FIELD(slidingBarEase).FIELD(onSound).FIELD(offSound).METHOD(OnClickToggleValue);
}
REGISTER_TYPE(SettingOptionEntry);

// Not in OnCreate: its sounds and markers, which are children, are not ready then.
void SettingOptionEntry::OnStart() {
  toggleValue = SettingsManager::GetSettingValue(type);
  ShowValue();
}

void SettingOptionEntry::OnClickToggleValue() {
  toggleValue = !toggleValue;
  SettingsManager::UpdateSettingValue(type, toggleValue);
  ShowValue();
}

// The knob moves in its parent's space, since the panel may still be popping in.
void SettingOptionEntry::ShowValue() {
  (toggleValue ? onSound : offSound)->Play();
  const Vec3 marker = (toggleValue ? slidingBarOnPoint : slidingBarOffPoint)->Position();
  TweenLocalMove(*slidingBar, slidingBar->Parent()->InverseTransformPoint(marker), slidingBarMoveTime)
      .SetEase(slidingBarEase);
}

void ShopUIController::Describe(Type<ShopUIController>& type) { type.Extends<UIController>().FIELD(currencyUI); }
REGISTER_TYPE(ShopUIController);

void LoadingCanvas::Describe(Type<LoadingCanvas>& type) {
  type.Extends<Component>().FIELD(loadingUI).FIELD(loadingMessageText).METHOD(Show).METHOD(Close);
}
REGISTER_TYPE(LoadingCanvas);

void LoadingCanvas::OnCreate() {
  // The first canvas keeps the place. A later one destroys its whole game object and leaves the
  // shared instance untouched.
  if (*instance) return Destroy(GetGameObject());
  *instance = this;
}

void LoadingCanvas::Show(const std::string& msg) {
  // A message of nothing but blanks becomes "Loading". Any other is shown as given, with its outer
  // blanks.
  loadingMessageText->text = Trim(msg).empty() ? "Loading" : msg;
  loadingUI->Show();
}

}  // namespace tovake
