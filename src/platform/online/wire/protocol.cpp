#include "platform/online/wire/protocol.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/text/strings.h"

namespace tovake::wire {
namespace {

struct ErrorKind {
  ErrorCode code;
  const char* name;
  int httpCode;
  const char* httpStatus;
};

constexpr ErrorKind kErrorKinds[] = {
    {ErrorCode::BadRequest, "BadRequest", 400, "Bad Request"},
    {ErrorCode::NotSignedIn, "NotSignedIn", 401, "Unauthorized"},
    {ErrorCode::InvalidCredentials, "InvalidCredentials", 401, "Unauthorized"},
    {ErrorCode::Forbidden, "Forbidden", 403, "Forbidden"},
    {ErrorCode::NotFound, "NotFound", 404, "Not Found"},
    {ErrorCode::Conflict, "Conflict", 409, "Conflict"},
    {ErrorCode::TooLarge, "TooLarge", 413, "Content Too Large"},
    {ErrorCode::TooManyAttempts, "TooManyAttempts", 429, "Too Many Requests"},
    {ErrorCode::Internal, "Internal", 500, "Internal Server Error"},
    {ErrorCode::Unavailable, "Unavailable", 503, "Service Unavailable"},
    {ErrorCode::Unreachable, "Unreachable", 0, "No Connection"},
    {ErrorCode::TimedOut, "TimedOut", 0, "Timed Out"},
    {ErrorCode::BadAnswer, "BadAnswer", 502, "Bad Gateway"},
};

const ErrorKind& KindOf(ErrorCode code) { return *std::ranges::find(kErrorKinds, code, &ErrorKind::code); }

}  // namespace

int Error::HttpCode() const { return KindOf(code).httpCode; }
const char* Error::HttpStatus() const { return KindOf(code).httpStatus; }

std::string Error::Report() const {
  return HttpCode() == 0 ? fmt::format("{} ({})", message, HttpStatus())
                         : fmt::format("{} ({} {})", message, HttpCode(), HttpStatus());
}

void Error::Map(JsonMapper& json) {
  std::string name = KindOf(code).name;
  json.Required("code", name).Required("message", message);
  // A code from a newer service still carries its message.
  const auto kind = std::ranges::find(kErrorKinds, name, &ErrorKind::name);
  if (kind != std::end(kErrorKinds) && kind->code != code) code = kind->code;
}

std::optional<std::string> FindValue(const TextTable& table, const std::string& key) {
  const auto found = table.find(key);
  return found == table.end() ? std::nullopt : std::optional(found->second);
}

int FindNumber(const TextTable& table, const std::string& key) {
  return ParseInt(FindValue(table, key).value_or("")).value_or(0);
}

}  // namespace tovake::wire
