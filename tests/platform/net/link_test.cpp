#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/net/link/bit_stream.h"
#include "platform/net/link/links.h"
#include "platform/net/link/simulated_network.h"
#include "platform/net/word_codec.h"

namespace tovake {
namespace {

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();

TEST(BitStream, ReadsBackWhatItWrote) {
  const std::vector<int32_t> numbers{0, 1, -1, 2, 1000, -1000, 1 << 29, 1 << 30, -(1 << 30), kLargest, kSmallest};
  Bytes bytes;
  for (const bool isReading : {false, true}) {
    BitStream stream = isReading ? BitStream::Reading(bytes) : BitStream::Writing(bytes);
    for (const int32_t number : numbers) {
      for (const int32_t base : numbers) {
        int32_t value = isReading ? 7 : number;
        stream.Delta(value, base);
        EXPECT_EQ(value, number);
      }
      int count = isReading ? 7 : std::max(number, 0);
      stream.Count(count, kLargest);
      EXPECT_EQ(count, std::max(number, 0));
    }
    EXPECT_TRUE(stream.Ok());
  }
}

// Peers of different builds must understand each other, so the bits themselves are fixed: counts of every form, the
// short and the longest deltas, and fields that start inside a byte.
TEST(BitStream, KeepsItsWireFormat) {
  const Bytes expected{0xb2, 0xff, 0xb5, 0xfc, 0xff, 0xff, 0xbf, 0x00, 0x00, 0x00,
                       0x20, 0x0a, 0xa3, 0xff, 0xff, 0xff, 0xff, 0xbf, 0x02};
  Bytes bytes;
  BitStream writing = BitStream::Writing(bytes);
  for (int count : {0, 1, 6, 300, 1 << 28}) writing.Count(count, kLargest);
  for (auto [value, base] :
       std::initializer_list<std::pair<int32_t, int32_t>>{{5, 0}, {-1, 0}, {1000, 1003}, {kSmallest, 0}}) {
    writing.Delta(value, base);
  }
  bool flag = true;
  writing.Flag(flag);
  uint32_t bits = 0x15;
  writing.Bits(bits, 5);
  EXPECT_EQ(bytes, expected);
}

TEST(BitStream, ABadWriteThrowsAndABadReadFails) {
  Bytes bytes;
  BitStream writing = BitStream::Writing(bytes);
  int value = 300;
  EXPECT_THROW(writing.Count(value, 299), std::logic_error);
  writing.Count(value, 300);

  for (BitStream reading : {BitStream::Reading(bytes), BitStream::Reading(ByteView(bytes).first(1))}) {
    reading.Count(value, 299);
    EXPECT_FALSE(reading.Ok());
    EXPECT_EQ(value, 0);
  }
}

TEST(WordCodec, ThousandthsRoundSaturateAndKeepWholeNumbers) {
  const std::pair<float, int32_t> cases[] = {{0.0016f, 2},      {-0.0016f, -2},      {1.0f / 600, 2}, {100, 100000},
                                             {1e20f, kLargest}, {-1e20f, kSmallest}, {NAN, 0}};
  for (const auto& [value, count] : cases) EXPECT_EQ(ToThousandths(value), count) << value;
  for (float whole = 0; whole <= 4000; ++whole) ASSERT_EQ(FromThousandths(ToThousandths(whole)), whole);
}

TEST(WordCodec, HostileWordsReadAsHarmlessValues) {
  for (const float hostile : {NAN, INFINITY, -1e30f}) {
    const auto word = std::bit_cast<int32_t>(hostile);
    EXPECT_EQ((WordCodec<float, true>::Read(&word)), 0);
  }
  const auto words =
      std::bit_cast<std::array<int32_t, 2>>(std::array<char, 8>{'\xFF', 'a', 'b', 'c', 'd', 'e', 'f', 'g'});
  EXPECT_EQ(WordCodec<NetworkString<2>>::Read(words.data()).ToString(), "ab");
}

// Keeps what is sent, for the test to deliver as it likes.
struct Wiretap : Socket {
  uint16_t Port() const override { return 0; }
  void Send(NetAddress, ByteView bytes) override { sent.emplace_back(bytes.begin(), bytes.end()); }
  std::optional<Datagram> Receive() override { return std::nullopt; }

