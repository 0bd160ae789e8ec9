/*
 * Declares the base of views as public requests around a chain of overridable steps. Show and
 * Close lead into ShowingView and ClosingView, which call the hooks for start, transition, lock
 * and end. A subclass changes a step by overriding its hook, and calls the base version wherever
 * that raises an event or keeps a timer. `viewState` is what requests are judged by, while the
 * lock separately controls input.
 */
#pragma once

#include <functional>
#include <vector>

#include "framework/ui/view_state.h"
#include "platform/data/wiring.h"
#include "platform/scene/game_object.h"

namespace tovake {

class AudioClip;
class Canvas;
class CanvasGroup;
class ViewTransition;

// Shows and closes a view through transitions, and is locked while they run.
class ViewController : public Component {
 public:
  static void Describe(Type<ViewController>& type);

  virtual void Initialize();
  virtual void Show();
  virtual void Close();
  virtual bool CanShowView() const;
  virtual bool CanCloseView() const;
  // From any state, without transitions or start events.
  void ShowImmediately();
  void CloseImmediately();

  // Halts the routine and its transitions and unlocks the view, but leaves `viewState` untouched.
  // The caller must move the state on, as Show, Close and CloseImmediately do.
  void StopShowingView() { Stop(showingViewCoroutine); }
  void StopClosingView() { Stop(closingViewCoroutine); }
  Routine WaitForReady() const;
  Routine WaitForClosed() const;

  bool IsLocked() const { return isLocked; }
  void SetLocked(bool value);

  Event<> ViewStartShowingEvent;
  // Raised by ShowImmediately too, but not for a view that is ready from creation.
  Event<> ViewReadyEvent;
  Event<> ViewStartClosingEvent;
  Event<> ViewClosedEvent;

  Ref<Transform> view;
  bool hasTransitionIn = true;
  bool hasTransitionOut = true;
  bool isViewReadyInitially = false;
  bool needToActivateDeactivateView = true;
  // Lets Close interrupt a showing and Show interrupt a closing. When false, such requests are
  // dropped, not queued.
  bool interruptibleViewTransition = false;
  std::vector<Ref<ViewTransition>> viewTransitions;  // those on this object are added
  bool autoClose = false;
  // Seconds counted from the moment the view becomes ready, not from the call to Show.
  float autoCloseDelay = 1;
  bool autoCloseDelayInRealtime = false;
  ViewState viewState = ViewState::Closed;

 protected:
  void OnCreate() override;
  virtual void ActivateView();
  virtual void DeactivateView();
  virtual Routine ShowingView();
  // Asked once per frame after the transition in, until it returns true. Until then the view is
  // not Ready and the ready event waits.
  virtual bool CanSetReadyOnTransitionCompleted() { return true; }
  virtual Routine ClosingView();
  virtual Routine TransitioningViewReady();
  virtual Routine TransitioningViewClosed();
  virtual void OnViewLockStateChanged() {}
  virtual void OnViewStartShowing() { ViewStartShowingEvent.Raise(); }
  // An override has to call this version, or the ready event is not raised and auto-close does not
  // start.
  virtual void OnViewReady();
  virtual void OnViewStartClosing() { ViewStartClosingEvent.Raise(); }
  virtual void OnViewClosed() { ViewClosedEvent.Raise(); }
  virtual void OnViewTransitionInCompleted() {}
  virtual void OnViewTransitionOutCompleted() {}
  void StopViewTransitions();

 private:
  void EnsureInitialized();
  void Stop(const RoutineHandle& routine);
  Routine WaitForTransitions() const;
  Routine AutoClose();

  bool isLocked = false;
  bool isInitialized = false;
  RoutineHandle showingViewCoroutine;
  RoutineHandle closingViewCoroutine;
  RoutineHandle autoCloseCoroutine;
};

// A screen of the user interface: it adds sounds, draw order, a back request, and takes no input while locked.
class UIViewController : public ViewController {
 public:
  static void Describe(Type<UIViewController>& type);

  void Show() override;
  void Close() override;

  bool IsInteractable() const;
  void SetInteractable(bool value);
  // -1 without a canvas.
  int GetAttachedCanvasSortOrder() const;
  void SetAttachedCanvasSortOrder(int order);

  // For a back control. The validator may refuse it.
  void OnRequestNavigateBack();
  void InvokeRequestNavigateBackEvent() { RequestNavigateBackEvent.Raise(); }

  Event<> RequestNavigateBackEvent;
  Ref<CanvasGroup> viewCanvasGroup;
  bool setAsLastSiblingOnActivated = false;
  Ref<AudioClip> viewShowedSound;
  Ref<AudioClip> viewClosedSound;
  Ref<Canvas> attachedCanvas;
  // When empty, every back request passes. InvokeRequestNavigateBackEvent does not ask it.
  std::function<bool()> requestNavigateBackValidator;

 protected:
  void ActivateView() override;
  // Overwrites what a caller set through SetInteractable: a view made non-interactable before a
  // showing with a transition is interactable again once the lock is released.
  void OnViewLockStateChanged() override { SetInteractable(!IsLocked()); }
};

// Passes a view's four events on to event lists.
class ViewControllerLifeCycleEvents : public Component {
 public:
  static void Describe(Type<ViewControllerLifeCycleEvents>& type);

  Ref<ViewController> viewController;
  EventList<> viewStartShowingEvent;
  EventList<> viewReadyEvent;
  EventList<> viewStartClosingEvent;
  EventList<> viewClosedEvent;

 private:
  void OnCreate() override;
};

}  // namespace tovake
