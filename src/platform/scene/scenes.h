#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/event.h"

namespace tovake {

// A scene on its way in. While activation is held, `progress` stops at 0.9.
struct SceneLoad {
  std::string name;
  float progress = 0;
  bool allowActivation = true;
  bool isDone = false;  // also when it failed, or a later request took its place
};

// Replaces the scene: App().Get<Scenes>(). A scene with wrong data is reported, and the old one stays.
// A name is a file under scenes/, without its extension; it need not have a build index.
class Scenes {
 public:
  // At the end of this frame.
  void Load(std::string_view name);
  void Load(int buildIndex) { Load(NameOf(buildIndex)); }
  // Reads the files at the end of this frame, and swaps at the end of a later one.
  std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
  std::shared_ptr<SceneLoad> LoadAsync(int buildIndex) { return LoadAsync(NameOf(buildIndex)); }
  // Only between frames: for a program's first scene, and for tests. False when it failed.
  bool LoadNow(std::string_view name);
  bool LoadNow(int buildIndex) { return LoadNow(NameOf(buildIndex)); }

  bool IsLoading() const { return pending != nullptr; }
  const std::string& ActiveName() const { return activeName; }
  int ActiveIndex() const { return IndexOf(activeName); }
  // Empty for an index outside the list.
  static std::string NameOf(int buildIndex);
  // -1 for a scene outside the list.
  static int IndexOf(std::string_view name);

  // With the build index; after the new scene's OnCreate and OnEnable hooks, before its OnStart hooks.
  Event<int> SceneLoadedEvent;

 private:
  friend class Application;
  void AdvanceLoad();

  std::shared_ptr<SceneLoad> pending;
  std::string activeName;
};

}  // namespace tovake
