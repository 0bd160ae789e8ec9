// Ready-made arrangements of views.
#pragma once

#include <string>
#include <vector>

#include "framework/core/base/singleton.h"
#include "framework/ui/views/message_box.h"

namespace tovake {

// A stack of views: a view's back request returns to the one before it. A switch that a view refuses does nothing.
class UIViewManager : public Singleton<UIViewManager> {
 public:
  static void Describe(Type<UIViewManager>& type);

  UIViewController* GetCurrentView() const { return FromTop(0); }
  UIViewController* GetPreviousView() const { return FromTop(1); }
  void SwitchView(Ref<UIViewController> viewController);
  void SwitchToPreviousView();
  void SwitchToStartupView(bool shouldResetNavigationHistory);

  Ref<UIViewController> startupViewController;

 private:
  void OnStart() override;
  UIViewController* FromTop(size_t depth) const;

  std::vector<Ref<UIViewController>> viewControllerStacks;
};

// A row of views, one of them shown.
class ViewNavigator : public Component {
 public:
  static void Describe(Type<ViewNavigator>& type);

  ViewController* GetView(int index) const;
  ViewController* GetCurrentView() const { return GetView(currentViewIndex); }
  void SwitchView(int targetViewIndex);
  void SwitchNextView() { SwitchView(currentViewIndex + 1); }
  void SwitchPreviousView() { SwitchView(currentViewIndex - 1); }

  std::vector<Ref<ViewController>> views;
  int initialiViewIndex = 0;
  bool canWrapAround = false;
  int currentViewIndex = 0;

 private:
  void OnStart() override;
};

// A view that steps through child views, always starting at the first.
class UISequentialViewsController : public UIViewController {
 public:
  static void Describe(Type<UISequentialViewsController>& type);

  void Show() override;
  void SwitchNextView();

  std::vector<Ref<ViewController>> viewControllers;

 private:
  void DeactivateView() override;

  int currentViewIndex = 0;
};

class LoadingViewStateContent;

// Shows the contents that belong to the state of some work.
class LoadingViewController : public UIViewController {
 public:
  NAMED_MEMBER_ENUM(State, Loading, Succeeded, Failed);

  static void Describe(Type<LoadingViewController>& type);

  using UIViewController::Show;
  void Show(State newState);
  State GetState() const { return state; }
  void SetState(State newState);
  // Also closes the view after `autoCloseDelay`, if that is asked for in the new state.
  void ChangeState(State newState);

  bool autoCloseForSucceededState = false;
  bool autoCloseForFailedState = false;
  std::vector<Ref<LoadingViewStateContent>> stateContents;

 private:
  State state = State::Loading;
};

class LoadingViewStateContent : public Component {
 public:
  static void Describe(Type<LoadingViewStateContent>& type);

  const std::string& GetMessage() const { return message; }
  void SetMessage(const std::string& value);
  void ToggleContent(bool active) { GetGameObject().SetActive(active); }

  LoadingViewController::State state = LoadingViewController::State::Loading;
  Ref<Text> textMessage;

 private:
  std::string message;
};

// Makes the view T reachable as a single instance. With `kLoadsPrefab`, T's `kPrefab` stands in when the scene has
// none.
template <class T, class View, bool kLoadsPrefab>
class ViewSingleton : public View {
 public:
  static T* instance() {
    if constexpr (kLoadsPrefab && requires { T::kPrefab; }) {
      if (!SingleInstance<T>::Find() && !T::kPrefab.Name.empty()) {
        SingleInstance<T>::Held() = InstantiateResource(T::kPrefab.Name).template GetComponent<T>();
      }
    }
    return SingleInstance<T>::Find();
  }

 protected:
  void ActivateView() override {
    View::ActivateView();
    if (!SingleInstance<T>::Held()) SingleInstance<T>::Held() = static_cast<T*>(this);
  }
};

template <class T>
using UIViewControllerSingleton = ViewSingleton<T, UIViewController, true>;
template <class T>
using UIViewSingleton = ViewSingleton<T, UIViewController, false>;
template <class T>
using UIMessageBoxSingleton = ViewSingleton<T, UIMessageBox, true>;

}  // namespace tovake
