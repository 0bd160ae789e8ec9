#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/net/sync/messages.h"

namespace tovake {
namespace {

constexpr int32_t kLargestWord = std::numeric_limits<int32_t>::max();
constexpr int32_t kSmallestWord = std::numeric_limits<int32_t>::min();

// Words 0-2 are for everybody, the rest for the input authority alone.
ObjectState Row(int id, int authority, int sharedWordCount = 3) {
  return {.id = id, .inputAuthority = {authority}, .sharedWordCount = sharedWordCount};
}

// A hero's row: its pose, where it was last hit, and two words for its owner alone.
ObjectState Hero(int id, int authority) {
  ObjectState hero{.id = id, .inputAuthority = {authority}, .sharedWordCount = 10};
  hero.positionWords.Add(kPoseWords);
  return hero;
}

// Object 5 goes, 10 comes, and the words of the others change: those for everybody, those for the owner, or both.
// Hero 9 moves on, and is hit where it stands.
struct TwoSnapshots {
  TwoSnapshots() {
    older.tick = 3;
    older.templateCount = 1;
    older.Add(Row(1, 1), std::vector{4, 20, 20, 40, 50});  // moving on by 6, 0 and 10 a state
    older.Add(Row(3, 0), std::vector{12, 22});             // another row: not carried on
    older.Add(Row(7, 1), std::vector{kSmallestWord, kLargestWord, 3, 4});
    older.Add(Hero(9, 2), std::vector{500, 0, 1500, 0, 0, 0, 0, 0, 0, 0, 5, 6});

    baseline.tick = 6;
    baseline.templateCount = 1;
    baseline.players = {{1}, {2}};
    baseline.Add(Row(1, 1), std::vector{10, 20, 30, 40, 50});
    baseline.Add(Row(2, 2), std::vector{11, 21, 31, 41});
    baseline.Add(Row(3, 0), std::vector{12, 22, 32, 42});
    baseline.Add(Row(4, 1, 2), std::vector{13, 23});
    baseline.Add(Row(5, 2), std::vector{14, 24, 34, 44});
    baseline.Add(Row(6, 0, 2), std::vector{15, 25});  // stays as it was
    baseline.Add(Row(7, 1), std::vector{1, 2, 3, 4});
    baseline.Add(Hero(9, 2), std::vector{1000, 0, 2000, 0, 0, 0, 0, 0, 0, 0, 5, 6});

    next.tick = 9;
    next.templateCount = 2;
    next.players = {{1}, {2}, {3}};
    next.Add(Row(1, 1), std::vector{10, 25, 30, 45, -50});
    next.Add(Row(2, 2), std::vector{11, 21, 1 << 30, 41000});
    next.Add(Row(3, 0), std::vector{12, 22, 33, 43});
    next.Add(Row(4, 1, 2), std::vector{-13, 23});
    next.Add(Row(6, 0, 2), std::vector{15, 25});
    next.Add(Row(7, 1), std::vector{1, 2, 3, 9});
    next.Add(Hero(9, 2), std::vector{1400, 0, 2600, 0, 0, 0, 0, 1400, 1000, 2600, 5, 7});
    next.Add({.id = 10, .templateIndex = 1, .inputAuthority = {2}, .sharedWordCount = 1}, std::vector{7, 8, 9});
  }

