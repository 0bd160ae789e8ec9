// How the game and the service talk: `POST /v1/<operation>` with a request record as JSON and a bearer ticket,
// answered by the request's result record or by an error. A request record names its operation and its result.
#pragma once

#include "platform/json/json_mapping.h"

namespace tovake::wire {

inline constexpr const char* kDefaultAddress = "127.0.0.1:8460";
inline constexpr std::string_view kOperationPath = "/v1/";

enum class ErrorCode {
  BadRequest,
  NotSignedIn,
  InvalidCredentials,
  Forbidden,
  NotFound,
  Conflict,
  TooLarge,
  TooManyAttempts,
  Internal,
  Unavailable,
  // Never sent: the client makes these when no usable answer came.
  Unreachable,
  TimedOut,
  BadAnswer,
};

struct Error {
  ErrorCode code = ErrorCode::Internal;
  std::string message;  // fit to show to a player

  // 0 when the service did not answer.
  int HttpCode() const;
  const char* HttpStatus() const;
  std::string Report() const;
  bool RefusedCredentials() const { return code == ErrorCode::InvalidCredentials; }

  void Map(JsonMapper& json);
};

struct Empty {
  void Map(JsonMapper&) {}
};

// Names a player in lobbies and matchmaking.
struct EntityKey {
  static constexpr const char* kPlayerType = "title_player_account";

  std::string id;
  std::string type;

  bool operator==(const EntityKey&) const = default;
  void Map(JsonMapper& json) { json.Required("id", id)("type", type); }
};

using TextTable = std::map<std::string, std::string>;

std::optional<std::string> FindValue(const TextTable& table, const std::string& key);
// 0 for a value that is absent, or is not a whole number.
int FindNumber(const TextTable& table, const std::string& key);

}  // namespace tovake::wire
