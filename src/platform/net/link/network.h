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

 private:
  friend class SendBatch;

  // Between these, a socket may hold its datagrams back, to send them all in one go at the end.
  virtual void HoldSends() {}
  virtual void ReleaseSends() {}
};

// While it lives, what its socket is given to send goes out together when it ends, in as few calls to the system as
// it allows: for the states that a host sends all its clients at once.
class SendBatch {
 public:
  explicit SendBatch(Socket& socket) : socket(socket) { socket.HoldSends(); }
  SendBatch(const SendBatch&) = delete;
  SendBatch& operator=(const SendBatch&) = delete;
  ~SendBatch() { socket.ReleaseSends(); }

 private:
  Socket& socket;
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
