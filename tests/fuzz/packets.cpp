// Plays a peer that has passed the handshake and then says anything at all, to a live host or a live client. The first
// byte picks the victim; the rest is a row of messages, each after its length, with a frame between them.
#include "../platform/net/test_peers.h"
#include "platform/net/link/links.h"

namespace tovake::test {
namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kHandshakeFrames = 6;

class Victim {
 public:
  explicit Victim(SessionMode mode) {
    // Every exception that the engine catches is an error line, and no message may cause one.
    app.log.sink = [](LogLevel level, std::string_view line) {
      if (level != LogLevel::Error || line.starts_with("There is no scene")) return;
      Log::WriteToStandardError(level, line);
      std::abort();
    };
    app.Provide<Network>(network);
    app.Get<NetworkEndpoint>().port.reset();
    app.Get<Diary>().pad = {{1, 0}, true};
    StartPeer({.mode = mode, .playerCount = 2});
  }

  double RunFrame() {
    app.RunFrame(kFrame);
    return app.clock.preciseUnscaledTime;
  }

  std::shared_ptr<SimulatedNetwork> network = std::make_shared<SimulatedNetwork>();

 private:
  static inline const ApplicationSettings settings = PeerSettings();
  Application app{settings};
  Application::Scope scope{app};
};

void ForEachMessage(ByteView script, auto send) {
  while (!script.empty()) {
    const size_t size = std::min<size_t>(script[0], script.size() - 1);
    send(script.subspan(1, size));
    script = script.subspan(1 + size);
  }
}

void AttackHost(ByteView script) {
  Victim victim(SessionMode::AutoHostOrClient);
  ClientLink link(victim.network->Open(0), {.address = {0, kDefaultSessionPort}}, 0);
  const auto runFrame = [&] {
    const double now = victim.RunFrame();
    while (link.Receive(now)) continue;
  };
  for (int i = 0; i < kHandshakeFrames; ++i) runFrame();
  if (link.Player().IsNone()) std::abort();
  ForEachMessage(script, [&](ByteView message) {
    link.Send(message);
    runFrame();
  });
}

struct RogueHost : HostLink::Listener {
  explicit RogueHost(Network& network) : link(network.Open(kDefaultSessionPort), KeyPair::Generate()) {}
  void OnJoinRequest(ConnectionId id, const std::string&) override { link.Accept(connection = id, {1}); }
  void OnMessage(ConnectionId, ByteView, uint32_t) override {}
  void OnLost(ConnectionId) override {}

  HostLink link;
  ConnectionId connection = 0;
};

// Chance would never find the templates' names, so the script's bytes are laid over what a real host has sent.
const std::vector<Bytes>& HonestMessages() {
  static const std::vector<Bytes> messages = [] {
    std::vector<Bytes> heard;
    Victim host(SessionMode::AutoHostOrClient);
    ClientLink link(host.network->Open(0), {.address = {0, kDefaultSessionPort}}, 0);
    for (int frame = 0; frame < 90; ++frame) {
      const double now = host.RunFrame();
      while (const auto message = link.Receive(now)) heard.emplace_back(message->begin(), message->end());
      if (Hero* hero = FindHero({1}); hero && frame % 10 == 0) hero->Rpc_Announce(frame, 0);
      link.Send(Bytes(4));
    }
    return heard;
  }();
  return messages;
}

void AttackClient(ByteView script) {
  const std::vector<Bytes>& honest = HonestMessages();
  Victim victim(SessionMode::Client);
  RogueHost host(*victim.network);
  for (int i = 0; i < kHandshakeFrames; ++i) host.link.Poll(victim.RunFrame(), host);
  if (host.connection == 0) std::abort();
  size_t count = 0;
  ForEachMessage(script, [&](ByteView changes) {
    Bytes message = honest[count++ % honest.size()];
    for (size_t i = 0; i + 1 < changes.size(); i += 2) {
      message.resize(std::max<size_t>(message.size(), changes[i] + 1));
      message[changes[i]] ^= changes[i + 1];
    }
    host.link.Send(host.connection, message);
    host.link.Poll(victim.RunFrame(), host);
  });
}

}  // namespace
}  // namespace tovake::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0) (data[0] % 2 ? tovake::test::AttackHost : tovake::test::AttackClient)({data + 1, size - 1});
  return 0;
}
