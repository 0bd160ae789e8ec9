// What a player has earned: per-player data, statistics, currencies, and the functions that change several at once.
#pragma once

#include "platform/online/wire/protocol.h"

namespace tovake::wire {

// A key with no value is removed.
using DataChanges = std::map<std::string, std::optional<std::string>>;

struct PlayerData {
  std::string playerId;
  TextTable data;

  void Map(JsonMapper& json) { json("playerId", playerId)("data", data); }
};

struct GetPlayerData {
  static constexpr const char* kOperation = "GetPlayerData";
  using Result = PlayerData;

  std::vector<std::string> keys;        // empty for all
  std::optional<std::string> playerId;  // none for the caller; of others only public values come back

  void Map(JsonMapper& json) { json("keys", keys)("playerId", playerId); }
};

// The caller's values that only the service writes.
struct GetReadOnlyData {
  static constexpr const char* kOperation = "GetReadOnlyData";
  using Result = PlayerData;

  std::vector<std::string> keys;

  void Map(JsonMapper& json) { json("keys", keys); }
};

struct UpdatePlayerData {
  static constexpr const char* kOperation = "UpdatePlayerData";
  using Result = Empty;

  DataChanges data;
  bool isPublic = false;

  void Map(JsonMapper& json) { json.Required("data", data)("isPublic", isPublic); }
};

// The server interface: a session's host may read and write the battle log of those who joined it, and read which
// heroes they have unlocked.
struct HostGetPlayerData {
  static constexpr const char* kOperation = "HostGetPlayerData";
  using Result = PlayerData;

  std::string playerId;
  std::vector<std::string> keys;

  void Map(JsonMapper& json) { json.Required("playerId", playerId).Required("keys", keys); }
};

struct HostUpdatePlayerData {
  static constexpr const char* kOperation = "HostUpdatePlayerData";
  using Result = Empty;

  std::string playerId;
  DataChanges data;

  void Map(JsonMapper& json) { json.Required("playerId", playerId).Required("data", data); }
};

struct Statistic {
  std::string name;
  int value = 0;

  void Map(JsonMapper& json) { json.Required("name", name).Required("value", value); }
};

struct Statistics {
  std::vector<Statistic> statistics;

  void Map(JsonMapper& json) { json.Required("statistics", statistics); }
};

struct UpdateStatistics : Statistics {
  static constexpr const char* kOperation = "UpdateStatistics";
  static constexpr bool kKeepsOrder = true;  // the last write stands, so none may overtake another
  using Result = Empty;
};

struct GetStatistics {
  static constexpr const char* kOperation = "GetStatistics";
  using Result = Statistics;

  std::vector<std::string> names;  // empty for all

  void Map(JsonMapper& json) { json("names", names); }
};

struct LeaderboardEntry {
  std::string playerId;
  std::string displayName;
  std::string avatarUrl;
  int value = 0;
  int position = 0;  // 0 is the best

  void Map(JsonMapper& json) {
    json("playerId", playerId)("displayName", displayName)("avatarUrl", avatarUrl);
    json("value", value)("position", position);
  }
};

struct Leaderboard {
  std::vector<LeaderboardEntry> entries;

  void Map(JsonMapper& json) { json("entries", entries); }
};

struct GetLeaderboard {
  static constexpr const char* kOperation = "GetLeaderboard";
  using Result = Leaderboard;

  std::string statistic;
  int count = 10;

  void Map(JsonMapper& json) { json.Required("statistic", statistic)("count", count); }
};

struct GetOwnLeaderboardEntry {
  static constexpr const char* kOperation = "GetOwnLeaderboardEntry";
  using Result = Leaderboard;

  std::string statistic;

  void Map(JsonMapper& json) { json.Required("statistic", statistic); }
};

struct Inventory {
  std::map<std::string, int> currencies;

  void Map(JsonMapper& json) { json("currencies", currencies); }
};

struct GetInventory : Empty {
  static constexpr const char* kOperation = "GetInventory";
  using Result = Inventory;
};

struct CurrencyBalance {
  std::string currency;
  int balance = 0;

  void Map(JsonMapper& json) { json("currency", currency)("balance", balance); }
};

struct CurrencyChange {
  using Result = CurrencyBalance;

  std::string currency;
  int amount = 0;

  void Map(JsonMapper& json) { json.Required("currency", currency).Required("amount", amount); }
};

struct AddCurrency : CurrencyChange {
  static constexpr const char* kOperation = "AddCurrency";
};

struct SubtractCurrency : CurrencyChange {
  static constexpr const char* kOperation = "SubtractCurrency";
};

struct FunctionResult {
  std::string function;
  int64_t milliseconds = 0;
  Json result;
  bool tooLarge = false;  // the function ran, but its result is left out

  void Map(JsonMapper& json) {
    json("function", function)("milliseconds", milliseconds)("result", result)("tooLarge", tooLarge);
  }
};

struct RunFunction {
  static constexpr const char* kOperation = "RunFunction";
  using Result = FunctionResult;

  std::string function;
  Json arguments;
  std::optional<EntityKey> entity;
  bool generateEvent = false;  // accepted, but the service keeps no event stream

  void Map(JsonMapper& json) {
    json.Required("function", function)("arguments", arguments)("entity", entity)("generateEvent", generateEvent);
  }
};

}  // namespace tovake::wire
