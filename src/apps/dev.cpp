// The development build. TOVAKE_SCENE names a scene to open in place of the launcher; "startup" plays the game itself.
#include "menus/startup/game_scenes.h"
#include "platform/desktop/desktop.h"

int main() {
  using namespace tovake;
  const std::string firstScene = SceneFromEnvironment();
  std::vector<std::string> scenes = GameScenes();
  if (firstScene != scenes.front()) scenes = {"launcher", "debug_room", "match"};
  return RunDesktop(ApplicationSettings::ForThisMachine(scenes), firstScene);
}
