#pragma once

#include <map>
#include <random>

#include "platform/net/link/network.h"

namespace tovake {

struct LinkConditions {
  double roundTrip = 0;   // seconds
  double jitter = 0;      // each datagram's delay is off by up to half of this, either way, which also reorders them
  double loss = 0;        // 0 to 1
  double duplicates = 0;  // 0 to 1
};

// A network inside one process, on a clock of its own. The same seed loses and delays the same datagrams. It is one
// machine, so that only ports tell peers apart, and it must outlive its sockets.
class SimulatedNetwork final : public Network {
 public:
  struct Traffic {
    uint64_t sent = 0;  // bytes, lost ones included
    uint64_t addressed = 0;
    uint64_t addressedDatagrams = 0;
  };

  explicit SimulatedNetwork(uint64_t seed = 1) : random(seed) {}

  std::unique_ptr<Socket> Open(uint16_t port) override;
  std::optional<NetAddress> Resolve(const std::string& host, uint16_t port) override;

  void Advance(double seconds) { now += seconds; }
  Traffic TrafficOf(uint16_t port) { return traffic[port]; }

  LinkConditions conditions;

 private:
  class Endpoint;
  struct InFlight {
    uint16_t from = 0;
    Bytes bytes;
  };
  using Inbox = std::multimap<double, InFlight>;  // by time of arrival

  void Post(uint16_t from, uint16_t to, ByteView bytes);
  double Draw();

  std::mt19937_64 random;
  double now = 0;
  uint16_t nextFreePort = 40000;
  std::map<uint16_t, Inbox> inboxes;
  std::map<uint16_t, Traffic> traffic;
};

}  // namespace tovake
