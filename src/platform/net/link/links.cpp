#include "platform/net/link/links.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/net/link/bit_stream.h"

namespace tovake {
namespace {

constexpr uint32_t kProtocolMark = 0x544F564B;
constexpr double kHandshakeInterval = 0.1;
// A cookie is good for one to two of these.
constexpr double kCookieSlot = 2;
// A salt is good for as long as a joiner waits for the host before it gives up.
constexpr int kSaltSlotsBefore = static_cast<int>(kSilenceTimeout / kCookieSlot);
constexpr int kGoodbyeCopies = 4;

// Bounds on what others can make us spend.
// A poll reads the socket until it is empty, but no further than this: at 60 polls a second that is 61,440 datagrams a
// second, so that a flood of hellos with valid cookies can take only a bounded share of a frame; the flood figure of
// scripts/bench shows what that share costs the players. What is left waits in the socket's receive buffer.
constexpr int kMaxDatagramsPerPoll = 1024;
constexpr int kMaxExchangesPerPoll = 8;
constexpr size_t kMaxConnections = 64;
constexpr double kPacketsPerSecond = 200;
constexpr double kPacketBurst = 600;

// Hello, Cookie and Challenge have one shape and size, so that a forged sender gets no more than was sent in its name.
// Hello: the joiner's key and the host's cookie for it, if it has one. Cookie: that key again and a cookie for it.
// Challenge: the host's key and the connection's salt.
struct Introduction {
  PublicKey key{};
  std::array<uint8_t, 16> stamp{};

  bool Serialize(BitStream& stream, PacketKind kind) {
    auto kindByte = static_cast<uint32_t>(kind);
    uint32_t mark = kProtocolMark;
    stream.Bits(kindByte, 8);
    stream.Bits(mark, 32);
    stream.Raw(key);
    stream.Raw(stamp);
    return stream.Require(kindByte == static_cast<uint32_t>(kind) && mark == kProtocolMark);
  }
};

// Follows a sealed join in the clear: what the host needs to open it, as the host keeps nothing of a joiner before.
struct JoinProof {
  PublicKey key{};
  Salt salt{};

  static constexpr size_t kSize = sizeof(PublicKey) + sizeof(Salt);

  Bytes Write() const {
    Bytes bytes(key.begin(), key.end());
    bytes.insert(bytes.end(), salt.begin(), salt.end());
    return bytes;
  }
  // From the end of a datagram: the proof, and the sealed join before it.
  static std::optional<std::pair<JoinProof, ByteView>> Split(ByteView datagram) {
    if (datagram.size() <= kSize) return std::nullopt;
    JoinProof proof;
    const ByteView tail = datagram.last(kSize);
    std::copy(tail.begin(), tail.begin() + sizeof(PublicKey), proof.key.begin());
    std::copy(tail.begin() + sizeof(PublicKey), tail.end(), proof.salt.begin());
    return std::pair(proof, datagram.first(datagram.size() - kSize));
  }
};

struct JoinMessage {
  std::string version;
  std::string joinToken;

  bool Serialize(BitStream& stream) {
    stream.Sized(version, 32);
    stream.Sized(joinToken, kMaxJoinTokenSize);
    return stream.Ok();
  }
};

struct AcceptMessage {
  PlayerRef player;

  bool Serialize(BitStream& stream) {
    stream.Count(player.value, std::numeric_limits<int>::max() - 1);
    return stream.Require(!player.IsNone());
  }
};

struct GoodbyeMessage {
  ShutdownReason reason = ShutdownReason::Ok;

