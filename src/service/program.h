// The commands of tovake-backend. Both take their settings from the environment, and throw when they cannot start.
#pragma once

#include <string>

namespace tovake::service {

// Serves until SIGTERM or SIGINT.
void Serve();

// Publishes the title data and news of a file. Every instance on the same database serves them at once.
void Load(const std::string& path);

}  // namespace tovake::service
