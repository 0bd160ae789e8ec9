/*
 * Gives operations their common checks: finding a player, proving ownership and limiting attempts.
 * Each refuses by throwing through Require, so code after a call can rely on it having held. Spend
 * counts in `allowances` and notes what it took, so that GiveBackSpent can return it; SpendStored
 * counts in the database instead.
 */
#include "service/operations/call.h"

#include <algorithm>

#include "platform/text/strings.h"

namespace tovake::service {

std::string Call::FindPlayer(std::string_view playerId) const {
  std::string id = ToUpper(Trim(playerId));
  Require(db.First("SELECT 1 FROM accounts WHERE id = $1", id), ErrorCode::NotFound, "No player has that id.");
  return id;
}

std::string Call::FindPlayer(const wire::EntityKey& entity) const {
  const auto account = db.First("SELECT id FROM accounts WHERE entity = $1", entity.id);
  Require(account, ErrorCode::NotFound, "No player has that entity id.");
  return account->Text(0);
}

void Call::RequireOwn(const wire::EntityKey& entity) const {
  // Without an entity read along with the ticket, the database is asked instead.
  if (!callerEntity.empty()) {
    return Require(entity.id == callerEntity, ErrorCode::Forbidden, "You can act only for your own account.");
  }
  Require(db.First("SELECT 1 FROM accounts WHERE id = $1 AND entity = $2", caller, entity.id), ErrorCode::Forbidden,
          "You can act only for your own account.");
}

void Call::Spend(const Allowance& allowance, std::string_view who, const char* message) {
  Require(allowances.Take(allowance, who, now), ErrorCode::TooManyAttempts, message);
  // Noted only after Take succeeds, so a refused attempt gives nothing back that it never took.
  spent.emplace_back(&allowance, who);
}

void Call::GiveBackSpent() {
  for (const auto& [allowance, who] : spent) allowances.GiveBack(*allowance, who);
  spent.clear();
}

void Call::SpendStored(const Allowance& allowance, std::string_view who, const char* message, int64_t amount) {
  std::string key(allowance.name);
  key += '\n';
  key += who;
  const auto stored = db.First("SELECT full_at FROM stored_allowances WHERE key = $1", key);
  // One timestamp holds the whole count: when the allowance will be full again. With `every` 10
  // and `burst` 3, takes at time 100 move it to 110, 120 and 130; a fourth would make it 140,
  // which is 40 ahead and over 30, so it is refused.
  const int64_t fullAt = std::max(stored ? stored->Integer(0) : now, now) + amount * allowance.every;
  Require(fullAt - now <= allowance.burst * allowance.every, ErrorCode::TooManyAttempts, message);
  db.Run("INSERT INTO stored_allowances VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET full_at = $2", key, fullAt);
}

bool IsAskedFor(const std::vector<std::string>& keys, std::string_view key) {
  return keys.empty() || Contains(keys, key);
}

bool Contains(const std::vector<std::string>& list, std::string_view item) {
  return std::ranges::find(list, item) != list.end();
}

}  // namespace tovake::service
