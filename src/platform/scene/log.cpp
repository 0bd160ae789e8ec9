/*
 * Formats a line once, then hands it to the running Application's log, or straight to standard
 * error when no Application runs.
 */
#include "platform/scene/log.h"

#include <cstdio>

#include "platform/scene/application.h"

namespace tovake {

void Log::WriteToStandardError(LogLevel level, std::string_view line) {
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // A string_view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

void Log::Write(LogLevel level, std::string_view line) {
  // Counted before the sink is consulted, so errors add up even with no sink set.
  if (level == LogLevel::Error) ++errorCount;
  if (sink) sink(level, line);
}

void WriteLog(LogLevel level, fmt::string_view format, fmt::format_args arguments) {
  const std::string line = fmt::vformat(format, arguments);
  if (Application* application = Application::Running()) {
    application->log.Write(level, line);
  } else {
    Log::WriteToStandardError(level, line);
  }
}

}  // namespace tovake
