#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/core/base/singleton.h"

namespace tovake {

class CanvasGroup;
class SceneTransitionController;
struct SceneLoad;

// The build indexes of the player's game.
namespace SceneIndexer {
inline constexpr int Startup = 0;
inline constexpr int MainMenu = 1;
inline constexpr int Game = 2;
inline constexpr int Tutorial = 3;
}  // namespace SceneIndexer

// Switches scenes and remembers the way back. It works without a manager object; one adds a transition view and
// asynchronous loading, and lasts the whole run.
class GameSceneManager : public Singleton<GameSceneManager> {
 public:
  static void Describe(Type<GameSceneManager>& type);

  // A request during a transition is dropped.
  static void GoToScene(int buildIndex, bool ignoreIfSameScene = false);
  static void GoToScene(const std::string& sceneName, bool ignoreIfSameScene = false);
  static void GoToPreviousScene();
  static void ReloadCurrentScene() { GoToScene(GetCurrentSceneName()); }
  // Loads without a transition.
  static void ApplicationLoadLevel(const std::string& sceneName);

  static std::string GetCurrentSceneName();
  static std::optional<std::string> GetPreviousSceneName();
  static bool IsTransitioning();

  Ref<SceneTransitionController> sceneTransitionController;
  bool loadLevelAsync = false;
  bool clampAsncLoadingProgress = false;  // paces the progress, and holds the new scene back until it is 1
  float asyncLoadingProgressStep = 0.3f;  // per second

 private:
  void OnCreate() override;
  void OnSceneLoaded();
  void OnTransitionReady();
  Routine LoadAsync(std::string sceneName);

  std::string sceneToTransition;
  std::shared_ptr<SceneLoad> loadingOperation;
};

// For a button on the same object.
class GoToSceneOnClick : public Component {
 public:
  static void Describe(Type<GoToSceneOnClick>& type);
  void OnButtonClick() { GameSceneManager::GoToScene(sceneName); }

  std::string sceneName;

 private:
  void OnCreate() override;
};

class GoToPreviousSceneOnClick : public Component {
 public:
  void OnButtonClick() { GameSceneManager::GoToPreviousScene(); }

 private:
  void OnCreate() override;
};

// A fade over the whole screen. Starting one fade stops the other, whose callback then never runs.
class SimpleBlackScreenController : public Component {
 public:
  static void Describe(Type<SimpleBlackScreenController>& type);
  static SimpleBlackScreenController* instance() { return SingleInstance<SimpleBlackScreenController>::Held(); }

  void Show(std::function<void()> onComplete = {});
  void Close(std::function<void()> onComplete = {});

  Ref<CanvasGroup> mainCanvasGroup;
  float fadeDuration = 0.5f;
  bool dontDestroyOnLoad = true;

 private:
  void OnCreate() override;
  void Fade(float from, float to, std::function<void()> onComplete);
};

}  // namespace tovake
