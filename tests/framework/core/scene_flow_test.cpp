/*
 * Drives scene changes through the static calls of GameSceneManager and checks which scene is
 * active once the app has run on. Start writes three scene files, with the manager in the first
 * alone, and loads scene 0, so it has to come before a scene is requested. A request takes effect
 * while frames run, not within the call, which is why the tests advance the app before they read
 * Active. The last test needs no scene and checks how a black screen settles two callbacks that
 * compete.
 */
#include "framework/core/scenes/scene_flow.h"

#include "platform/scene/scenes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

class SceneFlow : public EngineTest {
 protected:
  SceneFlow() : EngineTest({.scenes = {"first", "second", "third"}}) {}

  void Start(const std::string& managerComponents) {
    app.AddFile("scenes/first", "children: {Manager: {components: {" + managerComponents + "}}}");
    app.AddFile("scenes/second", "children: {}");
    app.AddFile("scenes/third", "children: {}");
    ASSERT_TRUE(app.Get<Scenes>().LoadNow(0));
  }
  std::string Active() { return app.Get<Scenes>().ActiveName(); }
};

TEST_F(SceneFlow, TheHistoryLeadsBack) {
  Start("GameSceneManager: {}");
  // The repeated 2 adds no step to the way back. From third the first step leads to second and the
  // next to first, and a step past the start of the history stays on first.
  for (const int scene : {1, 2, 2}) {
    GameSceneManager::GoToScene(scene);
    app.RunFrames(1);
  }
  for (const char* expected : {"second", "first", "first"}) {
    GameSceneManager::GoToPreviousScene();
    app.RunFrames(1);
    EXPECT_EQ(Active(), expected);
  }
}

TEST_F(SceneFlow, AManagerMadeAgainInTheSceneTheHistoryEndsWithStillLeadsBack) {
  Start("GameSceneManager: {}");
  GameSceneManager::GoToScene(1);
  app.RunFrames(1);
  // The history has to outlive the component. The new manager starts in second, where the history
  // already ends; were second entered again, one step back would stay there instead of reaching
  // first.
  Destroy(GameSceneManager::instance()->GetGameObject());
  app.RunFrames(1);
  app.Spawn("components: {GameSceneManager: {}}");
  GameSceneManager::GoToPreviousScene();
  app.RunFrames(1);
  EXPECT_EQ(Active(), "first");
}

TEST_F(SceneFlow, ButtonsLeadThereAndBack) {
  Start("GameSceneManager: {}");
  for (const auto& [component, expected] :
       {std::pair("GoToSceneOnClick: {sceneName: third}", "third"), {"GoToPreviousSceneOnClick: {}", "first"}}) {
    // The click is raised directly, without a pointer. The second case depends on the first: its
    // way back to first exists because the first button led to third.
    app.Spawn(fmt::format("components: {{Button: {{}}, {}}}", component)).GetComponent<Button>()->onClick.Raise();
    app.RunFrames(1);
    EXPECT_EQ(Active(), expected);
  }
}

TEST_F(SceneFlow, APacedTransitionHoldsTheSceneBackAndDropsOtherRequests) {
  Start(
      "SceneTransitionController: {}, GameSceneManager: {sceneTransitionController: ., loadLevelAsync: true, "
      "clampAsncLoadingProgress: true}");
  GameSceneManager::GoToScene(1);
  app.RunFor(3.2);
  // At 3.2 seconds the change to scene 1 is still held back, so this request is dropped, not
  // queued: at 3.6 seconds second is active and no transition is left.
  GameSceneManager::GoToScene(2);
  EXPECT_EQ(Active(), "first");
  EXPECT_TRUE(GameSceneManager::IsTransitioning());
  app.RunFor(0.4);
  EXPECT_EQ(Active(), "second");
  EXPECT_FALSE(GameSceneManager::IsTransitioning());
}

TEST_F(SceneFlow, ShowingTheBlackScreenCancelsItsClosing) {
  app.Spawn(
      "{components: {SimpleBlackScreenController: {mainCanvasGroup: Cover}}, children: {Cover: {components: "
      "{CanvasGroup: {}}}}}");
  SimpleBlackScreenController& screen = *SimpleBlackScreenController::instance();
  std::string completed;
  screen.Close([&] { completed += "close"; });
  app.RunFor(0.2);
  // Showing starts 0.2 seconds into the closing. The callback given to Close must not run, even
  // later, and the cover has to end opaque and active.
  screen.Show([&] { completed += "show"; });
  app.RunFor(0.6);
  EXPECT_EQ(completed, "show");
  EXPECT_EQ(screen.mainCanvasGroup->alpha, 1);
  EXPECT_TRUE(screen.mainCanvasGroup->IsActiveAndEnabled());
}

}  // namespace
}  // namespace tovake
