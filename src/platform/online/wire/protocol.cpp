/*
 * Gives errors their names, HTTP codes and wording from one table, and reads values out of text
 * tables. An error crosses the wire as its name and message, and Error::Map turns the name back
 * into a code through the same table that produced it.
 */
#include "platform/online/wire/protocol.h"

#include <algorithm>

#include "platform/text/strings.h"

namespace tovake::wire {
namespace {

struct ErrorKind {
  ErrorCode code;
  const char* name;
  int httpCode;
  const char* httpStatus;
  const char* inWords;  // what a player reads when the service gave no message
};

// Two rows share 401, so the HTTP code alone cannot tell a missing sign-in from refused
// credentials; the name can. Names are part of the wire format, and renaming one breaks the other
// side's lookup.
constexpr ErrorKind kErrorKinds[] = {
    {ErrorCode::BadRequest, "BadRequest", 400, "Bad Request", "The service could not make sense of the request."},
    {ErrorCode::NotSignedIn, "NotSignedIn", 401, "Unauthorized", "You are not signed in."},
    {ErrorCode::InvalidCredentials, "InvalidCredentials", 401, "Unauthorized", "The sign-in was refused."},
    {ErrorCode::Forbidden, "Forbidden", 403, "Forbidden", "That is not allowed."},
    {ErrorCode::NotFound, "NotFound", 404, "Not Found", "That could not be found."},
    {ErrorCode::Conflict, "Conflict", 409, "Conflict", "That clashes with something already there."},
    {ErrorCode::TooLarge, "TooLarge", 413, "Content Too Large", "That is too much to send at once."},
    {ErrorCode::TooManyAttempts, "TooManyAttempts", 429, "Too Many Requests", "Too many tries. Please wait a moment."},
    {ErrorCode::Internal, "Internal", 500, "Internal Server Error", "Something went wrong on the server."},
    {ErrorCode::Unavailable, "Unavailable", 503, "Service Unavailable", "The server is busy. Please try again soon."},
    {ErrorCode::Unreachable, "Unreachable", 0, "No Connection", "Cannot reach the server."},
    {ErrorCode::TimedOut, "TimedOut", 0, "Timed Out", "The server did not answer in time."},
    {ErrorCode::BadAnswer, "BadAnswer", 502, "Bad Gateway", "The server sent an answer that could not be read."},
};

// Dereferences the search result unchecked, so a new ErrorCode needs its row in the table before
// it is used.
const ErrorKind& KindOf(ErrorCode code) { return *std::ranges::find(kErrorKinds, code, &ErrorKind::code); }

}  // namespace

int Error::HttpCode() const { return KindOf(code).httpCode; }
const char* Error::HttpStatus() const { return KindOf(code).httpStatus; }

// Players read this, so it says what happened in words; the code and status are there for a log that wants them.
std::string Error::Report() const { return IsBlank(message) ? KindOf(code).inWords : message; }

// Serves both directions. The name is filled in from the code first, so writing sends it, while
// reading replaces it and the lookup below sets the code. An unknown name leaves the code as it
// was, which is Internal in a fresh Error.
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

// Absent, unreadable and a stored "0" all give 0; a caller that must tell them apart needs
// FindValue.
int FindNumber(const TextTable& table, const std::string& key) {
  return ParseInt(FindValue(table, key).value_or("")).value_or(0);
}

}  // namespace tovake::wire
