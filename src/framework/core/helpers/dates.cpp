/*
 * Converts moments between milliseconds since the Unix epoch, ISO 8601 text, strftime forms and
 * phrases relative to now. Reading and writing both pass through whole seconds in the C time
 * functions, while the fraction is carried separately.
 */
#include "framework/core/helpers/dates.h"

#include <cmath>
#include <ctime>

#include "platform/scene/application.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace tovake {

DateTime DateTime::Now() { return DateTimeHelper::ConvertUnixTimestampToDateTime(App().clock.UnixTime()); }

std::optional<DateTime> DateTime::FromIso8601(const std::string& text) {
  // A negative tm_isdst makes mktime work out for itself whether daylight saving applies.
  std::tm fields{.tm_isdst = -1};
  const char* rest = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &fields);
  if (!rest) return std::nullopt;

  double fraction = 0;
  if (*rest == '.') {
    const std::string_view tail = rest;
    // The slice keeps its leading point, so ".25" is read as 0.25 of a second.
    const std::string_view digits = tail.substr(0, tail.find_first_not_of("0123456789", 1));
    fraction = ParseDouble(digits).value_or(0);
    rest += digits.size();
  }
  if (*rest == '\0') return DateTimeHelper::ConvertUnixTimestampToDateTime(std::mktime(&fields) + fraction);

  rest = strptime(rest, "%z", &fields);
  if (!rest || *rest != '\0') return std::nullopt;
  // The offset is saved first because timegm normalizes the fields and may overwrite it. For
  // 18:04:05+01:00 it is 3600, which gives 17:04:05 UTC.
  const long offset = fields.tm_gmtoff;
  return DateTimeHelper::ConvertUnixTimestampToDateTime(timegm(&fields) - offset + fraction);
}

std::string DateTime::ToIso8601() const {
  const std::string zone = Format("%z");
  // The remainder is made positive to match seconds that are rounded down: -250 ms becomes second
  // -1 and 750 ms. The zone "+0100" is split to read "+01:00".
  return FormatText("{0}.{1:000}{2}:{3}", Format("%Y-%m-%dT%H:%M:%S"), (unixMilliseconds % 1000 + 1000) % 1000,
                    zone.substr(0, 3), zone.substr(3));
}

std::string DateTime::Format(const char* form) const {
  const auto seconds = static_cast<std::time_t>(DateTimeHelper::ConvertDateTimeToUnixTimestamp(*this));
  std::tm fields{};
  localtime_r(&seconds, &fields);
  char text[128];
  // strftime returns 0 when the result does not fit the buffer, which gives an empty string.
  return {text, std::strftime(text, sizeof text, form, &fields)};
}

DateTime DateTimeHelper::ConvertUnixTimestampToDateTime(double timestamp) { return {std::llround(timestamp * 1000)}; }

double DateTimeHelper::ConvertDateTimeToUnixTimestamp(DateTime dateTime) {
  return std::floor(static_cast<double>(dateTime.unixMilliseconds) / 1000);
}

std::optional<std::string> DateTimeHelper::GetPrettyDate(DateTime date, DateTime now) {
  // Division truncates towards zero, so a date less than a day ahead has 0 days and reads "Just
  // now". Days are spans of 24 hours, not calendar days.
  const int64_t seconds = (now.unixMilliseconds - date.unixMilliseconds) / 1000;
  const int64_t days = seconds / 86400;
  if (days < 0) return std::nullopt;
  if (seconds < 60) return "Just now";
  if (seconds < 120) return "1 minute ago";
  if (seconds < 3600) return FormatText("{0} minutes ago", seconds / 60);
  if (seconds < 7200) return "1 hour ago";
  if (days == 0) return FormatText("{0} hours ago", seconds / 3600);
  if (days == 1) return "Yesterday";
  if (days < 7) return FormatText("{0} days ago", days);
  // Weeks are rounded up: 8 days give (8 + 6) / 7 = 2.
  if (days <= 90) return FormatText("{0} weeks ago", (days + 6) / 7);
  return date.Format("%x");
}

}  // namespace tovake
