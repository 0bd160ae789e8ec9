#include "service/guard/allowances.h"

#include <algorithm>
#include <functional>

namespace tovake::service {
namespace {

constexpr size_t kPruneAbove = 4096;  // counts in a shard before the whole ones are looked for

std::string KeyOf(const Allowance& allowance, std::string_view caller) {
  std::string key(allowance.name);
  key += '\n';
  key += caller;
  return key;
}

}  // namespace

Allowances::Shard& Allowances::ShardOf(const std::string& key) {
  return shards[std::hash<std::string>()(key) % shards.size()];
}

bool Allowances::Take(const Allowance& allowance, std::string_view caller, int64_t now) {
  std::string key = KeyOf(allowance, caller);
  Shard& shard = ShardOf(key);
  const std::lock_guard guard(shard.lock);
  if (shard.fullAt.size() > kPruneAbove && now >= shard.nextPrune) {
    std::erase_if(shard.fullAt, [now](const auto& count) { return count.second <= now; });
    // However many remain, the next look is some time off, so that a shard full of live counts is not swept each call.
    shard.nextPrune = now + 1000;
  }
  const auto [count, isNew] = shard.fullAt.try_emplace(std::move(key), now);
  const int64_t fullAt = std::max(count->second, now);
  if (fullAt + allowance.every - now > allowance.burst * allowance.every) return false;
  count->second = fullAt + allowance.every;
  return true;
}

void Allowances::GiveBack(const Allowance& allowance, std::string_view caller) {
  const std::string key = KeyOf(allowance, caller);
  Shard& shard = ShardOf(key);
  const std::lock_guard guard(shard.lock);
  if (const auto count = shard.fullAt.find(key); count != shard.fullAt.end()) count->second -= allowance.every;
}

}  // namespace tovake::service
