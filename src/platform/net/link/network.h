// Datagrams: they may be lost, doubled or reordered. Everything above this is the same on UDP and in simulation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tovake {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

// Small enough to cross any common link in one piece.
inline constexpr size_t kMaxDatagramSize = 1200;

struct NetAddress {
  uint32_t host = 0;
  uint16_t port = 0;

  bool operator==(const NetAddress&) const = default;
};

struct Datagram {
  NetAddress from;
  ByteView bytes;  // valid until the socket's next Receive
};

class Socket {
 public:
  virtual ~Socket() = default;
  virtual uint16_t Port() const = 0;
  virtual void Send(NetAddress to, ByteView bytes) = 0;
  // Never waits.
  virtual std::optional<Datagram> Receive() = 0;
};

// An application uses real UDP unless it is provided with another network.
class Network {
 public:
  virtual ~Network() = default;
  // Port 0 takes any free one. Null when the port is taken.
  virtual std::unique_ptr<Socket> Open(uint16_t port) = 0;
  virtual std::optional<NetAddress> Resolve(const std::string& host, uint16_t port) = 0;
};

class UdpNetwork final : public Network {
 public:
  std::unique_ptr<Socket> Open(uint16_t port) override;
  std::optional<NetAddress> Resolve(const std::string& host, uint16_t port) override;
};

}  // namespace tovake
