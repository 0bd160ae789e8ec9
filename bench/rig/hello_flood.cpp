#include "rig/hello_flood.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/net/link/links.h"

namespace tovake {
namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// Keeps the hello that a joiner says first.
struct Recorder final : Socket {
  uint16_t Port() const override { return 0; }
  void Send(NetAddress, ByteView bytes) override { sent.assign(bytes.begin(), bytes.end()); }
  std::optional<Datagram> Receive() override { return std::nullopt; }

  Bytes sent;
};

Bytes AFirstHello() {
  auto owned = std::make_unique<Recorder>();
  Recorder& recorder = *owned;
  ClientLink joiner(std::move(owned), {.address = {0, 1}}, 0);
  joiner.Receive(0);
  return recorder.sent;
}

sockaddr_in LoopbackAddress(uint32_t host, uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(host);
  address.sin_port = htons(port);
  return address;
}

uint32_t FloodAddress(const HelloFlood::Setup& setup, int port) {
  if (setup.addresses <= 1) return (kLoopback & ~0xFFu) | setup.lastByteOfAddress;
  const int index = port % setup.addresses;
  return 0x7F000000u | (66u + index / 250) << 8 | (1u + index % 250);
}

}  // namespace

HelloFlood::HelloFlood(uint16_t hostPort, Setup chosen)
    : setup(chosen),
      host(LoopbackAddress(kLoopback, hostPort)),
      firstHello(AFirstHello()),
      noise(2 * kMaxDatagramSize) {
  if (setup.lastByteOfAddress <= 1) throw std::invalid_argument("A flood must not come from the players' address");
  for (int i = 0; i <= setup.ports; ++i) {
    const sockaddr_in own = LoopbackAddress(FloodAddress(setup, i), 0);
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (socket >= 0) sockets.push_back(socket);
    if (socket < 0 || bind(socket, reinterpret_cast<const sockaddr*>(&own), sizeof(own)) != 0) {
      CloseAll();
      throw std::runtime_error(fmt::format("A flood cannot open and bind socket {}: {}", i, std::strerror(errno)));
    }
  }
  hellos.assign(setup.ports, firstHello);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
}

HelloFlood::~HelloFlood() { CloseAll(); }

void HelloFlood::CloseAll() {
  for (const int socket : std::exchange(sockets, {})) close(socket);
}

void HelloFlood::SendUntil(double now) {
  if (start < 0) start = now;
  const auto due = [&](double perSecond) { return static_cast<uint64_t>(std::floor((now - start) * perSecond)); };
  for (const uint64_t hellosDue = due(setup.hellosPerSecond); counts.hellos < hellosDue;) SendHello();
  for (const uint64_t junkDue = due(setup.junkPerSecond); counts.junk < junkDue;) SendJunk();
}

// Each port in turn reads what the host said to it since its last hello, and says hello again.
void HelloFlood::SendHello() {
  const size_t port = std::exchange(nextPort, (nextPort + 1) % hellos.size());
  TakeAnswers(port);
  const Bytes& hello = hellos[port];
  sendto(sockets[port], hello.data(), hello.size(), 0, reinterpret_cast<const sockaddr*>(&host), sizeof(host));
  ++counts.hellos;
}

void HelloFlood::TakeAnswers(size_t port) {
  std::array<uint8_t, kMaxDatagramSize> answer{};
  for (ssize_t size; (size = recv(sockets[port], answer.data(), answer.size(), 0)) > 0;) {
    if (answer[0] == static_cast<uint8_t>(PacketKind::Challenge)) ++counts.challenges;
    if (answer[0] != static_cast<uint8_t>(PacketKind::Cookie)) continue;
    // A cookie comes with the key that it is for, in the shape of a hello: said back, it is the proof.
    ++counts.cookies;
    hellos[port].assign(answer.begin(), answer.begin() + size);
    hellos[port][0] = static_cast<uint8_t>(PacketKind::Hello);
  }
}

void HelloFlood::SendJunk() {
  const size_t size = 1 + random() % kMaxDatagramSize;
  const uint8_t* bytes = noise.data() + random() % kMaxDatagramSize;
  sendto(sockets.back(), bytes, size, 0, reinterpret_cast<const sockaddr*>(&host), sizeof(host));
  ++counts.junk;
}

}  // namespace tovake
