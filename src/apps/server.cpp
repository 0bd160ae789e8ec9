// The dedicated match server.
#include "platform/scene/headless_run.h"

int main() { return tovake::RunHeadless(tovake::ApplicationSettings::ForThisMachine({"server", "empty", "match"})); }
