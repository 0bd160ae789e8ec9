// The two ends of the handshake, and the connections that it leaves. Times are seconds on any steady clock.
#pragma once

#include "platform/net/link/greeting_budget.h"
#include "platform/net/link/secure_channel.h"
#include "platform/net/session_types.h"

namespace tovake {

// A peer that says nothing for this long is gone.
inline constexpr double kSilenceTimeout = 8;

inline constexpr int kMaxJoinTokenSize = 256;

using ConnectionId = uint32_t;

class HostLink {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // To be answered, now or later, with Accept or Close.
    virtual void OnJoinRequest(ConnectionId connection, const std::string& joinToken) = 0;
    // `counter` names the datagram that brought it, for the host to echo.
    virtual void OnMessage(ConnectionId connection, ByteView message, uint32_t counter) = 0;
    // An accepted connection left, fell silent or flooded us.
    virtual void OnLost(ConnectionId connection) = 0;
  };

  HostLink(std::unique_ptr<Socket> socket, const KeyPair& keys) : socket(std::move(socket)), keys(keys) {}

  void Poll(double now, Listener& listener);
  // False when the joiner has gone meanwhile.
  bool Accept(ConnectionId connection, PlayerRef player);
  void Send(ConnectionId connection, ByteView message);
  // What is sent while the batch lives goes out together when it ends.
  [[nodiscard]] SendBatch HoldSends() { return SendBatch(*socket); }
  void Close(ConnectionId connection, ShutdownReason reason);
  void CloseAll(ShutdownReason reason);

 private:
  // What a poll looks at for each connection comes first, together, and the channel after it.
  struct Connection {
    ConnectionId id;
    NetAddress address;
    double lastHeard;
    double allowance;  // packets that it may still send
    PlayerRef player;  // none until accepted
    std::optional<ShutdownReason> closedFor;
    SecureChannel channel;
  };

  void OnHello(const Datagram& datagram);
  void OnStranger(const Datagram& datagram, Listener& listener);
  void OnPacket(Connection& connection, ByteView datagram, Listener& listener);
  void Lose(Connection& connection, ShutdownReason reason, Listener& listener);
  void SendVerdict(Connection& connection);
  Connection* Find(ConnectionId id);

  std::unique_ptr<Socket> socket;
  KeyPair keys;
  // Both prove that a joiner receives at its address, and cost us nothing to keep: a cookie answers a first hello, and
  // a salt, made the same way under another secret, answers a hello with a cookie and comes back with the join.
  CookieMaker cookies;
  CookieMaker salts;
  GreetingBudget greetings;
  std::vector<Connection> connections;
  ConnectionId nextId = 1;
  double now = 0;
  int exchangesLeft = 0;  // in this poll
};

class ClientLink {
 public:
  struct Target {
    NetAddress address;
    std::optional<PublicKey> hostKey;  // none: trust whoever answers
    std::string joinToken;
  };

  ClientLink(std::unique_ptr<Socket> socket, Target target, double now);

  // Carries the handshake on, and gives the next message from the host. Call it until it gives none.
  std::optional<ByteView> Receive(double now);
  // Gives the counter of the datagram, which the host names it by, or none while there is no connection to send on.
  std::optional<uint32_t> Send(ByteView message);
  void Close();

  // None until the host has accepted us.
  PlayerRef Player() const { return player; }
  std::optional<ShutdownReason> ClosedFor() const { return closedFor; }
  float Loss() const { return channel ? channel->Loss() : 0; }

 private:
  void OnIntroduction(ByteView datagram);
  std::optional<ByteView> OnPacket(ByteView datagram, double now);
  void RepeatHandshake(double now);

  std::unique_ptr<Socket> socket;
  Target target;
  KeyPair keys = KeyPair::Generate();
  Cookie cookie{};  // the host's newest for us; none yet is all zeros
  Salt salt{};      // the host's, for the channel
  std::optional<SecureChannel> channel;
  PlayerRef player;
  std::optional<ShutdownReason> closedFor;
  double lastHeard;
  double nextAttempt = 0;
  double polledAt = -1;
  int datagramsLeft = 0;  // at this time
};

}  // namespace tovake
