#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/sync/snapshot.h"

namespace tovake {
namespace {

// Words 0-2 are for everybody, the rest for the input authority alone.
ObjectState Object(int id, int authority, int sharedWordCount = 3) {
  return {.id = id, .inputAuthority = {authority}, .sharedWordCount = sharedWordCount};
}

// Object 5 goes, 8 comes, and the words of the others change: those for everybody, those for the owner, or both.
struct TwoSnapshots {
  TwoSnapshots() {
    baseline.tick = 3;
    baseline.templateCount = 1;
    baseline.players = {{1}, {2}};
    baseline.Add(Object(1, 1), std::vector{10, 20, 30, 40, 50});
    baseline.Add(Object(2, 2), std::vector{11, 21, 31, 41});
    baseline.Add(Object(3, 0), std::vector{12, 22, 32, 42});
    baseline.Add(Object(4, 1, 2), std::vector{13, 23});
    baseline.Add(Object(5, 2), std::vector{14, 24, 34, 44});
    baseline.Add(Object(7, 1), std::vector{1, 2, 3, 4});

    next.tick = 6;
    next.templateCount = 2;
    next.players = {{1}, {2}, {3}};
    next.Add(Object(1, 1), std::vector{10, 25, 30, 45, -50});
    next.Add(Object(2, 2), std::vector{11, 21, 1 << 30, 41000});
    next.Add(Object(3, 0), std::vector{12, 22, 33, 43});
    next.Add(Object(4, 1, 2), std::vector{-13, 23});
    next.Add(Object(7, 1), std::vector{1, 2, 3, 9});
    next.Add({.id = 8, .templateIndex = 1, .inputAuthority = {2}, .sharedWordCount = 1}, std::vector{7, 8, 9});
  }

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
  SharedSnapshot shared;
  shared.Write(fixture.next, fixture.baseline, fixture.templates);
  for (const int viewer : {0, 1, 2, 3}) {
    for (const int headerBits : {0, 3, 13}) {
      const Bytes own = Message(headerBits, [&](BitStream& stream) {
        fixture.next.Serialize(stream, fixture.baseline, {viewer}, fixture.templates);
      });
      const Bytes copied = Message(headerBits, [&](BitStream& stream) { shared.WriteFor(stream, {viewer}); });
      EXPECT_EQ(copied, own) << "viewer " << viewer << " behind " << headerBits << " bits";
    }
  }
}

TEST(SharedSnapshot, AnOwnerReadsItsOwnWordsAndNobodyElses) {
  TwoSnapshots fixture;
  SharedSnapshot shared;
  shared.Write(fixture.next, fixture.baseline, fixture.templates);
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
  EXPECT_THAT(wordsOf(8), testing::ElementsAre(7, 8, 9));
  EXPECT_THAT(wordsOf(7), testing::ElementsAre(1, 2, 3, 4));
}

}  // namespace
}  // namespace tovake
