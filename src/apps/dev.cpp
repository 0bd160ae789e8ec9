// The development build. TOVAKE_SCENE names a scene to open in place of the launcher; "startup" plays the game itself,
// with development controls in its menu.
#include "menus/startup/game_scenes.h"
#include "platform/desktop/desktop.h"

int main() {
  using namespace tovake;
  const std::string firstScene = SceneFromEnvironment();
  std::vector<std::string> scenes = GameScenes("menu_dev");
  if (firstScene != scenes.front()) scenes = {"launcher", "debug_room", "match"};
  return RunDesktop(ApplicationSettings::ForThisMachine(scenes), firstScene);
}
