/*
 * Arranges views so that one takes over from another: as a history stack, as an indexed row, as a
 * sequence of children, or as contents chosen by a loading state. The first three go through a
 * common switch that asks both views before touching either, and the stack or index moves on only
 * after it succeeds. Stepping back through the history makes its own check in the same spirit. The
 * loading view swaps child objects instead of views.
 */
#include "framework/ui/views/view_navigation.h"

#include "framework/core/helpers/math_helpers.h"
#include "framework/core/helpers/routines.h"
#include "platform/data/describe.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

// Changes nothing unless both views are willing.
bool TrySwitch(ViewController* current, ViewController* target) {
  // A view that is already ready or being shown cannot be shown again, so switching to the current
  // view ends here.
  if (!target || !target->CanShowView()) return false;
  // A current view that has closed by itself needs no closing and does not block the switch.
  if (current && current->viewState != ViewState::Closed) {
    if (!current->CanCloseView()) return false;
    current->Close();
  }
  // Close does not wait for its transition, so the old view's transition out and the new view's
  // transition in overlap.
  target->Show();
  return true;
}

ViewController* ViewAt(const std::vector<Ref<ViewController>>& views, int index) {
  // Signed comparison lets an index such as -1 be refused. Callers rely on null for both ends: as
  // a target it makes TrySwitch fail.
  return index >= 0 && index < std::ssize(views) ? views[index].Get() : nullptr;
}

}  // namespace

void UIViewManager::Describe(Type<UIViewManager>& type) {
  type.Extends<Component>().OPTIONAL(startupViewController);
  type.METHOD(SwitchView).METHOD(SwitchToPreviousView).METHOD(SwitchToStartupView);
}
REGISTER_TYPE(UIViewManager);

void UIViewManager::OnStart() {
  // A view that is ready from creation would refuse Show, so it enters the history directly.
  if (startupViewController && startupViewController->viewState == ViewState::Ready) {
    viewControllerStacks.push_back(startupViewController);
  } else {
    SwitchView(startupViewController);
  }
}

UIViewController* UIViewManager::FromTop(size_t depth) const {
  // Counts from the end. With A, B, C on the stack, depth 0 gives C, depth 1 gives B and depth 3
  // gives null.
  return depth < viewControllerStacks.size() ? viewControllerStacks.rbegin()[depth].Get() : nullptr;
}

void UIViewManager::SwitchView(Ref<UIViewController> viewController) {
  if (!TrySwitch(GetCurrentView(), viewController.Get())) return;
  viewControllerStacks.push_back(viewController);
  // The same view can be in the history more than once, as in A, B, A. Dropping the earlier
  // subscription first makes one back request take one step, not two.
  viewController->RequestNavigateBackEvent.Unsubscribe(this);
  viewController->RequestNavigateBackEvent.Subscribe(this, &UIViewManager::SwitchToPreviousView);
}

void UIViewManager::SwitchToPreviousView() {
  if (viewControllerStacks.size() < 2) return;
  // Both pointers are taken before the pop, because the getters count from the top and would then
  // name other views.
  UIViewController* previous = GetPreviousView();
  UIViewController* current = GetCurrentView();
  if ((previous && !previous->CanShowView()) || (current && !current->CanCloseView())) return;
  if (current) current->Close();
  viewControllerStacks.pop_back();
  if (previous) previous->Show();
}

void UIViewManager::SwitchToStartupView(bool shouldResetNavigationHistory) {
  if (startupViewController) SwitchView(startupViewController);
  if (!shouldResetNavigationHistory) return;
  // Without a start view the history goes all the same, and nothing takes its place.
  viewControllerStacks.clear();
  // Leaves a single entry: a history of A, B, C with start view A becomes A, B, C, A through the
  // switch, and then just A.
  if (startupViewController) viewControllerStacks.push_back(startupViewController);
}

