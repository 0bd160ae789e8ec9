#pragma once

#include <vector>

#include "framework/ui/view_state.h"
#include "platform/animation/tween.h"
#include "platform/data/asset.h"

namespace tovake {

class CanvasGroup;

// A panel's entrance or exit, shared by many panels.
class UITweenSettingsSO : public Asset {
 public:
  struct TweenEntryInfo {
    NAMED_MEMBER_ENUM(TweenType, None, Fade, Scale, LocalMove);

    static void Describe(Type<TweenEntryInfo>& type);

    bool enable = true;
    TweenType tweenType = TweenType::None;
    float duration = 0;
    float startDelay = 0;
    bool useStartValue = false;
    Vec3 startValue;  // a fade reads only x
    Vec3 endValue;
    Ease ease = Ease::OutQuad;
    bool useCurve = false;
    Curve curve;
  };

  static void Describe(Type<UITweenSettingsSO>& type);

  // Throws if an entry fades and there is no group.
  void StartTween(Transform& target, Ref<CanvasGroup> canvasGroup) const;

  bool enable = true;
  float totalDuration = 0;  // after which the panel counts as shown or closed, whatever its tweens do
  std::vector<TweenEntryInfo> entries;
};

// The base of every panel: it switches `mainPanel` on and off, with an entrance and an exit timed in real seconds.
class UIController : public Component {
 public:
  static void Describe(Type<UIController>& type);

  // Ignored unless the panel is closed.
  void Show();
  // Ignored unless the panel is shown or showing.
  void Close();
  void SetDisplay(bool set) { set ? Show() : Close(); }
  void DelayShow(float delay);
  void DelayClose(float delay);

  void OnShowCompleted();
  void OnCloseCompleted();

  Event<> ViewStartShowingEvent;
  Event<> ViewReadyEvent;
  Event<> ViewStartClosingEvent;
  Event<> ViewClosedEvent;
  Ref<GameObject> mainPanel;
  Ref<CanvasGroup> canvasGroup;
  bool isViewReadyInitially = false;
  Ref<UITweenSettingsSO> tweenInSettings;
  Ref<UITweenSettingsSO> tweenOutSettings;
  ViewState viewState = ViewState::Closed;

 protected:
  void OnCreate() override;
  // Once, before the first show. An override calls this first.
  virtual void Initialize() { isInitialized = true; }
  virtual void OnPreShow() {}
  virtual void OnPostClosed() {}

  bool CanShow() const { return viewState == ViewState::Closed; }
  bool CanClose() const { return viewState == ViewState::Ready || viewState == ViewState::TransitioningReady; }
  void StartTweenIn() { StartTransition(tweenInSettings, &UIController::OnShowCompleted); }
  void StartTweenOut() { StartTransition(tweenOutSettings, &UIController::OnCloseCompleted); }

  bool isInitialized = false;

 private:
  // Completes within the call when there are no usable settings.
  void StartTransition(const UITweenSettingsSO* settings, void (UIController::*complete)());

  Tween pendingCompletion;
};

}  // namespace tovake
