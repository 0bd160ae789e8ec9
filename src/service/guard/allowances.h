// How often one caller may do one thing. Counted in this instance's memory, so that refusing a flood costs no write:
// a restart forgets the counts, and each instance of a fleet counts its own callers.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tovake::service {

// A caller may do `burst` at once, and then one more each `every` milliseconds.
struct Allowance {
  std::string_view name;  // tells the counts of one allowance from another's
  int burst;
  int64_t every;
};

// Thread safe. A count is kept until it is whole again, so the memory grows with the callers who did something within
// the longest refill (burst times interval) of any allowance: a few hundred bytes for each, a flood's addresses
// included.
class Allowances {
 public:
  // Whether `caller` may do one more now; if so, that one is counted.
  bool Take(const Allowance& allowance, std::string_view caller, int64_t now);
  // Uncounts one that was taken by an attempt which did not happen after all.
  void GiveBack(const Allowance& allowance, std::string_view caller);

 private:
  // When each caller's allowance is whole again, in milliseconds since 1970.
  struct Shard {
    std::mutex lock;
    std::unordered_map<std::string, int64_t> fullAt;
    int64_t nextPrune = 0;
  };

  Shard& ShardOf(const std::string& key);

  std::array<Shard, 16> shards;
};

}  // namespace tovake::service