  bool Serialize(BitStream& stream) {
    int code = static_cast<int>(reason);
    stream.Count(code, static_cast<int>(ShutdownReason::HostClosed));
    reason = static_cast<ShutdownReason>(code);
    return stream.Ok();
  }
};

Bytes Encode(auto message, auto... arguments) {
  Bytes bytes;
  BitStream stream = BitStream::Writing(bytes);
  message.Serialize(stream, arguments...);
  return bytes;
}

template <class Message>
std::optional<Message> Decode(ByteView bytes, auto... arguments) {
  Message message;
  BitStream stream = BitStream::Reading(bytes);
  return message.Serialize(stream, arguments...) ? std::optional(message) : std::nullopt;
}

static_assert(sizeof(Cookie) == sizeof(Salt));

int64_t CookieSlot(double now) { return static_cast<int64_t>(std::floor(now / kCookieSlot)); }

bool IsKind(ByteView datagram, PacketKind kind) { return KindOf(datagram) == kind; }

}  // namespace

void HostLink::Poll(double time, Listener& listener) {
  const SendBatch batch(*socket);  // a crowd's hellos are answered a batch at a time
  for (Connection& connection : connections) {
    connection.allowance = std::min(connection.allowance + (time - now) * kPacketsPerSecond, kPacketBurst);
  }
  now = time;
  greetings.Leak(now);
  exchangesLeft = kMaxExchangesPerPoll;

  for (int i = 0; i < kMaxDatagramsPerPoll; ++i) {
    const std::optional<Datagram> datagram = socket->Receive();
    if (!datagram) break;
    const auto known = std::ranges::find(connections, datagram->from, &Connection::address);
    if (known != connections.end()) {
      OnPacket(*known, datagram->bytes, listener);
    } else if (IsKind(datagram->bytes, PacketKind::Hello)) {
      OnHello(*datagram);
    } else if (IsKind(datagram->bytes, PacketKind::Join)) {
      OnStranger(*datagram, listener);
    }
  }

  // A closed connection is remembered for a while, to repeat the goodbye to a peer that missed it.
  const auto isSilent = [&](const Connection& connection) { return now - connection.lastHeard > kSilenceTimeout; };
  for (Connection& connection : connections) {
    if (isSilent(connection) && !connection.closedFor) Lose(connection, ShutdownReason::ConnectionTimeout, listener);
  }
  std::erase_if(connections, isSilent);
}

// Nothing of a joiner is kept before its join opens, so that no crowd of hellos, from forged addresses or real ones,
// can fill a list and push a joiner out. A first hello only gets a cookie: only who receives at the address can say
// hello again with it. That second hello gets a salt, made from the address, the joiner's key and the time, which the
// join brings back for the host to make again and check before it spends a key exchange on it. An address that has
// had its few challenges lately is not answered at all: that is what bounds the answers to a crowd that receives.
void HostLink::OnHello(const Datagram& datagram) {
  const GreetingBudget::Buckets buckets = greetings.Of(datagram.from.host);
  if (!greetings.HasRoom(buckets)) return;
  const auto hello = Decode<Introduction>(datagram.bytes, PacketKind::Hello);
  if (!hello) return;
  const int64_t slot = CookieSlot(now);
  if (!cookies.Check(datagram.from, hello->key, hello->stamp, slot)) {
    const Introduction cookie{hello->key, cookies.Make(datagram.from, hello->key, slot)};
    return socket->Send(datagram.from, Encode(cookie, PacketKind::Cookie));
  }
  greetings.Spend(buckets);
  const Introduction challenge{keys.publicKey, salts.Make(datagram.from, hello->key, slot)};
  socket->Send(datagram.from, Encode(challenge, PacketKind::Challenge));
}

// A salt lasts a few slots, and a join played again from its address in that time finds the connection that it made
// still remembered, whose channel drops it as a replay.
void HostLink::OnStranger(const Datagram& datagram, Listener& listener) {
  const auto split = JoinProof::Split(datagram.bytes);
  if (!split) return;
  const auto& [proof, sealed] = *split;
  if (!salts.Check(datagram.from, proof.key, proof.salt, CookieSlot(now), kSaltSlotsBefore)) return;
  if (exchangesLeft <= 0) return;
  --exchangesLeft;
  std::optional<SecureChannel> channel =
      SecureChannel::Establish(SecureChannel::Side::Host, keys, proof.key, proof.salt);
  const auto packet = channel ? channel->Open(sealed) : std::nullopt;
  const auto join = packet && packet->kind == PacketKind::Join ? Decode<JoinMessage>(packet->payload) : std::nullopt;
  if (!join) return;

  if (connections.size() == kMaxConnections) {
    const auto closed = std::ranges::find_if(connections, [](auto& known) { return known.closedFor.has_value(); });
    if (closed == connections.end()) return;
    connections.erase(closed);
  }
  const ConnectionId id = nextId++;
  connections.push_back({.id = id,
                         .address = datagram.from,
                         .lastHeard = now,
                         .allowance = kPacketBurst,
                         .channel = std::move(*channel)});
  if (join->version != TOVAKE_VERSION) return Close(id, ShutdownReason::IncompatibleVersion);
  listener.OnJoinRequest(id, join->joinToken);
}

void HostLink::OnPacket(Connection& connection, ByteView datagram, Listener& listener) {
  const auto split = IsKind(datagram, PacketKind::Join) ? JoinProof::Split(datagram) : std::nullopt;
  const auto packet = connection.channel.Open(split ? split->second : datagram);
  if (!packet) return;
  const bool isFlooding = --connection.allowance < 0;
  if (connection.closedFor) {
    if (!isFlooding && packet->kind != PacketKind::Goodbye) SendVerdict(connection);
  } else if (isFlooding || packet->kind == PacketKind::Goodbye) {
    Lose(connection, ShutdownReason::ConnectionRefused, listener);
  } else if (connection.player.IsNone()) {
    // Still waiting for our answer. That does not count as being heard, so that nobody can wait here for ever.
  } else if (packet->kind == PacketKind::Join) {
    SendVerdict(connection);
  } else if (packet->kind == PacketKind::Data) {
    connection.lastHeard = now;
    listener.OnMessage(connection.id, packet->payload, packet->counter);
  }
}

void HostLink::Lose(Connection& connection, ShutdownReason reason, Listener& listener) {
  Close(connection.id, reason);
  if (!connection.player.IsNone()) listener.OnLost(connection.id);
}

void HostLink::SendVerdict(Connection& connection) {
  if (connection.closedFor) {
    const Bytes goodbye = Encode(GoodbyeMessage{*connection.closedFor});
    connection.channel.Send(*socket, connection.address, PacketKind::Goodbye, goodbye);
  } else {
    connection.channel.Send(*socket, connection.address, PacketKind::Accept, Encode(AcceptMessage{connection.player}));
  }
}

HostLink::Connection* HostLink::Find(ConnectionId id) {
  const auto found = std::ranges::find(connections, id, &Connection::id);
  return found == connections.end() || found->closedFor ? nullptr : &*found;
}

bool HostLink::Accept(ConnectionId id, PlayerRef player) {
  Connection* connection = Find(id);
  if (!connection) return false;
  connection->player = player;
  connection->lastHeard = now;
  SendVerdict(*connection);
  return true;
}

void HostLink::Send(ConnectionId id, ByteView message) {
  if (Connection* connection = Find(id))
    connection->channel.Send(*socket, connection->address, PacketKind::Data, message);
}

void HostLink::Close(ConnectionId id, ShutdownReason reason) {
  Connection* connection = Find(id);
  if (!connection) return;
  connection->closedFor = reason;
  for (int i = 0; i < kGoodbyeCopies; ++i) SendVerdict(*connection);
}

void HostLink::CloseAll(ShutdownReason reason) {
  for (const Connection& connection : connections) Close(connection.id, reason);
}

ClientLink::ClientLink(std::unique_ptr<Socket> socket, Target target, double now)
    : socket(std::move(socket)), target(std::move(target)), lastHeard(now) {}

std::optional<ByteView> ClientLink::Receive(double now) {
  if (std::exchange(polledAt, now) != now) datagramsLeft = kMaxDatagramsPerPoll;
  while (!closedFor && datagramsLeft-- > 0) {
    const std::optional<Datagram> datagram = socket->Receive();
    if (!datagram) break;
    // The sender's address is not checked: a host with several may answer from another, and the seal is the proof.
    if (!channel) {
      OnIntroduction(datagram->bytes);
    } else if (const auto message = OnPacket(datagram->bytes, now)) {
      return message;
    }
  }
  if (!closedFor && now - lastHeard > kSilenceTimeout) closedFor = ShutdownReason::ConnectionTimeout;
  if (!closedFor && player.IsNone() && now >= nextAttempt) RepeatHandshake(now);
  return std::nullopt;
}

void ClientLink::OnIntroduction(ByteView datagram) {
  if (const auto answer = Decode<Introduction>(datagram, PacketKind::Cookie)) {
    if (answer->key != keys.publicKey) return;
    cookie = answer->stamp;
    nextAttempt = 0;
    return;
  }
  const auto challenge = Decode<Introduction>(datagram, PacketKind::Challenge);
  if (!challenge || challenge->key != target.hostKey.value_or(challenge->key)) return;
  channel = SecureChannel::Establish(SecureChannel::Side::Client, keys, challenge->key, challenge->stamp);
  salt = challenge->stamp;
  nextAttempt = 0;
}

std::optional<ByteView> ClientLink::OnPacket(ByteView datagram, double now) {
  const auto packet = channel->Open(datagram);
  if (!packet) return std::nullopt;
  lastHeard = now;
  if (packet->kind == PacketKind::Goodbye) {
    closedFor = Decode<GoodbyeMessage>(packet->payload).value_or(GoodbyeMessage{ShutdownReason::Error}).reason;
  } else if (packet->kind == PacketKind::Accept && player.IsNone()) {
    player = Decode<AcceptMessage>(packet->payload).value_or(AcceptMessage{}).player;
  } else if (packet->kind == PacketKind::Data && !player.IsNone()) {
    return packet->payload;
  }
  return std::nullopt;
}

void ClientLink::RepeatHandshake(double now) {
  nextAttempt = now + kHandshakeInterval;
  if (channel) {
    channel->Send(*socket, target.address, PacketKind::Join, Encode(JoinMessage{TOVAKE_VERSION, target.joinToken}),
                  JoinProof{keys.publicKey, salt}.Write());
  } else {
    socket->Send(target.address, Encode(Introduction{keys.publicKey, cookie}, PacketKind::Hello));
  }
}

std::optional<uint32_t> ClientLink::Send(ByteView message) {
  if (closedFor || player.IsNone()) return std::nullopt;
  return channel->Send(*socket, target.address, PacketKind::Data, message);
}

void ClientLink::Close() {
  if (channel && closedFor.value_or(ShutdownReason::ConnectionTimeout) == ShutdownReason::ConnectionTimeout) {
    for (int i = 0; i < kGoodbyeCopies; ++i) channel->Send(*socket, target.address, PacketKind::Goodbye, {});
  }
  closedFor = closedFor.value_or(ShutdownReason::Ok);
}

}  // namespace tovake
