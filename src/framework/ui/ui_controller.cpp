/*
 * Opens and closes a panel through four states and plays tweens on the way. Show and Close test
 * the state, set the transitioning one, raise their event and give StartTransition the method that
 * finishes the job. That method runs at once without usable settings, and otherwise when a timer
 * ends. The tweens from the settings run beside the timer and don't decide when the panel is done.
 */
#include "framework/ui/ui_controller.h"

#include "platform/data/describe.h"
#include "platform/ui/canvas.h"

namespace tovake {
namespace {

using Entry = UITweenSettingsSO::TweenEntryInfo;

// A start value is written at once, so the panel already has it during a start delay.
Tween StartEntry(const Entry& entry, Transform& target, Ref<CanvasGroup> canvasGroup) {
  switch (entry.tweenType) {
    case Entry::TweenType::Fade:
      if (entry.useStartValue) canvasGroup->alpha = entry.startValue.x;
      return TweenField(*canvasGroup, &CanvasGroup::alpha, entry.endValue.x, entry.duration);
    case Entry::TweenType::Scale:
      if (entry.useStartValue) target.SetLocalScale(entry.startValue);
      return TweenScale(target, entry.endValue, entry.duration);
    case Entry::TweenType::LocalMove:
      if (entry.useStartValue) target.SetLocalPosition(entry.startValue);
      return TweenLocalMove(target, entry.endValue, entry.duration);
    default: return {};
  }
}

}  // namespace

void Entry::Describe(Type<Entry>& type) {
  type.FIELD(enable).FIELD(tweenType).FIELD(duration).FIELD(startDelay).FIELD(useStartValue).FIELD(startValue);
  type.FIELD(endValue).FIELD(ease).FIELD(useCurve).FIELD(curve);
}

void UITweenSettingsSO::Describe(Type<UITweenSettingsSO>& type) {
  type.Extends<Asset>().FIELD(enable).FIELD(totalDuration).FIELD(entries);
}
REGISTER_TYPE(UITweenSettingsSO);

void UITweenSettingsSO::StartTween(Transform& target, Ref<CanvasGroup> canvasGroup) const {
  for (const Entry& entry : entries) {
    if (!entry.enable) continue;
    const Tween tween = StartEntry(entry, target, canvasGroup);
    if (entry.startDelay > 0) tween.SetDelay(entry.startDelay);
    entry.useCurve ? tween.SetEase(entry.curve) : tween.SetEase(entry.ease);
  }
}

void UIController::Describe(Type<UIController>& type) {
  type.Extends<Component>().FIELD(mainPanel).OPTIONAL(canvasGroup).FIELD(isViewReadyInitially);
  type.OPTIONAL(tweenInSettings).OPTIONAL(tweenOutSettings);
  type.METHOD(Show).METHOD(Close).METHOD(SetDisplay).METHOD(DelayShow).METHOD(DelayClose);
}
REGISTER_TYPE(UIController);

void UIController::OnCreate() {
  if (!isViewReadyInitially) return;
  // A panel that begins as ready raises no events here, and `mainPanel` is left as it is.
  viewState = ViewState::Ready;
  if (!isInitialized) Initialize();
}

void UIController::Show() {
  if (!CanShow()) return;
  if (!isInitialized) Initialize();
  // Set before the hook and the event, so that a Show called from either is ignored.
  viewState = ViewState::TransitioningReady;
  OnPreShow();
  ViewStartShowingEvent.Raise();
  mainPanel->SetActive(true);
  StartTweenIn();
}

void UIController::Close() {
  if (!CanClose()) return;
  // A panel may close while it is still showing; without this the old timer would mark it ready in
  // the middle of its exit.
  pendingCompletion.Kill();
  viewState = ViewState::TransitioningClosed;
  ViewStartClosingEvent.Raise();
  StartTweenOut();
}

// The state is tested when the delay ends, not now.
void UIController::DelayShow(float delay) {
  DelayedCall(this, delay, [this] { Show(); });
}

void UIController::DelayClose(float delay) {
  DelayedCall(this, delay, [this] { Close(); });
}

void UIController::StartTransition(const UITweenSettingsSO* settings, void (UIController::*complete)()) {
  if (!settings || !settings->enable) return (this->*complete)();
  CompleteTweens(GetTransform());
  pendingCompletion = DelayedCall(this, settings->totalDuration, [this, complete] { (this->*complete)(); });
  settings->StartTween(mainPanel->GetTransform(), canvasGroup);
}

void UIController::OnShowCompleted() {
  viewState = ViewState::Ready;
  ViewReadyEvent.Raise();
}

void UIController::OnCloseCompleted() {
  mainPanel->SetActive(false);
  // Already closed when the hook and the event run, so a listener may call Show again at once.
  viewState = ViewState::Closed;
  OnPostClosed();
  ViewClosedEvent.Raise();
}

}  // namespace tovake
