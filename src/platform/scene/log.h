/*
 * Offers formatted logging at three levels. The templates only pack their arguments and pass them
 * to WriteLog, which does the formatting and picks the log.
 */
#pragma once

#include <fmt/core.h>

#include <functional>
#include <string_view>

namespace tovake {

enum class LogLevel { Info, Warning, Error };

// One Application's log.
class Log {
 public:
  using Sink = std::function<void(LogLevel level, std::string_view line)>;

  static void WriteToStandardError(LogLevel level, std::string_view line);

  void Write(LogLevel level, std::string_view line);

  // May be replaced to send lines elsewhere, or emptied to drop them.
  Sink sink = WriteToStandardError;
  int errorCount = 0;
};

// Writes to the running Application's log, or to standard error when there is none.
void WriteLog(LogLevel level, fmt::string_view format, fmt::format_args arguments);

// The format string is checked against the argument types at compile time. The packed arguments
// refer to the caller's values, which outlive the call to WriteLog.
template <class... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... arguments) {
  WriteLog(LogLevel::Info, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... arguments) {
  WriteLog(LogLevel::Warning, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... arguments) {
  WriteLog(LogLevel::Error, format, fmt::make_format_args(arguments...));
}

}  // namespace tovake