  Snapshot older;
  Snapshot baseline;
  Snapshot next;
  std::vector<std::string> templates{"templates/a", "templates/b"};
};

// A message has a header of any length in front of the snapshot, so the copied bits start anywhere in a byte.
Bytes Message(int headerBits, const std::function<void(BitStream&)>& writeSnapshot) {
  Bytes bytes;
  BitStream stream = BitStream::Writing(bytes);
  uint32_t header = 0x5a5a5 & ((1u << headerBits) - 1);
  stream.Bits(header, headerBits);
  writeSnapshot(stream);
  uint32_t trailer = 0x2d;
  stream.Bits(trailer, 6);
  return bytes;
}

TEST(SharedSnapshot, GivesEachViewerTheBitsOfItsOwnSnapshot) {
  TwoSnapshots fixture;
  for (const Snapshot* older : std::initializer_list<const Snapshot*>{nullptr, &fixture.older}) {
    SharedSnapshot shared;
    shared.Write(fixture.next, fixture.baseline, older, fixture.templates);
    Snapshot carried;
    if (older) CarryOn(fixture.baseline, *older, fixture.next.tick, carried);
    for (const int viewer : {0, 1, 2, 3}) {
      for (const int headerBits : {0, 3, 13}) {
        const Bytes own = Message(headerBits, [&](BitStream& stream) {
          fixture.next.Serialize(stream, older ? carried : fixture.baseline, {viewer}, fixture.templates);
        });
        const Bytes copied = Message(headerBits, [&](BitStream& stream) { shared.WriteFor(stream, {viewer}); });
        EXPECT_EQ(copied, own) << "viewer " << viewer << " behind " << headerBits << " bits, older " << !!older;
      }
    }
  }
}

// What moves steadily is guessed where it is, so only its turns and stops are sent. Hostile words wrap, as deltas do.
TEST(Snapshot, ABaselineCarriedOnMovesWhatMovedAtItsPace) {
  TwoSnapshots fixture;
  Snapshot carried;
  CarryOn(fixture.baseline, fixture.older, fixture.next.tick, carried);
  const auto wordsOf = [&](int id) {
    const auto words = carried.WordsOf(*carried.Find(id));
    return std::vector(words.begin(), words.end());
  };
  EXPECT_THAT(wordsOf(1), testing::ElementsAre(16, 20, 40, 40, 50));  // the position only
  EXPECT_THAT(wordsOf(2), testing::ElementsAre(11, 21, 31, 41));      // not in the older state
  EXPECT_THAT(wordsOf(3), testing::ElementsAre(12, 22, 32, 42));      // laid out otherwise there
  EXPECT_THAT(wordsOf(7), testing::ElementsAre(kSmallestWord + 2, kSmallestWord + 5, 3, 4));

  // Read back against the same guess, the state is whole, and the positions of steady movers cost nothing.
  Snapshot steady = fixture.next;
  for (const int id : {1, 7}) {
    const auto guess = carried.WordsOf(*carried.Find(id)).first(kPositionWords);
    std::ranges::copy(guess, steady.words.begin() + steady.Find(id)->firstWord);
  }
  const auto sizeAgainst = [&](const Snapshot& base) {
    const Bytes bytes = Message(0, [&](BitStream& stream) { steady.Serialize(stream, base, {1}, fixture.templates); });
    BitStream reading = BitStream::Reading(bytes);
    Snapshot received;
    std::vector<std::string> templates{"templates/a"};
    EXPECT_TRUE(received.Serialize(reading, base, {1}, templates));
    for (const ObjectState& object : steady.objects) {
      const int seen = object.inputAuthority == PlayerRef{1} ? object.wordCount : object.sharedWordCount;
      EXPECT_THAT(received.WordsOf(*received.Find(object.id)).first(seen),
                  testing::ElementsAreArray(steady.WordsOf(object).first(seen)));
    }
    return bytes.size();
  };
  EXPECT_LT(sizeAgainst(carried), sizeAgainst(fixture.baseline));
}

TEST(SharedSnapshot, AnOwnerReadsItsOwnWordsAndNobodyElses) {
  TwoSnapshots fixture;
  SharedSnapshot shared;
  shared.Write(fixture.next, fixture.baseline, nullptr, fixture.templates);
  const Bytes bytes = Message(5, [&](BitStream& stream) { shared.WriteFor(stream, {2}); });

  BitStream stream = BitStream::Reading(bytes);
  uint32_t header = 0;
  stream.Bits(header, 5);
  Snapshot received;
  std::vector<std::string> templates{"templates/a"};
  ASSERT_TRUE(received.Serialize(stream, fixture.baseline, {2}, templates));
  EXPECT_THAT(templates, testing::ElementsAre("templates/a", "templates/b"));
  EXPECT_THAT(received.players, testing::ElementsAre(PlayerRef{1}, PlayerRef{2}, PlayerRef{3}));
  const auto wordsOf = [&](int id) {
    const ObjectState* object = received.Find(id);
    return object ? std::vector(received.WordsOf(*object).begin(), received.WordsOf(*object).end())
                  : std::vector<int>{};
  };
  EXPECT_THAT(wordsOf(1), testing::ElementsAre(10, 25, 30, 40, 50));  // as in the baseline
  EXPECT_THAT(wordsOf(2), testing::ElementsAre(11, 21, 1 << 30, 41000));
  EXPECT_THAT(wordsOf(5), testing::IsEmpty());
  EXPECT_THAT(wordsOf(6), testing::ElementsAre(15, 25));
  EXPECT_THAT(wordsOf(10), testing::ElementsAre(7, 8, 9));
  EXPECT_THAT(wordsOf(9), testing::ElementsAre(1400, 0, 2600, 0, 0, 0, 0, 1400, 1000, 2600, 5, 7));
  EXPECT_THAT(wordsOf(7), testing::ElementsAre(1, 2, 3, 4));
}

// Shots of one template differ in little but their place, so a second one costs about what its place does.
TEST(Snapshot, ASpawnIsWrittenAsTheDifferenceFromTheLastOfItsTemplate) {
  const std::vector<int32_t> shot{5000, 0, -7000, 1, 2, 3, 4, 900, 900, 60};
  const std::vector<int32_t> nextShot{5100, 0, -7200, 1, 2, 3, 4, 900, 900, 60};
  std::vector<std::string> templates{"templates/shot", "templates/other"};
  const auto sizeOf = [&](int secondTemplate) {
    Snapshot state;
    state.tick = 3;
    state.templateCount = 2;
    state.Add({.id = 1, .sharedWordCount = 10}, shot);
    state.Add({.id = 2, .templateIndex = secondTemplate, .sharedWordCount = 10}, nextShot);
    Bytes bytes;
    BitStream writing = BitStream::Writing(bytes);
    const Snapshot empty;
    state.Serialize(writing, empty, {}, templates);

    Snapshot received;
    BitStream reading = BitStream::Reading(bytes);
    std::vector<std::string> heard;
    EXPECT_TRUE(received.Serialize(reading, empty, {}, heard));
    EXPECT_THAT(received.WordsOf(*received.Find(2)), testing::ElementsAreArray(nextShot));
    return bytes.size();
  };
  EXPECT_LT(sizeOf(0) + 10, sizeOf(1));
}

// A shot that hit something stands where it hit, so the WorldPosition costs a few bits, while a new shot, which has hit
// nothing yet, takes none from the last of its template. Any words come back as they were.
TEST(Snapshot, APositionTravelsAsTheDifferenceFromItsObjectsOwn) {
  const std::vector<int32_t> hit{5000, 1000, -7000, 0, 0, 0, 0, 5000, 1000, -7000, 60};
  const std::vector<int32_t> fresh{5400, 1000, -7300, 0, 0, 0, 0, 0, 0, 0, 60};
  const std::vector<int32_t> hostile{kLargestWord, kSmallestWord, 3, 0, 0, 0, 0, kSmallestWord, kLargestWord, -1, 60};
  std::vector<std::string> templates{"templates/shot"};
  const auto sizeOf = [&](bool hasPosition, const std::vector<int32_t>& first, const std::vector<int32_t>& second) {
    ObjectState shot{.sharedWordCount = 11};
    if (hasPosition) shot.positionWords.Add(kPoseWords);
    Snapshot state;
    state.tick = 3;
    state.templateCount = 1;
    for (const auto& row : {first, second}) {
      ++shot.id;
      state.Add(shot, row);
    }
    const Snapshot empty;
    const Bytes bytes = Message(0, [&](BitStream& stream) { state.Serialize(stream, empty, {}, templates); });
    BitStream reading = BitStream::Reading(bytes);
    Snapshot received;
    EXPECT_TRUE(received.Serialize(reading, empty, {}, templates));
    EXPECT_THAT(received.words, testing::ElementsAreArray(state.words));
    for (const ObjectState& object : received.objects) EXPECT_EQ(object.positionWords, shot.positionWords);
    return bytes.size();
  };
  EXPECT_LT(sizeOf(true, hit, fresh) + 3, sizeOf(false, hit, fresh));
  sizeOf(true, hostile, hit);
}

// Peers of different builds must understand each other, so a snapshot's bits are fixed too: objects that stay, change,
// go and come, words for an owner, and where a hero was hit.
TEST(Snapshot, KeepsItsWireFormat) {
  TwoSnapshots fixture;
  const Bytes bytes =
      Message(0, [&](BitStream& stream) { fixture.next.Serialize(stream, fixture.baseline, {1}, fixture.templates); });
  EXPECT_THAT(bytes, testing::ElementsAre(0xe9, 0x91, 0xae, 0xac, 0x0d, 0x8e, 0x2d, 0x8c, 0xae, 0x6c, 0xee, 0x45, 0x6c,
                                          0xa4, 0xe3, 0xa7, 0x5a, 0xb4, 0xbc, 0x8f, 0x39, 0xfe, 0x84, 0xff, 0xff, 0xff,
                                          0x72, 0x10, 0xcd, 0x19, 0x7f, 0x55, 0x2b, 0x9d, 0x20, 0xfd, 0x06, 0x4b, 0x07,
                                          0x82, 0x1e, 0x12, 0xa9, 0x14, 0xee, 0xb4));
}

// A row begins with a pose, whose w follows from x, y and z: a turn about one axis costs that one word, while words
// that are no rotation at all, or one with a negative w, still come back as they were.
TEST(Snapshot, ATurnCostsTheRotationsOneWordAndAnyPoseComesBack) {
  const std::vector<int32_t> still{5000, 0, -7000, 0, 0, 0, 0, 60};
  std::vector<int32_t> turned = still;
  turned[4] = 1060;  // sin(15°) in steps of 1/4096: a turn of 30° about y
  turned[6] = ExpectedRotationW(turned);
  EXPECT_EQ(turned[6], -140);  // cos(15°) - 1
  std::vector<int32_t> off = turned;
  off[6] += 3;
  const std::vector<int32_t> negative{5000, 0, -7000, 0, 1060, 0, -8052, 60};
  const std::vector<int32_t> hostile{1, 2, 3, kLargestWord, kSmallestWord, kLargestWord, kSmallestWord, 4};
  std::vector<std::string> templates{"templates/a"};
  const auto sizeOf = [&](const std::vector<int32_t>& row) {
    Snapshot baseline;
    baseline.tick = 3;
    baseline.templateCount = 1;
    baseline.Add({.id = 1, .sharedWordCount = 8}, still);
    Snapshot state = baseline;
    state.tick = 6;
    std::ranges::copy(row, state.words.begin());
    const Bytes bytes = Message(0, [&](BitStream& stream) { state.Serialize(stream, baseline, {}, templates); });
    BitStream reading = BitStream::Reading(bytes);
    Snapshot received;
    EXPECT_TRUE(received.Serialize(reading, baseline, {}, templates));
    EXPECT_THAT(received.WordsOf(received.objects[0]), testing::ElementsAreArray(row));
    return bytes.size();
  };
  EXPECT_LT(sizeOf(turned), sizeOf(off));
  for (const auto& row : {still, negative, hostile}) sizeOf(row);
}

// Calls ride on every message until the other side has counted them. The count travels as its lowest bits, also after
// those have come round a few times, and over a link that loses most messages each call still arrives once, in order.
TEST(CallChannel, DeliversEachCallOnceAndInOrderPastTheWrapOfItsCount) {
  CallChannel sender;
  CallChannel receiver;
  constexpr int kCalls = 700;
  for (int i = 0; i < kCalls; ++i)
    sender.Queue({.objectId = 1, .index = i % 7, .arguments = {uint8_t(i), uint8_t(i >> 8)}});
  std::vector<int> heard;
  for (int round = 0; round < 2000 && sender.Backlog() > 0; ++round) {
    Bytes bytes;
    BitStream writing = BitStream::Writing(bytes);
    sender.Serialize(writing);
    if (round % 3 != 0) {
      BitStream reading = BitStream::Reading(bytes);
      ASSERT_TRUE(receiver.Serialize(reading, 1000));
      for (const RemoteCall& call : std::exchange(receiver.arrived, {}))
        heard.push_back(call.arguments[0] | call.arguments[1] << 8);
    }
    Bytes back;
    BitStream answer = BitStream::Writing(back);
    receiver.Serialize(answer);
    if (round % 5 == 0) {
      BitStream reading = BitStream::Reading(back);
      ASSERT_TRUE(sender.Serialize(reading, 0));
    }
  }
  EXPECT_EQ(sender.Backlog(), 0u);
  ASSERT_EQ(heard.size(), size_t{kCalls});
  for (int i = 0; i < kCalls; ++i) ASSERT_EQ(heard[i], i);
}

TEST(Snapshots, GoOutTwentyTimesASecondEachAnEvenNumberOfTicksAfterTheLast) {
  EXPECT_EQ(SnapshotNumberOf(kTickRate) - SnapshotNumberOf(0), 20);
  for (int number = 0; number < 100; ++number) {
    const int tick = SnapshotTickOf(number);
    EXPECT_EQ(SnapshotNumberOf(tick), number);
    EXPECT_TRUE(IsSnapshotTick(tick));
    const int gap = SnapshotTickOf(number + 1) - tick;
    EXPECT_TRUE(gap == 2 || gap == 4) << number;
    for (int between = tick + 1; between < tick + gap; ++between) {
      EXPECT_FALSE(IsSnapshotTick(between));
      EXPECT_EQ(SnapshotNumberOf(between), number) << "the newest at or before it";
    }
  }
}

// Peers of different builds must understand each other, so the headers' bits are fixed. Their ticks travel as low bits,
// which the reader completes from its own present, also across the point where those bits wrap around.
TEST(Messages, KeepTheirWireFormatAndCompleteTheirTicks) {
  SnapshotHistory history;
  history.SlotFor(SnapshotTickOf(300)).tick = SnapshotTickOf(300);
  StateHeader state{.tick = SnapshotTickOf(303),
                    .baselineTick = SnapshotTickOf(300),
                    .olderTick = SnapshotTickOf(298),
                    .hasEcho = true,
                    .echoedCounter = 0xA5,
                    .heldMilliseconds = 17};
  // With a confirmed state, the first input's tick is told as how far past it; without one, as its lowest bits.
  InputHeader input{.acknowledgedTick = SnapshotTickOf(1301), .firstTick = SnapshotTickOf(1301) + 11, .inputCount = 2};
  input.inputs[0] = {1, 0, 0, 0, 0, 0};
  input.inputs[1] = {1, 5, 0, 0, 0, -707};
  InputHeader first{.firstTick = 4098, .inputCount = 1};
  // A state against the one two before it, carried on from the one before that, and with an echo: a bit says all that.
  StateHeader usual{.tick = SnapshotTickOf(302),
                    .baselineTick = SnapshotTickOf(300),
                    .olderTick = SnapshotTickOf(299),
                    .hasEcho = true,
                    .echoedCounter = 0x3C,
                    .heldMilliseconds = 2};

  Bytes bytes;
  BitStream writing = BitStream::Writing(bytes);
  state.Serialize(writing, history);
  input.Serialize(writing, 0);
  first.Serialize(writing, 0);
  const size_t usualStart = writing.BitCount();
  usual.Serialize(writing, history);
  EXPECT_EQ(writing.BitCount() - usualStart, 1 + SnapshotHistory::kSlotBits + StateHeader::kEchoBits + 3);
  EXPECT_THAT(bytes, testing::ElementsAre(0xb2, 0xce, 0xd2, 0x27, 0x2b, 0x7a, 0x13, 0xa8, 0x6b, 0xa9, 0x30, 0x22, 0x00,
                                          0x64, 0x3c, 0x05));

  StateHeader stateRead;
  InputHeader inputRead;
  InputHeader firstRead;
  BitStream reading = BitStream::Reading(bytes);
  ASSERT_TRUE(stateRead.Serialize(reading, history));
  ASSERT_TRUE(inputRead.Serialize(reading, SnapshotTickOf(1303) + 1));
  ASSERT_TRUE(firstRead.Serialize(reading, 4090));  // the input's tick is past 4,096, the present is not
  StateHeader usualRead;
  ASSERT_TRUE(usualRead.Serialize(reading, history));
  EXPECT_EQ(std::tie(usualRead.tick, usualRead.baselineTick, usualRead.olderTick, usualRead.hasEcho,
                     usualRead.echoedCounter, usualRead.heldMilliseconds),
            std::tie(usual.tick, usual.baselineTick, usual.olderTick, usual.hasEcho, usual.echoedCounter,
                     usual.heldMilliseconds));
  EXPECT_EQ(stateRead.tick, state.tick);
  EXPECT_EQ(stateRead.baselineTick, state.baselineTick);
  EXPECT_EQ(stateRead.olderTick, state.olderTick);
  EXPECT_EQ(stateRead.echoedCounter, state.echoedCounter);
  EXPECT_EQ(stateRead.heldMilliseconds, state.heldMilliseconds);
  EXPECT_EQ(inputRead.acknowledgedTick, input.acknowledgedTick);
  EXPECT_EQ(inputRead.firstTick, input.firstTick);
  EXPECT_EQ(inputRead.inputs[1], input.inputs[1]);
  EXPECT_EQ(firstRead.acknowledgedTick, 0);
  EXPECT_EQ(firstRead.firstTick, first.firstTick);

  // The first input may be the difference from one that the host has; one that it does not have makes a bad packet.
  const InputWords known = {1, 5, 0, 0, 0, -700};
  InputHeader based{.firstTick = 500, .inputCount = 1, .baseTick = 490, .base = known};
  based.inputs[0] = {1, 5, 0, 0, 0, -707};
  Bytes basedBytes;
  BitStream basedWriting = BitStream::Writing(basedBytes);
  based.Serialize(basedWriting, 0);
  for (const int hostHas : {490, 491}) {
    const auto find = [&](int tick) { return tick == hostHas ? &known : nullptr; };
    InputHeader basedRead;
    BitStream basedReading = BitStream::Reading(basedBytes);
    EXPECT_EQ(basedRead.Serialize(basedReading, 498, find), hostHas == based.baseTick);
    if (hostHas == based.baseTick) {
      EXPECT_EQ(basedRead.inputs[0], based.inputs[0]);
    }
  }
  InputHeader unbased = based;
  unbased.baseTick = 0;
  Bytes unbasedBytes;
  BitStream unbasedWriting = BitStream::Writing(unbasedBytes);
  unbased.Serialize(unbasedWriting, 0);
  EXPECT_LT(basedBytes.size(), unbasedBytes.size()) << "a small difference from the base";

  // A baseline that the reader does not have, or a confirmation of a snapshot yet to come, is a bad packet.
  for (const bool isState : {true, false}) {
    BitStream again = BitStream::Reading(bytes);
    if (isState) {
      EXPECT_FALSE(StateHeader{}.Serialize(again, SnapshotHistory{}));
    } else {
      ASSERT_TRUE(StateHeader{}.Serialize(again, history));
      EXPECT_FALSE(InputHeader{}.Serialize(again, SnapshotTickOf(10)));
    }
  }
}

}  // namespace
}  // namespace tovake
