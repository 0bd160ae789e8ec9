// The player's game.
#include "menus/startup/game_scenes.h"
#include "platform/desktop/desktop.h"

// Runs the game's default scenes on the desktop, naming no first scene.
int main() { return tovake::RunDesktop(tovake::ApplicationSettings::ForThisMachine(tovake::GameScenes())); }
