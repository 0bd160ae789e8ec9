/*
 * Spawns view controllers from short scene texts, calls Show, Close or a navigation method on
 * them, advances the app's time and checks the resulting viewState. The first tests cover a single
 * view and its transitions: locking, interruption, automatic closing and waiting for animations.
 * The later ones cover what decides which view is shown: a manager with a history, a navigator
 * over a list, a message box and views reached through instance(). Time moves only through the
 * app's run calls and the UI driver, so each check depends on how much has run before it.
 */
#include "framework/ui/views/view_navigation.h"
#include "platform/data/describe.h"
#include "platform/ui/canvas.h"
#include "support/engine/test_app.h"
#include "support/engine/ui_driver.h"

namespace tovake {
namespace {

using enum ViewState;

class Views : public EngineTest {
 protected:
  Views() {
    // With both transitions off, a view built on this template is Ready or Closed as soon as it is
    // switched. The navigation tests rely on that and check states without running time in
    // between.
    app.AddFile("instant", "components: {UIViewController: {hasTransitionIn: false, hasTransitionOut: false}}");
  }

  // The returned reference belongs to an object owned by the app. The extra fields are pasted in
  // as the last entries of the UIViewController map, so an empty string is fine and several fields
  // need commas between them. Only the fade is listed in viewTransitions, yet the first test
  // expects the slide to run as well.
  UIViewController& SpawnFading(const std::string& fields) {
    return *app.Spawn(R"(
children: {View: {active: false, position: [5, 0, 0]}}
components:
  CanvasGroup: {}
  DoFadeCanvasTransition: {fadeTarget: .}
  DoSlideViewTransition: {viewReadyPositionOffset: [-4, 0, 0]}
  UIViewController: {view: View, viewCanvasGroup: ., viewTransitions: [DoFadeCanvasTransition], )" +
                      fields + "}")
                .GetComponent<UIViewController>();
  }
};

TEST_F(Views, AViewIsLockedWhileItsTransitionsRun) {
  UIViewController& view = SpawnFading("");
  view.Show();
  app.RunFor(0.25);
  // This Close arrives in the middle of the opening and has to be ignored: the view goes on to
  // Ready instead of turning back.
  view.Close();
  EXPECT_EQ(view.viewState, TransitioningReady);
  EXPECT_FALSE(view.IsInteractable());
  // Halfway in, alpha is about 0.5 and the slide has covered half of its -4 offset: 5 - 2 = 3.
  EXPECT_NEAR(view.viewCanvasGroup->alpha, 0.5f, 0.04f);
  EXPECT_NEAR(view.view->LocalPosition().x, 3, 0.2f);

  // Brings the total to 0.6 seconds, past the end of the opening. The same Close call that was
  // ignored before is accepted from here on.
  app.RunFor(0.35);
  EXPECT_EQ(view.viewState, Ready);
  EXPECT_TRUE(view.IsInteractable());
  view.Close();
  app.RunFor(0.6);
  EXPECT_EQ(view.viewState, Closed);
  EXPECT_FALSE(view.view->GetGameObject().IsActiveSelf());
}

TEST_F(Views, AnInterruptedShowNeverBecomesReady) {
  // Both ways of closing must cancel the opening. Each round spawns a fresh view, so nothing
  // carries over from the first to the second.
  for (const auto interrupt : {&ViewController::Close, &ViewController::CloseImmediately}) {
    UIViewController& view = SpawnFading("interruptibleViewTransition: true");
    view.ViewReadyEvent.Subscribe(view, [] { ADD_FAILURE(); });
    view.Show();
    app.RunFor(0.25);
    (view.*interrupt)();
    // Runs far beyond the length of the opening, so a leftover step that still raised
    // ViewReadyEvent would reach the failing subscriber. The lock must be released too, not just
    // the state changed.
    app.RunFor(2);
    EXPECT_EQ(view.viewState, Closed);
    EXPECT_FALSE(view.IsLocked());
  }
}

TEST_F(Views, AnOldAutoCloseDoesNotEndALaterShowing) {
  // With the transitions off, the only thing that takes time here is the automatic close.
  UIViewController& view = SpawnFading("autoClose: true, hasTransitionIn: false, hasTransitionOut: false");
  view.Show();
  app.RunFor(0.7);
  view.Close();
  view.Show();
  // By now 1.4 seconds have passed since the first Show but only 0.7 since the second. A timer
  // surviving from the first showing would have closed the view already; the second one closes it
  // between 0.7 and 1.1 seconds after its own Show.
  app.RunFor(0.7);
  EXPECT_EQ(view.viewState, Ready);
  app.RunFor(0.4);
  EXPECT_EQ(view.viewState, Closed);
}

TEST_F(Views, ClipsAnimatorsAndTweenAnimationsHoldTheViewUntilTheyEnd) {
  app.AddFile("wave", "{type: AnimationClip, length: 0.5}");
  // Three kinds of animation, each 0.5 seconds long and used for both opening and closing. The
  // view must still be locked at 0.4 seconds and done at 0.6, whichever component plays the
  // animation.
  for (const std::string components :
       {"ClipPlayer: {playAutomatically: false}, AnimationViewTransition: {viewAnimation: ., viewReadyClip: wave, "
        "viewClosedClip: wave}",
        "Animator: {controller: {layers: [{states: {Out: {clip: wave}, In: {clip: wave}}}]}}, "
        "AnimatorViewTransition: {animator: ., readyStateName: In, closeStateName: Out}",
        "TweenAnimation: {duration: 0.5}, TweenAnimationTransition: {tweenAnimation_Ready: ., tweenAnimation_Close: "
        ".}"}) {
    ViewController& view =
        *app.Spawn("components: {ViewController: {}, " + components + "}").GetComponent<ViewController>();
    for (const ViewState end : {Ready, Closed}) {
      end == Ready ? view.Show() : view.Close();
      app.RunFor(0.4);
      EXPECT_TRUE(view.IsLocked()) << components;
      app.RunFor(0.2);
      EXPECT_EQ(view.viewState, end) << components;
    }
  }
}

TEST_F(Views, BackRequestsUnwindTheStack) {
  const GameObject& root = app.Spawn(
      "{components: {UIViewManager: {startupViewController: A}}, children: {A: {extends: instant}, B: {extends: "
      "instant}}}");
  const auto views = root.GetComponentsInChildren<UIViewController>();
  UIViewManager& manager = *UIViewManager::instance();
  // Gives the manager a frame to open its startup view A, so that A is at the bottom of the
  // history before the switches below.
  app.RunFrames(1);
  manager.SwitchView(views[1]);
  manager.SwitchView(views[0]);

  // The path so far is A, B, A. The first request returns to B, the second to A, and the third
  // finds an empty history and leaves A open.
  for (const int shown : {1, 0, 0}) {
    manager.GetCurrentView()->OnRequestNavigateBack();
    EXPECT_EQ(views[shown]->viewState, Ready);
    EXPECT_EQ(views[1 - shown]->viewState, Closed);
  }
}

TEST_F(Views, GoingBackToNoStartViewStillForgetsTheWayHere) {
  const GameObject& root =
      app.Spawn("{components: {UIViewManager: {}}, children: {A: {extends: instant}, B: {extends: instant}}}");
  const auto views = root.GetComponentsInChildren<UIViewController>();
  UIViewManager& manager = *UIViewManager::instance();
  app.RunFrames(1);
  manager.SwitchView(views[0]);
  manager.SwitchView(views[1]);
  // With false the history is kept, so A is still the previous view.
  manager.SwitchToStartupView(false);
  EXPECT_EQ(manager.GetPreviousView(), views[0]);

  // With true the history is dropped even though there is no startup view to open. The manager
  // then has no current view, while B itself stays Ready because nothing replaced it.
  manager.SwitchToStartupView(true);
  EXPECT_EQ(manager.GetCurrentView(), nullptr);
  views[1]->OnRequestNavigateBack();
  EXPECT_EQ(views[0]->viewState, Closed) << "there is nothing to go back to";
  EXPECT_EQ(views[1]->viewState, Ready);
}

TEST_F(Views, ANavigatorWrapsOnlyWhenAskedTo) {
  ViewNavigator& navigator = *app.Spawn(
                                     "{components: {ViewNavigator: {views: [A, B]}}, children: {A: {extends: instant}, "
                                     "B: {extends: instant}}}")
                                  .GetComponent<ViewNavigator>();
  // At index 0 without wrapping, a step back changes nothing. With wrapping on, the same step goes
  // to the last of the two views, index 1.
  navigator.SwitchPreviousView();
  EXPECT_EQ(navigator.currentViewIndex, 0);
  navigator.canWrapAround = true;
  navigator.SwitchPreviousView();
  EXPECT_EQ(navigator.views[1]->viewState, Ready);
  // An empty list must leave the index as it was, at 1, rather than compute a new one from a size
  // of zero.
  navigator.views.clear();
  navigator.SwitchNextView();
  EXPECT_EQ(navigator.currentViewIndex, 1);
}

TEST_F(Views, AMessageBoxReportsThePressedButton) {
  UIMessageBox& box = *app.Spawn(R"(
components:
  Canvas: {}
  UIMessageBox: {view: Box, textTitle: Box/Title, textMessage: Box/Text, buttonOk: Box/Ok, buttonYes: Box/Yes, buttonClose: Box/Close, closeViewOnButtonSelected: false}
children:
  Box:
    active: false
    children:
      Title: {components: {Text: {}}}
      Text: {components: {Text: {}}}
      Ok: {extends: templates/ui/button}
      Yes: {extends: templates/ui/button, with: {at: [300, 0], onClick: [{call: /MessageBox.OnButtonClick, with: .}]}}
      Close: {extends: templates/ui/button, with: {at: [-300, 0], onClick: [{call: /MessageBox.OnButtonClick, with: .}]}}
)")
                           .GetComponent<UIMessageBox>();
  UiDriver ui(app);
  std::vector<MessageBoxResult> results;
  // YesNo hides the Ok button, although the box has one assigned.
  box.Show("Quit", "Really?", MessageBoxButtons::YesNo, [&](MessageBoxResult result) { results.push_back(result); });
  EXPECT_TRUE(ui.Sees("Really?"));
  EXPECT_FALSE(ui.Find("Ok"));
  // Reports Yes but leaves the box open, because closeViewOnButtonSelected is false.
  ui.Press("Yes");
  box.OnButtonClick(box.buttonClose);  // not the selected object
  EXPECT_EQ(box.viewState, Ready);
  // A real press makes the button the selected object, so this time the close is accepted. It adds
  // no result of its own: the callback has run once, with Yes.
  ui.Press("Close");
  app.RunFrames(3);
  EXPECT_EQ(box.viewState, Closed);
  EXPECT_THAT(results, testing::ElementsAre(MessageBoxResult::Yes));
}

class LoadedView : public UIViewControllerSingleton<LoadedView> {
 public:
  // Names the prefab that instance() loads from the resources folder when no instance exists yet.
  // Later calls return that same object.
  static constexpr SingletonPrefabAttribute kPrefab{"Loaded"};
};
REGISTER_TYPE(LoadedView);

// Has no prefab to load, so instance() gives null until one of these views has been shown.
class PlacedView : public UIViewSingleton<PlacedView> {};
REGISTER_TYPE(PlacedView);

TEST_F(Views, ASingleViewIsLoadedOnceOrIsTheFirstToBeShown) {
  app.AddFile("resources/Loaded", "components: {LoadedView: {}}");
  const LoadedView* loaded = LoadedView::instance();
  EXPECT_TRUE(loaded && loaded == LoadedView::instance());

  EXPECT_FALSE(PlacedView::instance());
  app.Spawn("components: {PlacedView: {}}");
  // Two of these views exist, and the second one spawned becomes the instance because it is the
  // one shown. Spawning alone does not claim the place.
  PlacedView* shown = app.Spawn("components: {PlacedView: {}}").GetComponent<PlacedView>();
  shown->Show();
  EXPECT_EQ(PlacedView::instance(), shown);
}

}  // namespace
}  // namespace tovake
