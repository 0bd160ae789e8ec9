#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tovake {

// A moment in time, to the millisecond.
struct DateTime {
  int64_t unixMilliseconds = 0;

  static DateTime Now();
  // Reads "2026-03-01T18:04:05.25+01:00". The fraction is optional; with no zone the time is local.
  static std::optional<DateTime> FromIso8601(const std::string& text);

  // In local time, with the offset from UTC.
  std::string ToIso8601() const;
  // In local time, in a form that strftime takes.
  std::string Format(const char* form) const;

  bool operator==(const DateTime&) const = default;
};

namespace DateTimeHelper {

DateTime ConvertUnixTimestampToDateTime(double timestamp);
// In whole seconds, rounded down.
double ConvertDateTimeToUnixTimestamp(DateTime dateTime);
// "Just now", "3 hours ago" and so on; nothing for a date a day or more ahead.
std::optional<std::string> GetPrettyDate(DateTime date, DateTime now = DateTime::Now());

}  // namespace DateTimeHelper
}  // namespace tovake
