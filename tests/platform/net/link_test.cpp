#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <limits>
#include <map>

#include "platform/net/link/bit_stream.h"
#include "platform/net/link/links.h"
#include "platform/net/link/simulated_network.h"
#include "platform/net/word_codec.h"

namespace tovake {
namespace {

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();

TEST(BitStream, ReadsBackWhatItWrote) {
  const auto floatWord = [](float value) { return std::bit_cast<int32_t>(value); };
  std::vector<int32_t> numbers{0,       1,       -1,         2,        1000,      -1000,      5000,
                               1 << 29, 1 << 30, -(1 << 30), kLargest, kSmallest, 2147483000, -2147483000};
  // Words that hold floats, of whole thousandths or not.
  for (const float value : {0.707f, -1e6f, 1e-3f, -0.0f, 0.3333333f, NAN, 4.0005f, -1e6f, 1e6f}) {
    numbers.push_back(floatWord(value));
  }
  Bytes bytes;
  for (const bool isReading : {false, true}) {
    BitStream stream = isReading ? BitStream::Reading(bytes) : BitStream::Writing(bytes);
    for (const int32_t number : numbers) {
      for (const int32_t base : numbers) {
        int32_t value = isReading ? 7 : number;
        stream.Delta(value, base);
        EXPECT_EQ(value, number);
        // A base is a position in thousandths here, whatever it holds.
        value = isReading ? 7 : number;
        stream.Position(value, base);
        EXPECT_EQ(value, number) << "near " << base;
      }
      int count = isReading ? 7 : std::max(number, 0);
      stream.Count(count, kLargest);
      EXPECT_EQ(count, std::max(number, 0));
    }
    for (const int previous : {0, 1, 2, 5, 9}) {
      for (const int number : {0, 1, 2, 6, 127, 128, 129, 2000}) {
        int step = isReading ? 7 : number;
        stream.Step(step, 2000, previous);
        EXPECT_EQ(step, number) << "after " << previous;
      }
    }
    EXPECT_TRUE(stream.Ok());
  }
}

// Peers of different builds must understand each other, so the bits themselves are fixed: counts of every form, the
// short and the longest deltas after bases of each size, differences in whole thousands after a whole number of them,
// floats of whole thousandths after another or after 0, and 0 after one, positions in thousandths and as floats, steps
// along a row after steps of each length and past the table, and fields that start inside a byte.
TEST(BitStream, KeepsItsWireFormat) {
  const Bytes expected{0xb2, 0xff, 0xb5, 0xfc, 0xff, 0xff, 0xbf, 0x00, 0x00, 0x00, 0x70, 0xfd, 0xe8, 0x75, 0xfc, 0xff,
                       0xff, 0xff, 0xe3, 0xe4, 0x5f, 0x42, 0xba, 0xfb, 0xff, 0xd1, 0xef, 0x01, 0x00, 0x00, 0x00, 0x78,
                       0xac, 0xfd, 0x3a, 0x9b, 0x55, 0xf1, 0x95, 0xb8, 0xaa, 0xe2, 0xd1, 0xab, 0xb0, 0x57, 0x18, 0x81,
                       0xcf, 0x9f, 0xa2, 0x0f, 0xfe, 0x5f, 0x01, 0x00, 0x00, 0x00, 0xa8, 0xd9, 0xcb, 0xbf, 0xd6, 0x0a};
  Bytes bytes;
  BitStream writing = BitStream::Writing(bytes);
  for (int count : {0, 1, 6, 300, 1 << 28}) writing.Count(count, kLargest);
  const auto floatWord = [](float value) { return std::bit_cast<int32_t>(value); };
  const std::pair<int32_t, int32_t> deltas[] = {{5, 0},
                                                {-1, 0},
                                                {1000, 1003},
                                                {kSmallest, 0},
                                                {0, 1},
                                                {-2, 200},
                                                {kLargest, -70000},
                                                {9000, 4000},
                                                {4001, 4000},
                                                {kSmallest, 1 << 30},
                                                {floatWord(0.25f), floatWord(-1.5f)},
                                                {floatWord(0.3333f), floatWord(1.5f)},
                                                {floatWord(0.33333f), floatWord(1.5f)},
                                                {-7000, 0},
                                                {floatWord(-0.707f), 0},
                                                {0, floatWord(0.707f)}};
  for (auto [value, base] : deltas) writing.Delta(value, base);
  const std::pair<int32_t, int32_t> positions[] = {
      {-4500, -4500}, {-4120, -4500}, {floatWord(-4.5f), -4500}, {floatWord(-4.37812f), -4500}, {kSmallest, 1 << 30}};
  for (auto [value, reference] : positions) writing.Position(value, reference);
  for (auto [step, previous] : std::initializer_list<std::pair<int, int>>{{1, 0}, {2, 1}, {0, 2}, {8, 5}, {300, 9}}) {
    writing.Step(step, 400, previous);
  }
  bool flag = true;
  writing.Flag(flag);
  uint32_t bits = 0x15;
  writing.Bits(bits, 5);
  EXPECT_EQ(bytes, expected);
}

// What a new object or a record starts from, 0, is followed by a whole number of thousands or a float of whole
// thousandths in a few bits, and so is a float that goes back to 0: none of them takes the 34 to 37 bits of a raw word.
TEST(BitStream, ThousandsAndFloatsOfThousandthsAreShortAfterZero) {
  const auto floatWord = [](float value) { return std::bit_cast<int32_t>(value); };
  const std::pair<int32_t, int32_t> cases[] = {{10000, 0},
                                               {-7000, 0},
                                               {floatWord(0.707f), 0},
                                               {floatWord(-1.5f), 0},
                                               {0, floatWord(0.707f)},
                                               {0, floatWord(-3.25f)}};
  for (auto [value, base] : cases) {
    Bytes bytes;
    BitStream writing = BitStream::Writing(bytes);
    writing.Delta(value, base);
    EXPECT_LE(writing.BitCount(), 24u) << value << " after " << base;
  }
}

// Where something hit is mostly where its object stands, or near it: a word in thousandths there costs a few bits, and
// a float a few more than the bits below a thousandth that it has, which are as good as random.
TEST(BitStream, APositionNearItsObjectsIsShort) {
  const auto floatWord = [](float value) { return std::bit_cast<int32_t>(value); };
  const std::tuple<int32_t, int32_t, size_t> cases[] = {{-4500, -4500, 4},
                                                        {-4380, -4500, 14},
                                                        {floatWord(-4.5f), -4500, 12},
                                                        {floatWord(-4.5001234f), -4500, 24},
                                                        {floatWord(-4.6001234f), -4500, 30}};
  for (auto [value, reference, most] : cases) {
    Bytes bytes;
    BitStream writing = BitStream::Writing(bytes);
    writing.Position(value, reference);
    EXPECT_LE(writing.BitCount(), most) << value << " near " << reference;
  }
}

TEST(BitStream, ABadWriteThrowsAndABadReadFails) {
  Bytes bytes;
  BitStream writing = BitStream::Writing(bytes);
  int value = 300;
  EXPECT_THROW(writing.Count(value, 299), std::logic_error);
  EXPECT_THROW(writing.Step(value, 299, 0), std::logic_error);
  writing.Count(value, 300);
  for (int step : {100, 300}) writing.Step(step, 300, 0);

  for (BitStream reading : {BitStream::Reading(bytes), BitStream::Reading(ByteView(bytes).first(1))}) {
    reading.Count(value, 299);
    EXPECT_FALSE(reading.Ok());
    EXPECT_EQ(value, 0);
  }
  // A step past the row, short or long, is refused too.
  for (const int max : {99, 299}) {
    BitStream reading = BitStream::Reading(bytes);
    reading.Count(value, 300);
    reading.Step(value, max, 0);
    if (max == 299) reading.Step(value, max, 0);
    EXPECT_FALSE(reading.Ok()) << max;
  }

  // At the end of a longer message too, a count that the end cuts short is refused.
  Bytes longer;
  BitStream writingLonger = BitStream::Writing(longer);
  uint32_t filler = ~0u;
  for (int i = 0; i < 2; ++i) writingLonger.Bits(filler, 32);
  int count = 300;
  writingLonger.Count(count, 300);
  for (size_t size = 8; size <= longer.size(); ++size) {
    BitStream reading = BitStream::Reading(ByteView(longer).first(size));
    for (int i = 0; i < 2; ++i) reading.Bits(filler, 32);
    reading.Count(count, 300);
    EXPECT_EQ(reading.Ok(), size == longer.size()) << size;
    EXPECT_EQ(count, reading.Ok() ? 300 : 0) << size;
  }
}

TEST(WordCodec, ThousandthsRoundSaturateAndKeepWholeNumbers) {
  // Halves go away from zero.
  const std::pair<float, int32_t> cases[] = {{0.0016f, 2},
                                             {-0.0016f, -2},
                                             {1.0f / 600, 2},
                                             {100, 100000},
                                             {0.0005f, 1},
                                             {-0.0005f, -1},
                                             {0.000499f, 0},
                                             {0.00250000018f, 3},
                                             {-0.00250000018f, -3},
                                             {4.0005002f, 4001},
                                             {1e20f, kLargest},
                                             {-1e20f, kSmallest},
                                             {NAN, 0}};
  for (const auto& [value, count] : cases) EXPECT_EQ(ToThousandths(value), count) << value;
  for (float whole = 0; whole <= 4000; ++whole) ASSERT_EQ(FromThousandths(ToThousandths(whole)), whole);
}

TEST(WordCodec, HostileWordsReadAsHarmlessValues) {
  for (const float hostile : {NAN, INFINITY, -1e30f}) {
    const auto word = std::bit_cast<int32_t>(hostile);
    EXPECT_EQ((WordCodec<float, true>::Read(&word)), 0);
  }
  // Two characters at most, whatever their length; a stray byte is dropped.
  const std::pair<std::array<char, 8>, std::string> texts[] = {
      {{'\xFF', 'a', 'b', 'c', 'd', 'e', 'f', 'g'}, "ab"},
      {{'\xC3', '\xA9', 'a', 'b', 'c', 'd', 'e', 'f'},
       "\xC3\xA9"
       "a"},
      {{'a', '\xE2', '\x82', '\xAC', 'b', 'c', 'd', 'e'}, "a\xE2\x82\xAC"},
      {{'a', '\x80', '\xC3', 'b', 'c', 'd', 'e', 'f'}, "ab"},
  };
  for (const auto& [bytes, text] : texts) {
    const auto words = std::bit_cast<std::array<int32_t, 2>>(bytes);
    EXPECT_EQ(WordCodec<NetworkString<2>>::Read(words.data()).ToString(), text);
  }
}

struct AimRecord {
  uint32_t buttons = 0;
  Vec2 aim{};
  auto Fields() { return std::tie(buttons, aim); }
};

TEST(WordCodec, InputRecordsTravelInThousandthsWhereStateRecordsKeepEveryBit) {
  const AimRecord sampled{.buttons = 5, .aim = {0.70710677f, -0.0016f}};
  std::array<int32_t, 3> words{};
  InputCodec<AimRecord>::Write(sampled, words.data());
  EXPECT_THAT(words, testing::ElementsAre(5, 707, -2));
  // What the client predicts with is what it sends: reading the words again gives the same words.
  const AimRecord read = InputCodec<AimRecord>::Read(words.data());
  std::array<int32_t, 3> again{};
  InputCodec<AimRecord>::Write(read, again.data());
  EXPECT_EQ(again, words);
  EXPECT_EQ(read.aim.x, 0.707f);

  WordCodec<AimRecord>::Write(sampled, words.data());
  EXPECT_EQ(words[1], std::bit_cast<int32_t>(sampled.aim.x));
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
  std::vector<uint32_t> counters;
  for (int i = 0; i < 2; ++i) counters.push_back(client.Send(wire, {}, PacketKind::Data, secret));
  EXPECT_TRUE(std::ranges::search(wire.sent[0], secret).empty());
  for (size_t i = 0; i < wire.sent[0].size(); ++i) {
    Bytes forged = wire.sent[0];
    forged[i] ^= 1;
    EXPECT_FALSE(host.Open(forged)) << i;
  }
  EXPECT_FALSE(client.Open(wire.sent[0]));
  EXPECT_FALSE(SecureChannel::Establish(SecureChannel::Side::Host, hostKeys, clientKeys.publicKey, GenerateSalt())
                   ->Open(wire.sent[0]));

  // Each is named by its own counter, which the host echoes.
  for (const int index : {1, 0}) {
    const auto packet = host.Open(wire.sent[index]);
    ASSERT_TRUE(packet);
    EXPECT_THAT(packet->payload, testing::ElementsAreArray(secret));
    EXPECT_EQ(packet->counter, counters[index]);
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

// The header is the kind and the counter's lowest bits; the receiver completes the counter, across long gaps too, and
// a datagram replayed when those bits have come round again opens with the wrong counter and fails.
TEST_F(SecureChannelTest, SendsATwoByteHeaderAndCompletesTheCounter) {
  const Bytes message{1, 2, 3};
  for (int i = 0; i < 9000; ++i) client.Send(wire, {}, PacketKind::Data, message);
  ASSERT_EQ(wire.sent[0].size(), 2 + message.size() + 16);
  EXPECT_EQ(KindOf(wire.sent[0]), PacketKind::Data);
  EXPECT_EQ(wire.sent[0][0], 0x0d);  // Data, and the lowest bits of counter 1
  EXPECT_EQ(wire.sent[0][1], 0x00);

  for (const size_t index : {0, 4000, 8000, 8191}) EXPECT_TRUE(host.Open(wire.sent[index])) << index;
  EXPECT_FALSE(host.Open(wire.sent[8191]));
  EXPECT_FALSE(host.Open(wire.sent[100]));  // taken for counter 8,293
  EXPECT_TRUE(host.Open(wire.sent[8292]));
}

// What a host's socket would hear from strangers at made-up addresses, and what it says back to them.
struct Mailbox : Socket {
  uint16_t Port() const override { return 1; }
  void Send(NetAddress to, ByteView bytes) override { sent.push_back({to, {bytes.begin(), bytes.end()}}); }
  std::optional<Datagram> Receive() override {
    if (inbox.empty()) return std::nullopt;
    received = std::move(inbox.front());
    inbox.pop_front();
    return Datagram{received.first, received.second};
  }

  std::deque<std::pair<NetAddress, Bytes>> inbox;
  std::pair<NetAddress, Bytes> received;
  std::vector<std::pair<NetAddress, Bytes>> sent;
};

struct NobodyJoins : HostLink::Listener {
  void OnJoinRequest(ConnectionId, const std::string&) override { ADD_FAILURE(); }
  void OnMessage(ConnectionId, ByteView, uint32_t) override {}
  void OnLost(ConnectionId) override {}
};

TEST(HostLink, OnlyAHelloWithAFreshCookieFromItsOwnAddressIsChallenged) {
  auto owned = std::make_unique<Mailbox>();
  Mailbox& mailbox = *owned;
  HostLink host(std::move(owned), KeyPair::Generate());
  NobodyJoins listener;
  double now = 100;
  const auto answer = [&](NetAddress from, const Bytes& hello) {
    mailbox.sent.clear();
    mailbox.inbox.push_back({from, hello});
    host.Poll(now, listener);
    if (mailbox.sent.size() != 1 || mailbox.sent[0].first != from) ADD_FAILURE() << "no single answer";
    return mailbox.sent.empty() ? Bytes{} : mailbox.sent[0].second;
  };

  // A real joiner's hellos, the first without a cookie and the second with the one that the host gave it.
  SimulatedNetwork network;
  const std::unique_ptr<Socket> hostSide = network.Open(1);
  ClientLink client(network.Open(2), {.address = {0, 1}}, now);
  const auto nextHello = [&](const Bytes& reply) {
    if (!reply.empty()) hostSide->Send({0, 2}, reply);
    client.Receive(now);
    const std::optional<Datagram> hello = hostSide->Receive();
    return hello ? Bytes(hello->bytes.begin(), hello->bytes.end()) : Bytes{};
  };
  const NetAddress joiner{0x0A000001, 5000};
  const Bytes firstHello = nextHello({});
  const Bytes cookie = answer(joiner, firstHello);
  ASSERT_EQ(cookie.size(), firstHello.size());
  EXPECT_EQ(cookie[0], static_cast<uint8_t>(PacketKind::Cookie));
  const Bytes secondHello = nextHello(cookie);
  ASSERT_NE(secondHello, firstHello);

  Bytes otherKey = secondHello;
  otherKey[20] ^= 1;
  const struct {
    const char* what;
    NetAddress from;
    const Bytes& hello;
    double later;
    PacketKind answer;
  } cases[] = {
      {"no cookie", joiner, firstHello, 0, PacketKind::Cookie},
      {"another host", {0x0A000002, 5000}, secondHello, 0, PacketKind::Cookie},
      {"another port", {0x0A000001, 5001}, secondHello, 0, PacketKind::Cookie},
      {"another key", joiner, otherKey, 0, PacketKind::Cookie},
      {"in time", joiner, secondHello, 1.9, PacketKind::Challenge},
      {"in the next slot", joiner, secondHello, 3.9, PacketKind::Challenge},
      {"too late", joiner, secondHello, 4.1, PacketKind::Cookie},
  };
  for (const auto& test : cases) {
    now = 100 + test.later;
    const Bytes reply = answer(test.from, test.hello);
    ASSERT_EQ(reply.size(), test.hello.size()) << test.what;
    EXPECT_EQ(reply[0], static_cast<uint8_t>(test.answer)) << test.what;
  }
}

// The host keeps nothing of a joiner before its join: the join brings back the salt that the host gave, and opens only
// from the address that it was given to, in time, and once.
TEST(HostLink, AJoinOpensOnlyWithItsSaltFromItsAddressAndInTime) {
  auto owned = std::make_unique<Mailbox>();
  Mailbox& mailbox = *owned;
  HostLink host(std::move(owned), KeyPair::Generate());
  struct : HostLink::Listener {
    void OnJoinRequest(ConnectionId, const std::string&) override { ++joins; }
    void OnMessage(ConnectionId, ByteView, uint32_t) override {}
    void OnLost(ConnectionId) override {}
    int joins = 0;
  } listener;
  const NetAddress joiner{0x0A000001, 5000};
  SimulatedNetwork network;
  const std::unique_ptr<Socket> hostSide = network.Open(1);
  // A joiner's handshake at `now`, the host's answers carried to it by hand; gives its join.
  const auto handshake = [&](double now) {
    ClientLink client(network.Open(2), {.address = {0, 1}, .joinToken = "token"}, now);
    for (int step = 0; step < 3; ++step) {
      client.Receive(now);
      const std::optional<Datagram> said = hostSide->Receive();
      if (!said) break;
      if (KindOf(said->bytes) == PacketKind::Join) return Bytes(said->bytes.begin(), said->bytes.end());
      mailbox.sent.clear();
      mailbox.inbox.push_back({joiner, Bytes(said->bytes.begin(), said->bytes.end())});
      host.Poll(now, listener);
      for (const auto& [to, answer] : mailbox.sent) hostSide->Send({0, 2}, answer);
    }
    ADD_FAILURE() << "no join";
    return Bytes{};
  };
  const auto deliver = [&](NetAddress from, const Bytes& join, double now) {
    mailbox.inbox.push_back({from, join});
    host.Poll(now, listener);
    return listener.joins;
  };

  const Bytes late = handshake(100);
  const Bytes join = handshake(110);
  Bytes otherSalt = join;
  otherSalt.back() ^= 1;
  EXPECT_EQ(deliver({0x0A000001, 5001}, join, 110), 0);
  EXPECT_EQ(deliver({0x0A000002, 5000}, join, 110), 0);
  EXPECT_EQ(deliver(joiner, otherSalt, 110), 0);
  EXPECT_EQ(deliver(joiner, late, 110), 0);
  EXPECT_EQ(deliver(joiner, join, 111), 1);
  EXPECT_EQ(deliver(joiner, join, 111), 1);  // played again, it finds its connection
}

class HostLinkTest : public testing::Test, public HostLink::Listener {
 protected:
  void OnJoinRequest(ConnectionId connection, const std::string&) override { host.Accept(connection, {++players}); }
  void OnMessage(ConnectionId, ByteView, uint32_t) override {}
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

// The host's socket, with a crowd of hellos before each datagram that really comes: from made-up addresses, from the
// joiners' own address but other ports, or from the ports of addresses that receive, and so say hello again with every
// cookie that they are given: one address, or two hundred.
struct Crowd : Socket {
  enum class Kind { Forgers, ForgingTheJoiners, OneAddress, ManyAddresses };

  // The joiners' ports are those that the simulated network hands out, far above the forged ones.
  static constexpr uint16_t kForgedPorts = 5000;

  Crowd(std::unique_ptr<Socket> real, Bytes hello, Kind kind)
      : real(std::move(real)), hello(std::move(hello)), kind(kind) {}
  uint16_t Port() const override { return real->Port(); }
  void Send(NetAddress to, ByteView bytes) override {
    if (to.host == 0 && to.port > 1024 + kForgedPorts) return real->Send(to, bytes);
    answered += bytes.size();
    if (bytes[0] == static_cast<uint8_t>(PacketKind::Challenge)) ++challenged;
    if (addressesReceive() && bytes[0] == static_cast<uint8_t>(PacketKind::Cookie)) {
      // A cookie comes back with the key that it is for: said again as a hello, it is the proof.
      Bytes& again = helloWithCookie[to.port];
      again.assign(bytes.begin(), bytes.end());
      again[0] = static_cast<uint8_t>(PacketKind::Hello);
    }
  }
  std::optional<Datagram> Receive() override {
    if (aheadOfNext-- == 0) {
      aheadOfNext = kAhead;
      return real->Receive();
    }
    ++said;
    if (!addressesReceive()) {
      sender = sender % kForgedPorts + 1;
      const uint32_t host = kind == Kind::Forgers ? 0x0A000000 + sender : 0;
      return Datagram{{host, static_cast<uint16_t>(1024 + sender)}, hello};
    }
    sender = sender % 1000 + 1;
    const NetAddress from{kind == Kind::OneAddress ? 0x0A000042 : 0x0A000100 + sender % kAddresses,
                          static_cast<uint16_t>(1024 + sender)};
    const auto cookie = helloWithCookie.find(from.port);
    saying = cookie == helloWithCookie.end() ? hello : cookie->second;
    return Datagram{from, saying};
  }

  bool addressesReceive() const { return kind == Kind::OneAddress || kind == Kind::ManyAddresses; }

  static constexpr int kAhead = 300;
  static constexpr int kAddresses = 200;
  std::unique_ptr<Socket> real;
  Bytes hello;
  Kind kind;
  std::map<uint16_t, Bytes> helloWithCookie;
  Bytes saying;
  int aheadOfNext = kAhead;
  uint32_t sender = 0;
  size_t said = 0;
  size_t answered = 0;
  size_t challenged = 0;
};

// Six joiners share one address, as a whole match behind one router would. The host keeps nothing for a hello, so no
// crowd fills anything; a crowd that receives gets its few challenges a second and no more; and forgers, even in the
// joiners' own name, cannot spend the joiners' share.
TEST(HostLink, AFloodOfHellosTakesNoSeatFromOthers) {
  Bytes hello;
  {
    auto tap = std::make_unique<Wiretap>();
    Wiretap& taps = *tap;
    ClientLink forger(std::move(tap), {.address = {0, 1}}, 0);
    forger.Receive(0);
    hello = taps.sent.at(0);
  }
  const struct {
    Crowd::Kind kind;
    const char* what;
    int addresses;  // that receive
  } crowds[] = {
      {Crowd::Kind::Forgers, "forged addresses", 0},
      {Crowd::Kind::ForgingTheJoiners, "the joiners' address forged", 0},
      {Crowd::Kind::OneAddress, "one address", 1},
      {Crowd::Kind::ManyAddresses, "200 addresses", Crowd::kAddresses},
  };
  for (const auto& [kind, what, addresses] : crowds) {
    SCOPED_TRACE(what);
    SimulatedNetwork crowded;
    auto owned = std::make_unique<Crowd>(crowded.Open(1), hello, kind);
    Crowd& crowd = *owned;
    HostLink flooded(std::move(owned), KeyPair::Generate());
    struct : HostLink::Listener {
      void OnJoinRequest(ConnectionId connection, const std::string&) override { link->Accept(connection, {++joins}); }
      void OnMessage(ConnectionId, ByteView, uint32_t) override {}
      void OnLost(ConnectionId) override {}
      HostLink* link;
      int joins = 0;
    } seats;
    seats.link = &flooded;
    std::vector<std::unique_ptr<ClientLink>> joiners;
    for (int i = 0; i < 6; ++i)
      joiners.push_back(std::make_unique<ClientLink>(crowded.Open(0), ClientLink::Target{{0, 1}}, 0));
    const auto isSeated = [](const auto& joiner) { return !joiner->Player().IsNone(); };
    double time = 0;
    const auto runUntil = [&](double end, const auto& isDone) {
      while (!isDone() && time < end) {
        time += 0.02;
        flooded.Poll(time, seats);
        for (const auto& joiner : joiners) {
          while (joiner->Receive(time)) continue;
        }
      }
    };
    runUntil(1, [&] { return std::ranges::all_of(joiners, isSeated); });
    EXPECT_EQ(seats.joins, 6);
    EXPECT_LT(time, 0.2);
    // The flood goes on for a few seconds, so that its addresses' buckets leak and fill again.
    runUntil(3, [] { return false; });
    EXPECT_GT(crowd.said, 40'000u);  // over 10,000 a second
    EXPECT_LE(crowd.answered, crowd.said * hello.size());
    const double allowed = GreetingBudget::kBurst + time / GreetingBudget::kLeakInterval + 1;
    EXPECT_LE(crowd.challenged, addresses * allowed);
    if (addresses > 0) {
      EXPECT_GE(crowd.challenged, addresses * (allowed - 2));
    }
  }
}

// An address gets its burst of challenges and then one an interval; a crowd that fills its own buckets leaves nearly
// every other address its whole share, as it fills only the lower of its two.
TEST(GreetingBudget, AnAddressGetsItsBurstThenOneAnIntervalAndACrowdLeavesOthersTheirShare) {
  GreetingBudget budget;
  const GreetingBudget::Buckets one = budget.Of(0x0A000001);
  int given = 0;
  for (; budget.HasRoom(one) && given < 100; ++given) budget.Spend(one);
  EXPECT_EQ(given, GreetingBudget::kBurst);
  budget.Leak(GreetingBudget::kLeakInterval * 0.9);
  EXPECT_FALSE(budget.HasRoom(one));
  budget.Leak(GreetingBudget::kLeakInterval * 1.1);
  ASSERT_TRUE(budget.HasRoom(one));
  budget.Spend(one);
  EXPECT_FALSE(budget.HasRoom(one));

  constexpr uint32_t kAttackers = 2000;
  for (uint32_t host = 0x0B000000; host < 0x0B000000 + kAttackers; ++host) {
    const GreetingBudget::Buckets buckets = budget.Of(host);
    while (budget.HasRoom(buckets)) budget.Spend(buckets);
  }
  constexpr uint32_t kOthers = 100'000;
  int refused = 0;
  for (uint32_t host = 0x0C000000; host < 0x0C000000 + kOthers; ++host) refused += !budget.HasRoom(budget.Of(host));
  EXPECT_LT(refused, kOthers / 100);

  budget.Leak(GreetingBudget::kLeakInterval * (GreetingBudget::kBurst + 2));
  EXPECT_TRUE(budget.HasRoom(one));
  EXPECT_TRUE(budget.HasRoom(budget.Of(0x0B000000)));
}

// Datagrams held in a batch and sent one by one come in whole, in order and from their sender, a batch at a time; one
// over the size reads as empty without holding up those behind it; and a socket found empty still reads what comes
// next.
TEST(UdpSocket, DatagramsArriveWholeAndInOrderInBatchesOrAlone) {
  UdpNetwork network;
  const std::unique_ptr<Socket> sender = network.Open(0);
  const std::unique_ptr<Socket> receiver = network.Open(0);
  ASSERT_TRUE(sender && receiver);
  const NetAddress to = *network.Resolve("127.0.0.1", receiver->Port());
  const auto datagram = [](size_t number) {
    Bytes bytes(1 + number * 37 % kMaxDatagramSize);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(number + i);
    return bytes;
  };
  const auto receiveAll = [&] {
    std::vector<Bytes> received;
    for (int wait = 0; wait < 1000 && received.size() < 41; ++wait) {
      while (const std::optional<Datagram> got = receiver->Receive()) {
        EXPECT_EQ(got->from.port, sender->Port());
        received.emplace_back(got->bytes.begin(), got->bytes.end());
      }
      usleep(1000);
    }
    return received;
  };

  std::vector<Bytes> expected;
  {
    const SendBatch batch(*sender);
    for (size_t i = 0; i < 40; ++i) sender->Send(to, expected.emplace_back(datagram(i)));
  }
  sender->Send(to, expected.emplace_back(Bytes(kMaxDatagramSize, 7)));
  EXPECT_EQ(receiveAll(), expected);

  const int raw = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(raw, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = to.host;
  address.sin_port = htons(to.port);
  const std::vector<uint8_t> oversized(kMaxDatagramSize + 300, 1);
  sendto(raw, oversized.data(), oversized.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  close(raw);
  sender->Send(to, datagram(3));
  std::vector<size_t> sizes;
  for (int wait = 0; wait < 1000 && sizes.size() < 2; ++wait) {
    while (const std::optional<Datagram> got = receiver->Receive()) sizes.push_back(got->bytes.size());
    usleep(1000);
  }
  EXPECT_THAT(sizes, testing::ElementsAre(0, datagram(3).size()));
}

}  // namespace
}  // namespace tovake
