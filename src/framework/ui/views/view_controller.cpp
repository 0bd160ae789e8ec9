/*
 * Moves a view between closed and ready, either through transitions or at once. Show and Close
 * test `viewState` and then start a coroutine, which raises the start event, locks the view, runs
 * the listed transitions side by side, unlocks it, sets the final state and raises the final
 * event. The immediate variants skip the coroutine and set the state themselves. Showing and
 * closing share `viewState`, the lock and the transitions, so one has to be stopped before the
 * other starts. The user interface view adds sounds and input blocking on top, and a small
 * component forwards the events.
 */
#include "framework/ui/views/view_controller.h"

#include "framework/core/audio/audio_manager.h"
#include "framework/core/helpers/routines.h"
#include "framework/ui/views/view_transitions.h"
#include "platform/audio/audio_clip.h"
#include "platform/data/describe.h"
#include "platform/ui/canvas.h"

namespace tovake {

void ViewController::Describe(Type<ViewController>& type) {
  type.Extends<Component>().OPTIONAL(view).FIELD(hasTransitionIn).FIELD(hasTransitionOut).FIELD(isViewReadyInitially);
  type.FIELD(needToActivateDeactivateView).FIELD(interruptibleViewTransition).FIELD(viewTransitions);
  type.FIELD(autoClose).FIELD(autoCloseDelay).FIELD(autoCloseDelayInRealtime);
  type.METHOD(Show).METHOD(Close).METHOD(ShowImmediately).METHOD(CloseImmediately);
}
REGISTER_TYPE(ViewController);

// A view that starts out ready gets its state and its transitions here, but OnViewReady is not
// called: no ready event is raised and no auto-close begins.
void ViewController::OnCreate() {
  if (!isViewReadyInitially) return;
  viewState = ViewState::Ready;
  EnsureInitialized();
}

void ViewController::EnsureInitialized() {
  if (!isInitialized) Initialize();
}

// Rebuilds the list with the transitions set in data first, then those found on this object,
// dropping nulls and repeats. With A, null, A listed and A, B on the object, the result is A, B,
// each initialized once. The flag is set first, so a nested EnsureInitialized does not start over.
void ViewController::Initialize() {
  isInitialized = true;
  std::vector<Ref<ViewTransition>> listed = std::exchange(viewTransitions, {});
  for (ViewTransition* own : GetComponents<ViewTransition>()) listed.push_back(own);
  for (const Ref<ViewTransition>& transition : listed) {
    if (!transition || std::count(viewTransitions.begin(), viewTransitions.end(), transition) > 0) continue;
    viewTransitions.push_back(transition);
    transition->Initialize(*this);
  }
}

bool ViewController::CanShowView() const {
  return viewState == ViewState::Closed || (viewState == ViewState::TransitioningClosed && interruptibleViewTransition);
}

bool ViewController::CanCloseView() const {
  return viewState == ViewState::Ready || (viewState == ViewState::TransitioningReady && interruptibleViewTransition);
}

void ViewController::Show() {
  if (!CanShowView()) return;
  GetGameObject().SetActive(true);
  EnsureInitialized();
  // The closing routine has to end first, or it would go on to write Closed over the state of the
  // new showing.
  if (viewState == ViewState::TransitioningClosed) StopClosingView();
  showingViewCoroutine = StartRoutine(ShowingView());
}

void ViewController::Close() {
  if (!CanCloseView()) return;
  // Ends a pending auto-close, so that a timer from this showing cannot close a later one.
  autoCloseCoroutine.Stop();
  GetGameObject().SetActive(true);
  EnsureInitialized();
  if (viewState == ViewState::TransitioningReady) StopShowingView();
  closingViewCoroutine = StartRoutine(ClosingView());
}

void ViewController::ShowImmediately() {
  EnsureInitialized();
  ActivateView();
  // Must precede OnViewReady, which starts the auto-close timer in this state alone.
  viewState = ViewState::Ready;
  OnViewReady();
}

void ViewController::CloseImmediately() {
  EnsureInitialized();
  // Both routines are stopped before the state changes. A showing routine left alive would later
  // turn Closed back into Ready.
  StopShowingView();
  StopClosingView();
  autoCloseCoroutine.Stop();
  viewState = ViewState::Closed;
  OnViewClosed();
  DeactivateView();
  // The transitions may have been cut off anywhere, so the next showing has to begin from their
  // reset pose.
  for (const auto& transition : viewTransitions) transition->SetResetTransitionBeforeReady(true);
}

void ViewController::ActivateView() {
  if (needToActivateDeactivateView && view) view->GetGameObject().SetActive(true);
}

void ViewController::DeactivateView() {
  if (needToActivateDeactivateView && view) view->GetGameObject().SetActive(false);
}

// Without a transition in, the view is neither locked nor put into TransitioningReady. It goes to
// Ready as soon as CanSetReadyOnTransitionCompleted agrees.
Routine ViewController::ShowingView() {
  OnViewStartShowing();
  ActivateView();
  if (hasTransitionIn) {
    viewState = ViewState::TransitioningReady;
    SetLocked(true);
    co_await TransitioningViewReady();
    OnViewTransitionInCompleted();
    // Unlocked before that check is polled, so an override that returns false for some frames
    // delays Ready but not input.
    SetLocked(false);
  }
  while (!CanSetReadyOnTransitionCompleted()) co_await NextFrame();
  viewState = ViewState::Ready;
  OnViewReady();
}

Routine ViewController::ClosingView() {
  OnViewStartClosing();
  if (hasTransitionOut) {
    viewState = ViewState::TransitioningClosed;
    SetLocked(true);
    co_await TransitioningViewClosed();
    OnViewTransitionOutCompleted();
    SetLocked(false);
  }
  // Set before the event, so that a listener that calls Show finds a view that can be shown.
  viewState = ViewState::Closed;
  OnViewClosed();
  // A listener may have shown the view again.
  if (viewState == ViewState::Closed) DeactivateView();
}

Routine ViewController::TransitioningViewReady() {
  for (const auto& transition : viewTransitions) {
    // With no transition out, closing leaves the transitions in their ready pose. Without this
    // reset the next showing would start where it should end.
    if (!hasTransitionOut) transition->SetResetTransitionBeforeReady(true);
    transition->StartTransitionViewReady();
  }
  co_await WaitForTransitions();
}

Routine ViewController::TransitioningViewClosed() {
  for (const auto& transition : viewTransitions) transition->StartTransitionViewClosed();
  co_await WaitForTransitions();
}

// Lasts one frame longer than the transitions.
Routine ViewController::WaitForTransitions() const {
  const auto isRunning = [](const Ref<ViewTransition>& transition) { return transition->IsTransitioning(); };
  while (std::any_of(viewTransitions.begin(), viewTransitions.end(), isRunning)) co_await NextFrame();
  // Also reached with an empty list, so a view without transitions still spends one frame in its
  // transitioning state.
  co_await NextFrame();
}

void ViewController::OnViewReady() {
  ViewReadyEvent.Raise();
  // Stopping the earlier timer keeps at most one running: a second ShowImmediately restarts the
  // delay.
  autoCloseCoroutine.Stop();
  // The state is tested again because a listener of the event just raised may have closed the
  // view, for example with CloseImmediately.
  if (autoClose && viewState == ViewState::Ready) autoCloseCoroutine = StartRoutine(AutoClose());
}

Routine ViewController::AutoClose() {
  // Unscaled time ignores the time scale. A delay of 1 at half speed takes 2 real seconds when
  // scaled and 1 when unscaled.
  co_await WaitSeconds(autoCloseDelay, autoCloseDelayInRealtime ? TimeMode::Unscaled : TimeMode::Scaled);
  Close();
}

// Whether the routine was running is read before it is stopped, since the answer is lost
// afterwards. An idle routine leaves the transitions alone. The lock is released here because a
// stopped routine never reaches its own unlock.
void ViewController::Stop(const RoutineHandle& routine) {
  const bool wasRunning = routine.IsRunning();
  routine.Stop();
  if (wasRunning) StopViewTransitions();
  SetLocked(false);
}

void ViewController::StopViewTransitions() {
  for (const auto& transition : viewTransitions) transition->StopTransition();
}

Routine ViewController::WaitForReady() const {
  return YieldHelper::WaitUntil([self = Ref(this)] { return self->viewState == ViewState::Ready; });
}

Routine ViewController::WaitForClosed() const {
  return YieldHelper::WaitUntil([self = Ref(this)] { return self->viewState == ViewState::Closed; });
}

void ViewController::SetLocked(bool value) {
  // The hook runs on a real change only. CloseImmediately stops two routines, yet a locked view is
  // told of its unlocking once.
  if (std::exchange(isLocked, value) != value) OnViewLockStateChanged();
}

void UIViewController::Describe(Type<UIViewController>& type) {
  type.Extends<ViewController>().OPTIONAL(viewCanvasGroup).FIELD(setAsLastSiblingOnActivated);
  type.OPTIONAL(viewShowedSound).OPTIONAL(viewClosedSound).OPTIONAL(attachedCanvas);
  type.METHOD(OnRequestNavigateBack).METHOD(InvokeRequestNavigateBackEvent);
}
REGISTER_TYPE(UIViewController);

void UIViewController::Show() {
  // Tested here as well as in the base, which does not report a refusal. After the base call the
  // state may have changed, and the sound must not play for a refused request.
  if (!CanShowView()) return;
  ViewController::Show();
  if (viewShowedSound) AudioManager::PlaySoundOneShot(viewShowedSound);
}

void UIViewController::Close() {
  if (!CanCloseView()) return;
  ViewController::Close();
  if (viewClosedSound) AudioManager::PlaySoundOneShot(viewClosedSound);
}

void UIViewController::ActivateView() {
  ViewController::ActivateView();
  // Moves this component's own object among its siblings, not `view`, which may be another one.
  if (setAsLastSiblingOnActivated) GetTransform().SetAsLastSibling();
}

// Without a canvas group the answer is true even while the view is locked, because the lock has
// nothing to act on.
bool UIViewController::IsInteractable() const { return !viewCanvasGroup || viewCanvasGroup->interactable; }

void UIViewController::SetInteractable(bool value) {
  if (viewCanvasGroup) viewCanvasGroup->interactable = value;
}

int UIViewController::GetAttachedCanvasSortOrder() const { return attachedCanvas ? attachedCanvas->sortingOrder : -1; }

void UIViewController::SetAttachedCanvasSortOrder(int order) {
  if (attachedCanvas) attachedCanvas->sortingOrder = order;
}

// Raises the event and leaves the view open. Going back is up to a subscriber, such as
// UIViewManager.
void UIViewController::OnRequestNavigateBack() {
  if (!requestNavigateBackValidator || requestNavigateBackValidator()) InvokeRequestNavigateBackEvent();
}

void ViewControllerLifeCycleEvents::Describe(Type<ViewControllerLifeCycleEvents>& type) {
  type.Extends<Component>().OPTIONAL(viewController).FIELD(viewStartShowingEvent).FIELD(viewReadyEvent);
  type.FIELD(viewStartClosingEvent).FIELD(viewClosedEvent);
}
REGISTER_TYPE(ViewControllerLifeCycleEvents);

void ViewControllerLifeCycleEvents::OnCreate() {
  if (!viewController) return;
  viewController->ViewStartShowingEvent.Subscribe(this, [this] { viewStartShowingEvent.Raise(); });
  viewController->ViewReadyEvent.Subscribe(this, [this] { viewReadyEvent.Raise(); });
  viewController->ViewStartClosingEvent.Subscribe(this, [this] { viewStartClosingEvent.Raise(); });
  viewController->ViewClosedEvent.Subscribe(this, [this] { viewClosedEvent.Raise(); });
}

}  // namespace tovake
