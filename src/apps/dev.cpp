// The development build. TOVAKE_SCENE names a scene to open in place of the launcher.
#include "platform/desktop/desktop.h"

int main() {
  return tovake::RunDesktop(tovake::ApplicationSettings::ForThisMachine({"launcher", "debug_room", "match"}),
                            tovake::SceneFromEnvironment());
}
