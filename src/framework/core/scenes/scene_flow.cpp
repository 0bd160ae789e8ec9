/*
 * Changes scenes, remembers the names visited and fades a black screen. With a manager and a
 * transition view, GoToScene shows the view and waits for its ViewReadyEvent; ApplicationLoadLevel
 * then records the name and starts the load, and SceneLoadedEvent closes the view. Without them it
 * loads at once. The static methods share sceneHistoryList, whose last entry counts as the current
 * scene as soon as its load is requested. SimpleBlackScreenController shares no state with this
 * flow.
 */
#include "framework/core/scenes/scene_flow.h"

#include "framework/core/scenes/scene_transition.h"
#include "platform/animation/tween.h"
#include "platform/data/describe.h"
#include "platform/scene/scenes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"

namespace tovake {
namespace {

// Oldest first; the last is the current scene.
const AppLocal<std::vector<std::string>> sceneHistoryList;

// Where a load stands while its activation is held.
constexpr float kLoadedProgress = 0.9f;

}  // namespace

REGISTER_TYPE(SceneTransitionController);

void GameSceneManager::Describe(Type<GameSceneManager>& type) {
  type.Extends<Component>().OPTIONAL(sceneTransitionController).FIELD(loadLevelAsync);
  type.FIELD(clampAsncLoadingProgress).FIELD(asyncLoadingProgressStep);
}
REGISTER_TYPE(GameSceneManager);

void GameSceneManager::OnCreate() {
  // A duplicate stops here, or it would also write the history and subscribe to the load event.
  if (!PersistOrDestroyDuplicate()) return;
  Scenes& scenes = App().Get<Scenes>();
  // A manager made in a scene that was reached while there was none finds that scene already at the end: written
  // twice, going back would only reload it.
  if (sceneHistoryList->empty() || sceneHistoryList->back() != scenes.ActiveName()) {
    sceneHistoryList->push_back(scenes.ActiveName());
  }
  scenes.SceneLoadedEvent.Subscribe(this, &GameSceneManager::OnSceneLoaded);
}

void GameSceneManager::OnSceneLoaded() {
  if (sceneTransitionController) sceneTransitionController->Close();
}

void GameSceneManager::GoToScene(int buildIndex, bool ignoreIfSameScene) {
  GoToScene(Scenes::NameOf(buildIndex), ignoreIfSameScene);
}

void GameSceneManager::GoToScene(const std::string& sceneName, bool ignoreIfSameScene) {
  if (ignoreIfSameScene && GetCurrentSceneName() == sceneName) return;
  GameSceneManager* manager = instance();
  if (!manager || !manager->sceneTransitionController) return ApplicationLoadLevel(sceneName);
  // Comes before sceneToTransition is written, so a load that waits for the view keeps its target.
  if (IsTransitioning()) return;
  manager->sceneToTransition = sceneName;
  // Subscribed before Show, so a view that is ready at once is not missed.
  manager->sceneTransitionController->ViewReadyEvent.Subscribe(manager, &GameSceneManager::OnTransitionReady);
  manager->sceneTransitionController->Show();
}

void GameSceneManager::OnTransitionReady() {
  // Each request subscribes anew; left in place, this subscription would make the next transition
  // load twice.
  sceneTransitionController->ViewReadyEvent.Unsubscribe(this);
  ApplicationLoadLevel(sceneToTransition);
}

void GameSceneManager::GoToPreviousScene() {
  const std::optional<std::string> previous = GetPreviousSceneName();
  if (!previous) return;
  sceneHistoryList->pop_back();
  GoToScene(*previous);
}

void GameSceneManager::ApplicationLoadLevel(const std::string& sceneName) {
  // A reload or a way back adds no entry: once GoToPreviousScene has cut [Menu, Game] to [Menu],
  // Menu is already the last name.
  if (sceneName != GetCurrentSceneName()) sceneHistoryList->push_back(sceneName);
  GameSceneManager* manager = instance();
  if (manager && manager->loadLevelAsync) {
    manager->StartRoutine(manager->LoadAsync(sceneName));
  } else {
    App().Get<Scenes>().Load(sceneName);
  }
}

// The name is taken by value, because the routine goes on after the caller's string may be gone.
Routine GameSceneManager::LoadAsync(std::string sceneName) {
  // The member lets IsTransitioning follow the load, while the local pointer keeps this routine on
  // its own load if a later one replaces the member.
  const std::shared_ptr<SceneLoad> load = loadingOperation = App().Get<Scenes>().LoadAsync(sceneName);
  for (float progress = 0;;) {
    if (clampAsncLoadingProgress) {
      // Unscaled time, since with the game's time stopped the progress would never reach 1 and the
      // scene would stay held.
      progress += asyncLoadingProgressStep * App().clock.unscaledDeltaTime;
      // Progress may not overtake the load until that stands at 0.9, and may then climb to 1. At
      // 0.3 per second, a load that is ready at once still takes about 3.3 seconds.
      progress = std::min(progress, load->progress < kLoadedProgress ? load->progress : 1);
      // Already false on the first pass, before the routine first yields, so the scene cannot
      // activate early.
      load->allowActivation = progress >= 1;
    } else {
      progress = load->progress;
    }
    // Reported before the isDone test, so the view also gets the last value.
    if (sceneTransitionController) sceneTransitionController->UpdateLoadingProgress(progress);
    if (load->isDone) co_return;
    co_await NextFrame();
  }
}

std::string GameSceneManager::GetCurrentSceneName() {
  return sceneHistoryList->empty() ? App().Get<Scenes>().ActiveName() : sceneHistoryList->back();
}

std::optional<std::string> GameSceneManager::GetPreviousSceneName() {
  if (sceneHistoryList->size() < 2) return std::nullopt;
  return sceneHistoryList->rbegin()[1];
}

bool GameSceneManager::IsTransitioning() {
  const GameSceneManager* manager = instance();
  if (!manager) return false;
  // The view's state alone decides here, so requests are also dropped while it is still closing
  // after the load.
  if (manager->sceneTransitionController) return manager->sceneTransitionController->viewState != ViewState::Closed;
  // Only LoadAsync sets loadingOperation, so without a view a synchronous load never counts as a
  // transition.
  return manager->loadingOperation && !manager->loadingOperation->isDone;
}

void GoToSceneOnClick::Describe(Type<GoToSceneOnClick>& type) { type.Extends<Component>().FIELD(sceneName); }
REGISTER_TYPE(GoToSceneOnClick);

void GoToSceneOnClick::OnCreate() {
  Ref(GetComponent<Button>())->onClick.Subscribe(this, &GoToSceneOnClick::OnButtonClick);
}

REGISTER_TYPE(GoToPreviousSceneOnClick);

void GoToPreviousSceneOnClick::OnCreate() {
  Ref(GetComponent<Button>())->onClick.Subscribe(this, &GoToPreviousSceneOnClick::OnButtonClick);
}

void SimpleBlackScreenController::Describe(Type<SimpleBlackScreenController>& type) {
  type.Extends<Component>().FIELD(mainCanvasGroup).FIELD(fadeDuration).FIELD(dontDestroyOnLoad);
  // The lambdas offer both calls without the callback argument that the methods take.
  type.Method("Show", [](SimpleBlackScreenController& self) { self.Show(); });
  type.Method("Close", [](SimpleBlackScreenController& self) { self.Close(); });
}
REGISTER_TYPE(SimpleBlackScreenController);

void SimpleBlackScreenController::OnCreate() {
  if (instance()) return Destroy(GetGameObject());
  SingleInstance<SimpleBlackScreenController>::Held() = this;
  if (dontDestroyOnLoad) GetGameObject().KeepAcrossScenes();
}

void SimpleBlackScreenController::Show(std::function<void()> onComplete) {
  mainCanvasGroup->GetGameObject().SetActive(true);
  Fade(0, 1, std::move(onComplete));
}

// The object stays active until alpha has reached 0, and Show switches it on again before its own
// fade.
void SimpleBlackScreenController::Close(std::function<void()> onComplete) {
  LogInfo("close black screen {}", App().clock.time);
  Fade(1, 0, [group = mainCanvasGroup, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
    group->GetGameObject().SetActive(false);
  });
}

void SimpleBlackScreenController::Fade(float from, float to, std::function<void()> onComplete) {
  // A fade still running would go on writing alpha against the new one. The new fade starts from
  // its full value: a Close during a Show at 0.4 jumps to 1 and then falls to 0.
  KillTweens(*mainCanvasGroup);
  mainCanvasGroup->alpha = from;
  TweenField(*mainCanvasGroup, &CanvasGroup::alpha, to, fadeDuration).OnComplete(std::move(onComplete));
}

}  // namespace tovake
