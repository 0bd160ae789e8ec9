/*
 * Delivers datagrams between endpoints through one inbox per open port, sorted by arrival time.
 * Posting decides loss, copies and delay by seeded draws, and receiving gives out what is due on
 * the network's clock, which moves only by Advance.
 */
#include "platform/net/link/simulated_network.h"

namespace tovake {

class SimulatedNetwork::Endpoint final : public Socket {
 public:
  // Looking up the inbox creates it, which marks the port as open. References into a map outlast
  // changes to its other entries.
  Endpoint(SimulatedNetwork& network, uint16_t port) : network(network), port(port), inbox(network.inboxes[port]) {}
  Endpoint(const Endpoint&) = delete;
  ~Endpoint() override { network.inboxes.erase(port); }

  uint16_t Port() const override { return port; }
  void Send(NetAddress to, ByteView bytes) override { network.Post(port, to.port, bytes); }

  std::optional<Datagram> Receive() override {
    if (inbox.empty() || inbox.begin()->first > network.now) return std::nullopt;
    // Kept in the endpoint, as the datagram given out only views these bytes.
    received = std::move(inbox.extract(inbox.begin()).mapped());
    return Datagram{{0, received.from}, received.bytes};
  }

 private:
  SimulatedNetwork& network;
  uint16_t port;
  Inbox& inbox;
  InFlight received;
};

std::unique_ptr<Socket> SimulatedNetwork::Open(uint16_t port) {
  if (port == 0) port = nextFreePort++;
  if (inboxes.contains(port)) return nullptr;
  return std::make_unique<Endpoint>(*this, port);
}

std::optional<NetAddress> SimulatedNetwork::Resolve(const std::string&, uint16_t port) { return NetAddress{0, port}; }

void SimulatedNetwork::Post(uint16_t from, uint16_t to, ByteView bytes) {
  traffic[from].sent += bytes.size();
  traffic[to].addressed += bytes.size();
  ++traffic[to].addressedDatagrams;
  const auto inbox = inboxes.find(to);
  // A closed port or an oversized datagram uses up no draw, so it does not shift the later ones.
  if (inbox == inboxes.end() || bytes.size() > kMaxDatagramSize || Draw() < conditions.loss) return;
  for (int copies = Draw() < conditions.duplicates ? 2 : 1; copies > 0; --copies) {
    // A round trip of 0.1 and a jitter of 0.04 give delays from 0.03 to 0.07 seconds.
    const double delay = conditions.roundTrip / 2 + conditions.jitter * (Draw() - 0.5);
    inbox->second.emplace(now + delay, InFlight{from, {bytes.begin(), bytes.end()}});
  }
}

// The standard distributions differ between libraries; the engine's raw output does not.
double SimulatedNetwork::Draw() { return static_cast<double>(random() >> 11) * 0x1p-53; }

}  // namespace tovake
