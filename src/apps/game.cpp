// The player's game.
#include "platform/desktop/desktop.h"

int main() { return tovake::RunDesktop(tovake::ApplicationSettings::ForThisMachine({"showcase"})); }
