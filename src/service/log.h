#pragma once

#include <fmt/core.h>

#include <cstdio>

namespace tovake::service {

// One line on standard error. Never give it anything from a request's body or headers: they hold secrets.
template <class... Args>
void Log(fmt::format_string<Args...> pattern, Args&&... args) {
  std::fputs(("tovake-backend: " + fmt::format(pattern, std::forward<Args>(args)...) + "\n").c_str(), stderr);
}

}  // namespace tovake::service
