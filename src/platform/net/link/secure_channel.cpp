/*
 * Turns a key exchange and a salt into one key per direction, then carries messages in sealed,
 * numbered datagrams. Sending cuts a long message into fragments, and sealing gives each datagram
 * the next counter, which also makes its nonce. Opening rebuilds that counter from its low bits,
 * refuses repeats, decrypts, and only then records the counter and hands fragments on to be put
 * together. Both ends must use the same salt and opposite sides. Cookies are recomputed from their
 * inputs and a secret, so none is stored.
 */
#include "platform/net/link/secure_channel.h"

#include <sodium.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace tovake {
namespace {

// The kind in the lowest three bits, then the lowest thirteen of the counter: sent in the clear, but authenticated.
// The receiver takes the whole counter to be the one nearest to the newest that it has seen; a peer that missed 4,096
// datagrams in a row, which is half a minute at the highest rate allowed, has fallen silent for long before.
constexpr size_t kHeaderSize = 2;
constexpr int kKindBits = 3;
constexpr int kCounterBits = 8 * kHeaderSize - kKindBits;
// Thirteen bits give 8,192 values before the counter's sent part repeats.
constexpr uint32_t kCounterSpan = uint32_t{1} << kCounterBits;
constexpr size_t kTagSize = crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr size_t kFragmentPrefixSize = 2;
// At its fullest, a fragment takes 2 + 2 + 1,176 + 16 = 1,196 bytes of the 1,200.
static_assert(kHeaderSize + kFragmentPrefixSize + SecureChannel::kFragmentSize + kTagSize <= kMaxDatagramSize);
static_assert(static_cast<int>(PacketKind::Cookie) < 1 << kKindBits);

void InitializeSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("The system offers no secure random numbers.");
}

// Each direction has a key of its own, so the whole counter alone makes a nonce unique.
auto NonceOf(uint32_t counter) {
  // The counter fills the first four bytes, lowest first, and the rest stay zero. Both ends must
  // build it alike, or nothing opens.
  std::array<uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES> nonce{};
  for (int i = 0; i < 4; ++i) nonce[i] = static_cast<uint8_t>(counter >> (8 * i));
  return nonce;
}

// Puts the newest counter's high bits before the low ones received, then moves by one span if that
// lands over half a span away. With newest 8,190 and low 5, the candidate 5 is too old and becomes
// 8,197; with newest 8,195 and low 8,190, the candidate 16,382 is too new and becomes 8,190. A
// candidate in the first span is not lowered, as it would wrap below zero.
uint32_t NearestCounter(uint32_t low, uint32_t newest) {
  const uint32_t candidate = (newest & ~(kCounterSpan - 1)) | low;
  if (candidate > newest + kCounterSpan / 2 && candidate >= kCounterSpan) return candidate - kCounterSpan;
  if (candidate + kCounterSpan / 2 < newest) return candidate + kCounterSpan;
  return candidate;
}

}  // namespace

KeyPair KeyPair::Generate() {
  InitializeSodium();
  KeyPair pair;
  crypto_kx_keypair(pair.publicKey.data(), pair.secretKey.data());
  return pair;
}

Salt GenerateSalt() {
  InitializeSodium();
  Salt salt;
  randombytes_buf(salt.data(), salt.size());
  return salt;
}

CookieMaker::CookieMaker() {
  InitializeSodium();
  static_assert(sizeof(secret) == crypto_shorthash_siphashx24_KEYBYTES);
  randombytes_buf(secret.data(), secret.size());
}

// Hashes 46 bytes, each field at a fixed width and in a fixed byte order, so that two different
// inputs cannot run together into the same bytes.
Cookie CookieMaker::Make(NetAddress address, const PublicKey& key, int64_t slot) const {
  static_assert(sizeof(Cookie) == crypto_shorthash_siphashx24_BYTES);
  std::array<uint8_t, 4 + 2 + sizeof(PublicKey) + 8> input{};
  uint8_t* end = input.data();
  for (int i = 0; i < 4; ++i) *end++ = static_cast<uint8_t>(address.host >> (8 * i));
  for (int i = 0; i < 2; ++i) *end++ = static_cast<uint8_t>(address.port >> (8 * i));
  end = std::copy(key.begin(), key.end(), end);
  for (int i = 0; i < 8; ++i) *end++ = static_cast<uint8_t>(static_cast<uint64_t>(slot) >> (8 * i));
  Cookie cookie;
  crypto_shorthash_siphashx24(cookie.data(), input.data(), input.size(), secret.data());
  return cookie;
}

