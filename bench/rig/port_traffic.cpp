#include "rig/port_traffic.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <linux/filter.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tovake {
namespace {

constexpr uint8_t kUdp = 17;
// Enough of a datagram for its IP header at its longest and the UDP header: the kernel copies no more of it.
constexpr uint32_t kHeadersAtMost = 60 + 8;
constexpr int kPollMilliseconds = 100;  // how soon the counting thread sees that it is to stop

std::runtime_error Failure(const char* what) {
  return std::runtime_error(
      fmt::format("Cannot count a port's datagrams on loopback: {} ({})", what, std::strerror(errno)));
}

// In the kernel, so that only the port's datagrams wake the thread: IPv4, UDP, no later fragment, and the source port.
std::array<sock_filter, 9> FilterFor(uint16_t port) {
  return {{
      BPF_STMT(BPF_LD | BPF_B | BPF_ABS, 9),  // protocol
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kUdp, 0, 6),
      BPF_STMT(BPF_LD | BPF_H | BPF_ABS, 6),  // flags and fragment offset
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, 0x1fff, 4, 0),
      BPF_STMT(BPF_LDX | BPF_B | BPF_MSH, 0),  // the IP header's length
      BPF_STMT(BPF_LD | BPF_H | BPF_IND, 0),   // the UDP source port
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, port, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, kHeadersAtMost),
      BPF_STMT(BPF_RET | BPF_K, 0),
  }};
}

}  // namespace

PortTraffic::PortTraffic(uint16_t port) {
  socket = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(ETH_P_IP));
  if (socket < 0) throw Failure("no packet socket");
  auto filter = FilterFor(port);
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  sockaddr_ll address{};
  address.sll_family = AF_PACKET;
  address.sll_protocol = htons(ETH_P_IP);
  address.sll_ifindex = static_cast<int>(if_nametoindex("lo"));
  if (setsockopt(socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) != 0 ||
      bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const auto failure = Failure("no filter on loopback");
    close(socket);
    throw failure;
  }
  counting = std::jthread([this](const std::stop_token& stop) { Count(stop); });
}

PortTraffic::~PortTraffic() {
  counting.request_stop();
  counting.join();
  close(socket);
}

void PortTraffic::Count(const std::stop_token& stop) {
  std::array<uint8_t, kHeadersAtMost> headers{};
  while (!stop.stop_requested()) {
    pollfd ready{socket, POLLIN, 0};
    if (poll(&ready, 1, kPollMilliseconds) <= 0) continue;
    sockaddr_ll from{};
    socklen_t length = sizeof from;
    const ssize_t got =
        recvfrom(socket, headers.data(), headers.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
    // Loopback shows each datagram twice, going out and coming in: only the second is counted.
    if (got <= 0 || from.sll_pkttype == PACKET_OUTGOING) continue;
    const size_t ipLength = static_cast<size_t>(headers[0] & 0x0f) * 4;
    if (static_cast<size_t>(got) < ipLength + 8) continue;
    const size_t udpLength = static_cast<size_t>(headers[ipLength + 4]) << 8 | headers[ipLength + 5];
    if (udpLength < 8) continue;
    payloadBytes.fetch_add(udpLength - 8, std::memory_order_relaxed);
  }
}

}  // namespace tovake
