#pragma once

#include <array>

#include "platform/net/link/network.h"

namespace tovake {

using PublicKey = std::array<uint8_t, 32>;
// Makes each connection's keys its own, so that a recorded connection cannot be played to the host again.
using Salt = std::array<uint8_t, 16>;

struct KeyPair {
  static KeyPair Generate();

  PublicKey publicKey{};
  std::array<uint8_t, 32> secretKey{};
};

Salt GenerateSalt();

// A host's proof that a joiner receives at the address it claims, at no cost in memory: a keyed hash of that address,
// the joiner's key and a coarse time slot, under a secret drawn when the maker is made and never written down. The hash
// is a short one (SipHash with a 128-bit result), as a crowd's every hello is answered with one.
using Cookie = std::array<uint8_t, 16>;

class CookieMaker {
 public:
  CookieMaker();

  Cookie Make(NetAddress address, const PublicKey& key, int64_t slot) const;
  // Takes a cookie of this slot or of one of the `slotsBefore` before it.
  bool Check(NetAddress address, const PublicKey& key, const Cookie& cookie, int64_t slot, int slotsBefore = 1) const;

 private:
  std::array<uint8_t, 16> secret{};
};
std::string KeyToText(const PublicKey& key);
std::optional<PublicKey> KeyFromText(const std::string& text);

// Starts every datagram. All are sealed but Hello, Challenge and Cookie, which give it a byte of its own.
enum class PacketKind : uint8_t { Hello, Challenge, Join, Accept, Goodbye, Data, Fragment, Cookie };

// What a datagram says that it is, sealed or not; none of the kinds for an empty one.
PacketKind KindOf(ByteView datagram);

// One end of an encrypted, authenticated connection. It drops forgeries and replays, and cuts long messages into
// datagrams; a message arrives whole and at most once, or not at all.
class SecureChannel {
 public:
  enum class Side { Host, Client };

  struct Packet {
    PacketKind kind;
    ByteView payload;      // valid until the next Open
    uint32_t counter = 0;  // of the datagram, or of the last fragment to arrive
  };

  static constexpr size_t kMaxFragments = 64;
  static constexpr size_t kFragmentSize = 1176;
  static constexpr size_t kMaxMessageSize = kMaxFragments * kFragmentSize;

  // None when the other side's key is unusable.
  static std::optional<SecureChannel> Establish(Side side, const KeyPair& own, const PublicKey& other,
                                                const Salt& salt);

  // Only Data from the host may be longer than one fragment. Gives the counter of the last datagram sent for it.
  // `clearTail` follows the seal as it is, for a receiver that must read it before it can open the rest.
  uint32_t Send(Socket& socket, NetAddress to, PacketKind kind, ByteView payload, ByteView clearTail = {});
  std::optional<Packet> Open(ByteView datagram);
  // The share of the other side's recent datagrams that never came.
  float Loss() const;

 private:
  using Key = std::array<uint8_t, 32>;

  uint32_t Seal(Socket& socket, NetAddress to, PacketKind kind, ByteView prefix, ByteView payload,
                ByteView clearTail = {});
  bool IsFresh(uint32_t counter) const;
  void MarkSeen(uint32_t counter);
  std::optional<Packet> Reassemble(uint32_t counter, ByteView fragment);

  Side side = Side::Host;
  Key sendKey{};
  Key receiveKey{};
  uint32_t sendCounter = 0;
  uint32_t newestCounter = 0;
  uint64_t seen = ~uint64_t{0};  // bit n: newestCounter - n has arrived
  std::array<uint8_t, kMaxDatagramSize> opened{};

  struct {
    uint32_t firstCounter = 0;
    uint64_t missing = 0;
    Bytes bytes;
  } assembly;
};

}  // namespace tovake