// Recomputes the cookie for each slot allowed: with slot 10 and one slot before, those of 10 and 9
// pass. The comparison takes the same time wherever the bytes differ.
bool CookieMaker::Check(NetAddress address, const PublicKey& key, const Cookie& cookie, int64_t slot,
                        int slotsBefore) const {
  for (int64_t when = slot; when >= slot - slotsBefore; --when) {
    if (sodium_memcmp(Make(address, key, when).data(), cookie.data(), cookie.size()) == 0) return true;
  }
  return false;
}

std::string KeyToText(const PublicKey& key) {
  std::array<char, sizeof(PublicKey) * 2 + 1> text{};
  return sodium_bin2hex(text.data(), text.size(), key.data(), key.size());
}

std::optional<PublicKey> KeyFromText(const std::string& text) {
  PublicKey key;
  size_t size = 0;
  // With no characters to ignore and no end pointer, anything but hex digits fails. Text that is
  // too short still parses, so the size is compared as well: 62 digits give 31 bytes and are
  // refused.
  const int result = sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &size, nullptr);
  return result == 0 && size == key.size() ? std::optional(key) : std::nullopt;
}

std::optional<SecureChannel> SecureChannel::Establish(Side side, const KeyPair& own, const PublicKey& other,
                                                      const Salt& salt) {
  // The two functions mirror each other: what the host receives with is what the client sends
  // with. Two ends on the same side would not understand each other.
  const auto exchange = side == Side::Host ? crypto_kx_server_session_keys : crypto_kx_client_session_keys;
  Key receive;
  Key send;
  if (exchange(receive.data(), send.data(), own.publicKey.data(), own.secretKey.data(), other.data()) != 0) {
    return std::nullopt;
  }
  SecureChannel channel;
  channel.side = side;
  // The exchanged key keys a hash of the salt. Counters start anew with each channel, so without a
  // new salt the same two key pairs would use the same keys and nonces again.
  crypto_generichash(channel.receiveKey.data(), sizeof(Key), salt.data(), salt.size(), receive.data(), sizeof(Key));
  crypto_generichash(channel.sendKey.data(), sizeof(Key), salt.data(), salt.size(), send.data(), sizeof(Key));
  return channel;
}

uint32_t SecureChannel::Send(Socket& socket, NetAddress to, PacketKind kind, ByteView payload, ByteView clearTail) {
  if (payload.size() + clearTail.size() <= kFragmentSize) return Seal(socket, to, kind, {}, payload, clearTail);
  if (kind != PacketKind::Data || side != Side::Host || payload.size() > kMaxMessageSize || !clearTail.empty()) {
    throw std::length_error("A network message is too long.");
  }
  // Rounds up: 3,000 bytes make three fragments, of 1,176, 1,176 and 648. The limit on the message
  // keeps the index and the count within a byte each.
  const size_t count = (payload.size() + kFragmentSize - 1) / kFragmentSize;
  for (size_t index = 0; index < count; ++index) {
    const uint8_t prefix[kFragmentPrefixSize] = {static_cast<uint8_t>(index), static_cast<uint8_t>(count)};
    const ByteView rest = payload.subspan(index * kFragmentSize);
    Seal(socket, to, PacketKind::Fragment, prefix, rest.first(std::min(rest.size(), kFragmentSize)));
  }
  return sendCounter;
}

// Counts before sealing, so the first datagram bears 1; the receiver starts with 0 marked as seen.
// Its callers keep the pieces within the datagram's room, as nothing is measured here.
uint32_t SecureChannel::Seal(Socket& socket, NetAddress to, PacketKind kind, ByteView prefix, ByteView payload,
                             ByteView clearTail) {
  std::array<uint8_t, kMaxDatagramSize> datagram;
  ++sendCounter;
  // Data is kind 5, so with counter 9 the header is 5 | 9 << 3 = 77, sent as the bytes 77 and 0.
  const uint32_t header = static_cast<uint32_t>(kind) | (sendCounter & (kCounterSpan - 1)) << kKindBits;
  for (size_t i = 0; i < kHeaderSize; ++i) datagram[i] = static_cast<uint8_t>(header >> (8 * i));
  uint8_t* body = datagram.data() + kHeaderSize;
  std::copy(payload.begin(), payload.end(), std::copy(prefix.begin(), prefix.end(), body));
  const size_t size = prefix.size() + payload.size();
  // Encrypts in place and puts the tag right behind. The header goes in as additional data, so a
  // changed kind or counter makes opening fail.
  crypto_aead_chacha20poly1305_ietf_encrypt(body, nullptr, body, size, datagram.data(), kHeaderSize, nullptr,
                                            NonceOf(sendCounter).data(), sendKey.data());
  // The tag does not cover this tail. Open takes all that follows the header as sealed, so the
  // receiver has to cut the tail off first.
  std::copy(clearTail.begin(), clearTail.end(), body + size + kTagSize);
  socket.Send(to, {datagram.data(), kHeaderSize + size + kTagSize + clearTail.size()});
  return sendCounter;
}

