// How many challenges each address has been given lately, so that a crowd of addresses that receive cannot make a host
// answer every hello it sends, and still no forger can spend an honest address's share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tovake {

// A fixed table of leaky buckets, indexed by two keyed hashes of the address's host: no crowd can grow it, and no list
// fills up. An address is answered while either of its two buckets has room, and a challenge fills whichever are
// lowest, so that an honest address is refused only when attackers hold both of its buckets: with 200 attacking
// addresses about one honest address in 27,000, with 2,000 one in 270, and never one that an attacker can aim at, as
// the key is drawn when the budget is made and never shown. The port takes no part: an attacker has all of an address's
// ports.
//
// Only a hello with a valid cookie spends from a bucket, and a cookie proves that its sender receives at the address.
// So a forger, who does not, can fill no bucket; an address whose buckets are full gets no answer at all, not even a
// cookie, since only its own senders, or an attacker that shares both buckets, filled them.
class GreetingBudget {
 public:
  // Where an address's two buckets are: found once for each datagram, before anything else is done with it.
  struct Buckets {
    uint16_t first;
    uint16_t second;
  };

  // A whole match behind one router joins at once, and each may need its challenge said again: a burst of 12, and
  // two a second after it.
  static constexpr uint8_t kBurst = 12;
  static constexpr double kLeakInterval = 0.5;
  static constexpr size_t kBucketCount = 1 << 16;

  GreetingBudget();

  Buckets Of(uint32_t host) const;
  bool HasRoom(Buckets buckets) const;
  void Spend(Buckets buckets);
  // Empties every bucket by one for each interval since the last call. `now` is seconds on any steady clock.
  void Leak(double now);

 private:
  std::array<uint8_t, 16> key{};
  std::array<uint8_t, kBucketCount> levels{};
  double leakedAt = 0;
  bool isEmpty = true;  // then a leak need not look at the buckets, nor bring their pages into memory
};

}  // namespace tovake
