#pragma once

#include "platform/scene/application.h"

namespace tovake {

// The whole life of a program without a window: runs frames from its first scene until it quits, or is asked to by
// SIGTERM or SIGINT. `plugIn` connects the Application to the machine before the scene loads. Gives the exit code.
int RunHeadless(ApplicationSettings settings, const std::function<void(Application&)>& plugIn = {});

}  // namespace tovake