  std::vector<Bytes> sent;
};

class SecureChannelTest : public testing::Test {
 protected:
  KeyPair hostKeys = KeyPair::Generate();
  KeyPair clientKeys = KeyPair::Generate();
  Salt salt = GenerateSalt();
  SecureChannel host = *SecureChannel::Establish(SecureChannel::Side::Host, hostKeys, clientKeys.publicKey, salt);
  SecureChannel client = *SecureChannel::Establish(SecureChannel::Side::Client, clientKeys, hostKeys.publicKey, salt);
  Wiretap wire;
};

TEST_F(SecureChannelTest, DropsForgeriesReplaysAndReflections) {
  const Bytes secret(32, 'x');
  for (int i = 0; i < 2; ++i) client.Send(wire, {}, PacketKind::Data, secret);
  EXPECT_TRUE(std::ranges::search(wire.sent[0], secret).empty());
  for (size_t i = 0; i < wire.sent[0].size(); ++i) {
    Bytes forged = wire.sent[0];
    forged[i] ^= 1;
    EXPECT_FALSE(host.Open(forged)) << i;
  }
  EXPECT_FALSE(client.Open(wire.sent[0]));
  EXPECT_FALSE(SecureChannel::Establish(SecureChannel::Side::Host, hostKeys, clientKeys.publicKey, GenerateSalt())
                   ->Open(wire.sent[0]));

  for (const int index : {1, 0}) {
    EXPECT_THAT(host.Open(wire.sent[index])->payload, testing::ElementsAreArray(secret));
    EXPECT_FALSE(host.Open(wire.sent[index]));
  }
}

TEST_F(SecureChannelTest, ALongMessageArrivesWholeOrNotAtAll) {
  Bytes message(3000);
  for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 7);
  for (int i = 0; i < 2; ++i) host.Send(wire, {}, PacketKind::Data, message);
  ASSERT_EQ(wire.sent.size(), 6u);
  for (const int index : {0, 1, 5, 2, 3}) EXPECT_FALSE(client.Open(wire.sent[index]));
  EXPECT_THAT(client.Open(wire.sent[4])->payload, testing::ElementsAreArray(message));
}

class HostLinkTest : public testing::Test, public HostLink::Listener {
 protected:
  void OnJoinRequest(ConnectionId connection, const std::string&) override { host.Accept(connection, {++players}); }
  void OnMessage(ConnectionId, ByteView) override {}
  void OnLost(ConnectionId) override { --players; }

  void RunFrame() {
    now += 0.02;
    host.Poll(now, *this);
    client.Receive(now);
  }

  SimulatedNetwork network;
  HostLink host{network.Open(1), KeyPair::Generate()};
  ClientLink client{network.Open(0), {.address = {0, 1}}, 0};
  double now = 0;
  int players = 0;
};

TEST_F(HostLinkTest, GarbageKeepsNobodyOutAndAFloodEndsItsSender) {
  const std::unique_ptr<Socket> vandal = network.Open(0);
  for (int frame = 0; frame < 10; ++frame) {
    for (uint8_t kind = 0; kind < 100; ++kind) vandal->Send({0, 1}, Bytes(kind * 12, kind % 7));
    RunFrame();
  }
  ASSERT_EQ(players, 1);

  for (int i = 0; i < 1000; ++i) client.Send({});
  RunFrame();
  EXPECT_EQ(players, 0);
  EXPECT_EQ(client.ClosedFor(), ShutdownReason::ConnectionRefused);
}

}  // namespace
}  // namespace tovake
