#include "platform/net/link/greeting_budget.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tovake {

static_assert(GreetingBudget::kBucketCount <= 1 << 16, "a bucket's index is 16 bits");
static_assert((GreetingBudget::kBucketCount & (GreetingBudget::kBucketCount - 1)) == 0, "a power of two");

GreetingBudget::GreetingBudget() {
  if (sodium_init() < 0) throw std::runtime_error("The system offers no secure random numbers.");
  static_assert(sizeof(key) == crypto_shorthash_KEYBYTES);
  randombytes_buf(key.data(), key.size());
}

GreetingBudget::Buckets GreetingBudget::Of(uint32_t host) const {
  std::array<uint8_t, 4> input{};
  for (int i = 0; i < 4; ++i) input[i] = static_cast<uint8_t>(host >> (8 * i));
  std::array<uint8_t, crypto_shorthash_BYTES> hash{};
  crypto_shorthash(hash.data(), input.data(), input.size(), key.data());
  const auto index = [&](int at) {
    return static_cast<uint16_t>((hash[at] | hash[at + 1] << 8 | hash[at + 2] << 16) & (kBucketCount - 1));
  };
  // The second half of the hash is independent of the first, so the two buckets are as good as two hashes.
  Buckets buckets{index(0), index(4)};
  if (buckets.second == buckets.first) buckets.second = static_cast<uint16_t>((buckets.first + 1) & (kBucketCount - 1));
  return buckets;
}

bool GreetingBudget::HasRoom(Buckets buckets) const {
  return std::min(levels[buckets.first], levels[buckets.second]) < kBurst;
}

// Raising only the lower bucket keeps an attacker's address from filling the other one, which an honest address may
// share, beyond what it needs.
void GreetingBudget::Spend(Buckets buckets) {
  uint8_t& first = levels[buckets.first];
  uint8_t& second = levels[buckets.second];
  const uint8_t lowest = std::min(first, second);
  if (lowest >= kBurst) return;
  isEmpty = false;
  if (first == lowest) ++first;
  if (second == lowest) ++second;
}

void GreetingBudget::Leak(double now) {
  if (now < leakedAt + kLeakInterval) return;
  const double intervals = std::floor((now - leakedAt) / kLeakInterval);
  leakedAt += intervals * kLeakInterval;
  if (isEmpty) return;
  const auto drop = static_cast<uint8_t>(std::min<double>(intervals, kBurst));
  uint8_t highest = 0;
  for (uint8_t& level : levels) {
    if (level == 0) continue;
    level = level > drop ? level - drop : 0;
    highest = std::max(highest, level);
  }
  isEmpty = highest == 0;
}

}  // namespace tovake