void ViewNavigator::Describe(Type<ViewNavigator>& type) {
  type.Extends<Component>().FIELD(views).FIELD(initialiViewIndex).FIELD(canWrapAround);
  type.METHOD(SwitchView).METHOD(SwitchNextView).METHOD(SwitchPreviousView);
}
REGISTER_TYPE(ViewNavigator);

void ViewNavigator::OnStart() {
  // Sets the index without showing a view. An index outside the row is ignored and the current one
  // stays.
  if (initialiViewIndex >= 0 && initialiViewIndex < std::ssize(views)) currentViewIndex = initialiViewIndex;
}

ViewController* ViewNavigator::GetView(int index) const { return ViewAt(views, index); }

void ViewNavigator::SwitchView(int targetViewIndex) {
  if (canWrapAround) targetViewIndex = MathHelper::Wrap(targetViewIndex, 0, static_cast<int>(views.size()));
  // Without wrapping, a step past the end fails in TrySwitch: with 3 views at index 2, the next is
  // 3, GetView gives null and the index stays 2.
  if (targetViewIndex == currentViewIndex) return;
  if (TrySwitch(GetCurrentView(), GetView(targetViewIndex))) currentViewIndex = targetViewIndex;
}

void UISequentialViewsController::Describe(Type<UISequentialViewsController>& type) {
  type.Extends<UIViewController>().FIELD(viewControllers).METHOD(SwitchNextView);
}
REGISTER_TYPE(UISequentialViewsController);

void UISequentialViewsController::Show() {
  UIViewController::Show();
  currentViewIndex = 0;
  if (ViewController* first = ViewAt(viewControllers, 0)) first->Show();
}

void UISequentialViewsController::SwitchNextView() {
  ViewController* current = ViewAt(viewControllers, currentViewIndex);
  // Stricter than TrySwitch, which accepts a closed current view: here the child on show must be
  // able to close. On the last child the target is null, so that child stays.
  if (!current || !current->CanCloseView()) return;
  if (TrySwitch(current, ViewAt(viewControllers, currentViewIndex + 1))) ++currentViewIndex;
}

void UISequentialViewsController::DeactivateView() {
  UIViewController::DeactivateView();
  // Brings the children back to Closed without transitions, so that the first one accepts Show
  // when the sequence is opened again.
  for (const auto& child : viewControllers) child->CloseImmediately();
}

void LoadingViewController::Describe(Type<LoadingViewController>& type) {
  type.Extends<UIViewController>().FIELD(autoCloseForSucceededState).FIELD(autoCloseForFailedState);
  type.FIELD(stateContents).METHOD(SetState).METHOD(ChangeState);
  type.Method("ShowState", [](LoadingViewController& self, State newState) { self.Show(newState); });
}
REGISTER_TYPE(LoadingViewController);

void LoadingViewController::Show(State newState) {
  // Contents are chosen before the view appears, so those of the previous state do not show.
  SetState(newState);
  Show();
}

void LoadingViewController::SetState(State newState) {
  state = newState;
  // Several contents may share a state and appear together. If none matches, all are switched off.
  for (const auto& content : stateContents) content->ToggleContent(content->state == state);
}

void LoadingViewController::ChangeState(State newState) {
  SetState(newState);
  // `autoClose` plays no part here: these two flags decide, and just the delay is shared with it.
  // SetState alone swaps the contents and starts no timer.
  if ((state == State::Failed && autoCloseForFailedState) ||
      (state == State::Succeeded && autoCloseForSucceededState)) {
    StartRoutine(CoroutineExtensions::WaitFor(autoCloseDelay, [this] { Close(); }));
  }
}

void LoadingViewStateContent::Describe(Type<LoadingViewStateContent>& type) {
  type.Extends<Component>().FIELD(state).OPTIONAL(textMessage).METHOD(SetMessage);
}
REGISTER_TYPE(LoadingViewStateContent);

void LoadingViewStateContent::SetMessage(const std::string& value) {
  // Kept even without a text object, so GetMessage still returns it.
  message = value;
  if (textMessage) textMessage->text = value;
}

}  // namespace tovake
