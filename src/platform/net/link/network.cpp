#include "platform/net/link/network.h"

#include <enet/enet.h>
#include <sys/socket.h>

#include <array>
#include <atomic>

#include "platform/scene/log.h"

namespace tovake {
namespace {

// Room for what a flood of small datagrams brings in a long frame, so that the players' datagrams among it are still
// there when the host reads. The system grants at most its limit (net.core.rmem_max on Linux), unless this process may
// pass it.
constexpr int kReceiveBufferSize = 4 << 20;

void EnlargeReceiveBuffer(ENetSocket socket) {
#ifdef SO_RCVBUFFORCE
  if (setsockopt(socket, SOL_SOCKET, SO_RCVBUFFORCE, &kReceiveBufferSize, sizeof(kReceiveBufferSize)) == 0) return;
#endif
  enet_socket_set_option(socket, ENET_SOCKOPT_RCVBUF, kReceiveBufferSize);
  // Linux doubles what it is asked for, the other half being for its bookkeeping, and reports that.
  int granted = 0;
  socklen_t size = sizeof(granted);
  if (getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &granted, &size) != 0 || granted / 2 >= kReceiveBufferSize) return;
  static std::atomic<bool> hasWarned = false;
  if (hasWarned.exchange(true)) return;
  LogWarning(
      "A UDP socket got a receive buffer of {} KiB, under the {} KiB asked for, so that a flood can crowd "
      "players out of it. Raise the system's limit: sysctl -w net.core.rmem_max={}",
      granted / 2 / 1024, kReceiveBufferSize / 1024, kReceiveBufferSize);
}

class UdpSocket final : public Socket {
 public:
  explicit UdpSocket(ENetSocket socket) : socket(socket) {}
  UdpSocket(const UdpSocket&) = delete;
  ~UdpSocket() override { enet_socket_destroy(socket); }

  uint16_t Port() const override {
    ENetAddress address{};
    enet_socket_get_address(socket, &address);
    return address.port;
  }

  void Send(NetAddress to, ByteView bytes) override {
    const ENetAddress address{to.host, to.port};
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    enet_socket_send(socket, &address, &buffer, 1);
  }

  std::optional<Datagram> Receive() override {
    ENetAddress address{};
    ENetBuffer buffer;
    buffer.data = received.data();
    buffer.dataLength = received.size();
    const int size = enet_socket_receive(socket, &address, &buffer, 1);
    if (size == 0) return std::nullopt;
    // An oversized datagram reads as an empty one, so that those behind it are not held up.
    return Datagram{{address.host, address.port}, {received.data(), size < 0 ? 0 : static_cast<size_t>(size)}};
  }

 private:
  ENetSocket socket;
  std::array<uint8_t, kMaxDatagramSize> received{};
};

}  // namespace

std::unique_ptr<Socket> UdpNetwork::Open(uint16_t port) {
  [[maybe_unused]] static const int initialized = enet_initialize();
  const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (socket == ENET_SOCKET_NULL) return nullptr;
  auto result = std::make_unique<UdpSocket>(socket);
  const ENetAddress address{ENET_HOST_ANY, port};
  if (enet_socket_bind(socket, &address) != 0) return nullptr;
  enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
  EnlargeReceiveBuffer(socket);
  return result;
}

std::optional<NetAddress> UdpNetwork::Resolve(const std::string& host, uint16_t port) {
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) return std::nullopt;
  return NetAddress{address.host, port};
}

}  // namespace tovake
