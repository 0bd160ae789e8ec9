// Counts what one UDP port on loopback sends, as the kernel carries it, for a program that keeps no count of its own.
// /proc/PID/io would not do: a datagram goes out through sendto or sendmsg, which the process's write counts leave out.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace tovake {

class PortTraffic {
 public:
  // Starts counting the datagrams sent from this port of any 127.0.0.0/8 address. Throws, saying why, where the process
  // may not capture on loopback (it needs CAP_NET_RAW).
  explicit PortTraffic(uint16_t port);
  PortTraffic(const PortTraffic&) = delete;
  ~PortTraffic();

  // Payload bytes, without the UDP and IP headers, since the start.
  uint64_t PayloadBytes() const { return payloadBytes.load(std::memory_order_relaxed); }

 private:
  void Count(const std::stop_token& stop);

  int socket = -1;
  std::atomic<uint64_t> payloadBytes{0};
  std::jthread counting;
};

}  // namespace tovake
