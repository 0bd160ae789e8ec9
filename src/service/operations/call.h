#pragma once

#include "service/guard/limits.h"
#include "service/service.h"

namespace tovake::service {

using wire::ErrorCode;

// Ends an operation, undoing all that it did.
struct Refusal : std::exception {
  explicit Refusal(wire::Error error) : error(std::move(error)) {}
  wire::Error error;
};

template <class Condition>
void Require(const Condition& holds, ErrorCode code, const char* message) {
  if (!holds) throw Refusal({code, message});
}

// One attempt at one operation, inside its transaction.
struct Call {
  Database& db;
  const Settings& settings;
  Passwords& passwords;
  Allowances& allowances;
  int64_t now;
  std::string caller;        // the id of the player or the server whose ticket came with the request
  std::string callerEntity;  // a player's, read with the ticket, so that checking it costs no further statement
  std::string_view peerAddress;
  bool isDeveloper = false;  // the service is in development mode, or the request came from a developer's code
  std::optional<wire::Error> refusalAfterCommit;  // for a refusal that must leave a trace
  std::vector<std::pair<const Allowance*, std::string>> spent;

  std::string NewId() const { return RandomText(settings.random, 20); }
  std::string NewSecret() const { return RandomSecret(settings.random); }

  // Each gives a player's id, and refuses when there is no such player. A typed id may be in either case.
  std::string FindPlayer(std::string_view playerId) const;
  std::string FindPlayer(const wire::EntityKey& entity) const;
  void RequireOwn(const wire::EntityKey& entity) const;

  // Refuses with `message` a caller who has used up `allowance`. What is taken stays taken when the operation refuses
  // or succeeds, and is given back when the attempt is undone to be run again.
  void Spend(const Allowance& allowance, std::string_view who, const char* message);
  void GiveBackSpent();
  // The same, counted in the database, so that it holds across instances; it is undone with the operation. `amount`
  // is how many of the allowance's units are taken at once.
  void SpendStored(const Allowance& allowance, std::string_view who, const char* message, int64_t amount = 1);
};

inline wire::EntityKey PlayerEntity(std::string id) { return {std::move(id), wire::EntityKey::kPlayerType}; }

// An empty list of keys asks for everything.
bool IsAskedFor(const std::vector<std::string>& keys, std::string_view key);
bool Contains(const std::vector<std::string>& list, std::string_view item);

}  // namespace tovake::service
