#include "platform/net/link/network.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <utility>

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

// Reads and writes through recvmmsg and sendmmsg, so that several datagrams cost one call to the system.
class UdpSocket final : public Socket {
 public:
  // The headers point at the slots for good: a call to the system then touches no more of them than it uses.
  explicit UdpSocket(ENetSocket socket) : socket(socket) {
    for (size_t i = 0; i < kBatch; ++i) {
      Point(outgoingHeaders[i], outgoingPieces[i], outgoing[i]);
      Point(incomingHeaders[i], incomingPieces[i], incoming[i]);
      incomingPieces[i].iov_len = incoming[i].bytes.size();
    }
  }
  UdpSocket(const UdpSocket&) = delete;
  ~UdpSocket() override {
    ReleaseSends();
    enet_socket_destroy(socket);
  }

  uint16_t Port() const override {
    ENetAddress address{};
    enet_socket_get_address(socket, &address);
    return address.port;
  }

  void Send(NetAddress to, ByteView bytes) override {
    if (bytes.size() > kMaxDatagramSize) return LogError("A datagram of {} bytes was not sent", bytes.size());
    Slot& slot = outgoing[heldCount];
    std::copy(bytes.begin(), bytes.end(), slot.bytes.begin());
    slot.address = ToSystem(to);
    outgoingPieces[heldCount++].iov_len = bytes.size();
    if (!isHolding || heldCount == kBatch) SendHeld();
  }

  std::optional<Datagram> Receive() override {
    if (nextReceived == receivedCount && !FillReceived()) return std::nullopt;
    const Slot& slot = incoming[nextReceived];
    const mmsghdr& header = incomingHeaders[nextReceived++];
    // An oversized datagram reads as an empty one, so that those behind it are not held up.
    const size_t size = header.msg_hdr.msg_flags & MSG_TRUNC ? 0 : header.msg_len;
    return Datagram{FromSystem(slot.address), {slot.bytes.data(), size}};
  }

 private:
  static constexpr size_t kBatch = 16;

  struct Slot {
    std::array<uint8_t, kMaxDatagramSize> bytes;
    sockaddr_in address{};
  };

  static void Point(mmsghdr& header, iovec& piece, Slot& slot) {
    piece.iov_base = slot.bytes.data();
    header.msg_hdr.msg_name = &slot.address;
    header.msg_hdr.msg_namelen = sizeof(sockaddr_in);
    header.msg_hdr.msg_iov = &piece;
    header.msg_hdr.msg_iovlen = 1;
  }

  static sockaddr_in ToSystem(NetAddress address) {
    sockaddr_in system{};
    system.sin_family = AF_INET;
    system.sin_addr.s_addr = address.host;  // both in the network's byte order, as ENet keeps them
    system.sin_port = htons(address.port);
    return system;
  }

  static NetAddress FromSystem(const sockaddr_in& system) { return {system.sin_addr.s_addr, ntohs(system.sin_port)}; }

  void HoldSends() override { isHolding = true; }

  void ReleaseSends() override {
    isHolding = false;
    SendHeld();
  }

  // A datagram that the system refuses is dropped, as a lost one would be, and the rest still go.
  void SendHeld() {
    for (size_t sent = 0; sent < heldCount;) {
      const int count =
          sendmmsg(socket, outgoingHeaders.data() + sent, static_cast<unsigned>(heldCount - sent), MSG_NOSIGNAL);
      if (count < 0 && errno == EINTR) continue;
      sent += count > 0 ? static_cast<size_t>(count) : 1;
    }
    heldCount = 0;
  }

  // Reads what has come in, up to a batch. A batch that came short found the socket empty, so the next call to the
  // system is left to the next poll.
  bool FillReceived() {
    nextReceived = receivedCount = 0;
    if (std::exchange(isDrained, false)) return false;
    const int count = recvmmsg(socket, incomingHeaders.data(), kBatch, MSG_DONTWAIT, nullptr);
    if (count <= 0) {
      if (count == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return false;
      // Such as word of an earlier datagram that did not arrive: one empty datagram, and the next call reads on.
      incoming[0].address = {};
      incomingHeaders[0].msg_len = 0;
      incomingHeaders[0].msg_hdr.msg_flags = 0;
      receivedCount = 1;
      return true;
    }
    // The system writes the length of each sender's address over the room given for it, which the next call needs.
    for (int i = 0; i < count; ++i) incomingHeaders[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
    receivedCount = static_cast<size_t>(count);
    isDrained = receivedCount < kBatch;
    return true;
  }

  ENetSocket socket;
  std::array<Slot, kBatch> outgoing;
  std::array<iovec, kBatch> outgoingPieces{};
  std::array<mmsghdr, kBatch> outgoingHeaders{};
  size_t heldCount = 0;
  bool isHolding = false;
  std::array<Slot, kBatch> incoming;
  std::array<iovec, kBatch> incomingPieces{};
  std::array<mmsghdr, kBatch> incomingHeaders{};
  size_t nextReceived = 0;
  size_t receivedCount = 0;
  bool isDrained = false;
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