std::optional<SecureChannel::Packet> SecureChannel::Open(ByteView datagram) {
  if (datagram.size() < kHeaderSize + kTagSize || datagram.size() > kMaxDatagramSize) return std::nullopt;
  uint32_t header = 0;
  for (size_t i = 0; i < kHeaderSize; ++i) header |= uint32_t{datagram[i]} << (8 * i);
  const uint32_t counter = NearestCounter(header >> kKindBits, newestCounter);
  // Repeats are refused before the cost of decrypting them.
  if (!IsFresh(counter)) return std::nullopt;

  const ByteView body = datagram.subspan(kHeaderSize);
  if (crypto_aead_chacha20poly1305_ietf_decrypt(opened.data(), nullptr, nullptr, body.data(), body.size(),
                                                datagram.data(), kHeaderSize, NonceOf(counter).data(),
                                                receiveKey.data()) != 0) {
    return std::nullopt;
  }
  // Comes after the tag has been checked: a forged counter far ahead would otherwise move the
  // window, and the genuine datagrams would look too old.
  MarkSeen(counter);
  const Packet packet{KindOf(datagram), {opened.data(), body.size() - kTagSize}, counter};
  return packet.kind == PacketKind::Fragment ? Reassemble(counter, packet.payload) : packet;
}

PacketKind KindOf(ByteView datagram) {
  // The mask yields 0 to 7, so 0xFF matches no kind.
  return static_cast<PacketKind>(datagram.empty() ? 0xFF : datagram[0] & ((1 << kKindBits) - 1));
}

// The window starts full, so a new channel shows no loss. Sixteen clear bits of the 64 give 0.25,
// and a datagram that comes late lowers the share again.
float SecureChannel::Loss() const { return static_cast<float>(std::popcount(~seen)) / 64; }

bool SecureChannel::IsFresh(uint32_t counter) const {
  if (counter > newestCounter) return true;
  const uint32_t age = newestCounter - counter;
  // With newest 100, counter 37 has age 63 and may still come in once; 36 is too old to tell from
  // a repeat and is refused.
  return age < 64 && !(seen >> age & 1);
}

void SecureChannel::MarkSeen(uint32_t counter) {
  if (counter > newestCounter) {
    // From 10 to 13 the window shifts by three, leaving 12 and 11 marked as missing. A shift by 64
    // or more is undefined, so such a jump clears the window instead.
    seen = counter - newestCounter < 64 ? seen << (counter - newestCounter) : 0;
    newestCounter = counter;
  }
  seen |= uint64_t{1} << (newestCounter - counter);
}

// Only the newest long message is put together: a newer state makes an older one useless.
std::optional<SecureChannel::Packet> SecureChannel::Reassemble(uint32_t counter, ByteView fragment) {
  if (side == Side::Host || fragment.size() <= kFragmentPrefixSize) return std::nullopt;
  const size_t index = fragment[0];
  const size_t count = fragment[1];
  const ByteView part = fragment.subspan(kFragmentPrefixSize);
  // Index below count also rules out a count of zero, and index below counter keeps the first
  // counter at 1 or more.
  if (index >= count || count > kMaxFragments || index >= counter || part.size() > kFragmentSize) return std::nullopt;

  // A message's fragments have consecutive counters, so each leads back to the same first one:
  // counter 22 with index 2 gives 20.
  const auto firstCounter = static_cast<uint32_t>(counter - index);
  if (firstCounter > assembly.firstCounter) {
    assembly.firstCounter = firstCounter;
    // One bit for each fragment awaited: a count of 3 leaves 0b111. The count is 1 to 64 here,
    // which keeps the shift below 64.
    assembly.missing = ~uint64_t{0} >> (64 - count);
    assembly.bytes.assign(count * kFragmentSize, 0);
  }
  const size_t offset = index * kFragmentSize;
  const bool isAwaited = firstCounter == assembly.firstCounter && (assembly.missing >> index & 1);
  if (!isAwaited || offset + part.size() > assembly.bytes.size()) return std::nullopt;

  std::copy(part.begin(), part.end(), assembly.bytes.data() + offset);
  // Only the last fragment tells the true length: of three, a last one of 648 bytes cuts 3,528 to
  // 3,000.
  if (index == count - 1) assembly.bytes.resize(offset + part.size());
  assembly.missing &= ~(uint64_t{1} << index);
  if (assembly.missing != 0) return std::nullopt;
  return Packet{PacketKind::Data, assembly.bytes, counter};
}

}  // namespace tovake
