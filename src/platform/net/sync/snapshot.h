#pragma once

#include "platform/net/link/bit_stream.h"
#include "platform/net/session_types.h"
#include "platform/net/word_codec.h"

namespace tovake {

// Clients send their input once in so many ticks, and the host its state, on average.
inline constexpr int kTicksPerInputMessage = 2;
inline constexpr int kTicksPerSnapshot = 3;

// The host sends its state on ticks 0, 2, 6, 8, 12, 14, ...: as often as every third tick would, but always an even
// number of ticks after the one before. Once a client's message leaves as a state arrives, so does every later one, and
// the host hears of each state as soon as the link allows, which keeps its baselines a round trip old and no more.
inline constexpr int kTicksPerSnapshotPair = 2 * kTicksPerSnapshot;
inline constexpr int kSecondSnapshotTick = 2;
static_assert(kSecondSnapshotTick % kTicksPerInputMessage == 0 &&
              (kTicksPerSnapshotPair - kSecondSnapshotTick) % kTicksPerInputMessage == 0);
inline constexpr int kWidestSnapshotGap = std::max(kSecondSnapshotTick, kTicksPerSnapshotPair - kSecondSnapshotTick);
// States are counted from 0, the empty one of tick 0. This gives the number of the newest state at or before `tick`.
inline constexpr int SnapshotNumberOf(int tick) {
  return tick / kTicksPerSnapshotPair * 2 + (tick % kTicksPerSnapshotPair >= kSecondSnapshotTick ? 1 : 0);
}
inline constexpr int SnapshotTickOf(int number) {
  return number / 2 * kTicksPerSnapshotPair + (number % 2 == 0 ? 0 : kSecondSnapshotTick);
}
inline constexpr bool IsSnapshotTick(int tick) { return SnapshotTickOf(SnapshotNumberOf(tick)) == tick; }

// The bound on ticks, ids and sequence numbers. It leaves room to add to them, and lasts for months.
inline constexpr int kMaxCounter = 1 << 29;
// Every object's row of words begins with its pose: the position, then the rotation as x, y, z and w - 1 in steps of
// 1 / kRotationSteps, so that no turn costs nothing.
inline constexpr int kPositionWords = 3;
inline constexpr int kPoseWords = 7;
inline constexpr float kRotationSteps = 4096;

struct ObjectState {
  int id = 0;  // grows with every spawn
  int templateIndex = 0;
  PlayerRef inputAuthority;
  std::optional<PredictionKey> predictionKey;
  int wordCount = 0;
  int sharedWordCount = 0;  // the words after these go to the input authority alone
  PositionWords positionWords;
  int firstWord = 0;
};

// Where a list of changes ended: past its last change, the last step to it, and the bit at which the step that ends
// the list begins.
struct ChangesEnd {
  int place = 0;
  int lastStep = 0;
  size_t endBit = 0;
};

// Where a written snapshot holds the words of an object that has words for its input authority alone.
struct OwnerWords {
  PlayerRef owner;
  size_t resumeBit = 0;      // past the end of the list of the other words
  std::span<int32_t> words;  // all of them, the owner's included
  std::span<const int32_t> base;
  const PositionWords* positionWords = nullptr;
  ChangesEnd sharedEnd;  // of the other words
};

// Everything replicated, as it was at the end of one tick.
struct Snapshot {
  int tick = 0;
  int sceneIndex = -1;
  int sceneSwitches = 0;
  int templateCount = 0;  // of the session's list of template paths, which only grows
  std::vector<PlayerRef> players;
  std::vector<ObjectState> objects;  // by id
  std::vector<int32_t> words;

  std::span<const int32_t> WordsOf(const ObjectState& object) const {
    return std::span(words).subspan(object.firstWord, object.wordCount);
  }
  void Add(ObjectState object, std::span<const int32_t> objectWords);
  const ObjectState* Find(int id) const;

  // All but the tick, as far as it differs from `baseline` and is for `viewer` to see. Writing notes in `ownerWords`,
  // if given, where the objects that have words for their owner alone are.
  bool Serialize(BitStream& stream, const Snapshot& baseline, PlayerRef viewer, std::vector<std::string>& templates,
                 std::vector<OwnerWords>* ownerWords = nullptr);
};

// `baseline` as a guess at the state of `tick`: every object that `older` holds too is moved on from the baseline at
// the pace that it had between the two. Whatever moves steadily then differs little or not at all from the guess.
// `carried` keeps its memory from one guess to the next.
void CarryOn(const Snapshot& baseline, const Snapshot& older, int tick, Snapshot& carried);

// A snapshot written once against one baseline, for every viewer that has that baseline. Viewers differ only in the
// words that an owner alone is sent, so those are written again for their owner and the rest is copied.
class SharedSnapshot {
 public:
  // The snapshot, the baseline and the older state must stay as they are until the last WriteFor. Without an older
  // state the snapshot is written against the baseline as it stands, else against CarryOn(baseline, *older).
  void Write(Snapshot& snapshot, const Snapshot& baseline, const Snapshot* older, std::vector<std::string>& templates);
  // The same bits as snapshot.Serialize(stream, baseline, viewer, templates), with the baseline carried on.
  void WriteFor(BitStream& stream, PlayerRef viewer) const;
  bool IsAgainst(const Snapshot* wantedBaseline, const Snapshot* wantedOlder) const {
    return baseline == wantedBaseline && older == wantedOlder;
  }

 private:
  const Snapshot* baseline = nullptr;
  const Snapshot* older = nullptr;
  Snapshot carried;
  Bytes bytes;
  size_t bitCount = 0;
  std::vector<OwnerWords> ownerWords;
};

// The last few snapshots, any of which may turn out to be the one that the other side has.
class SnapshotHistory {
 public:
  static constexpr int kSlotBits = 5;
  static constexpr int kSlots = 1 << kSlotBits;

  static int SlotOf(int tick) { return SnapshotNumberOf(tick) % kSlots; }

  // Tick 0 is the empty snapshot, which everybody has.
  const Snapshot* Find(int tick) const;
  // The place of that tick's snapshot. It still holds an old one, whose memory it reuses.
  Snapshot& SlotFor(int tick) { return ring[SlotOf(tick)]; }
  // Whatever the slot holds: the newest snapshot of the slot's ticks, or one with tick 0 for none.
  const Snapshot& InSlot(int slot) const { return ring[slot]; }

 private:
  Snapshot empty;
  std::array<Snapshot, kSlots> ring;
};

std::span<const int32_t> ZeroWords(size_t count);
// The w - 1 that the x, y and z of a pose's rotation leave for a quaternion of unit length with w at least 0.
int32_t ExpectedRotationW(std::span<const int32_t> row);
// The words that differ from `base`, each after the distance from the one before. Reading expects a copy of `base`.
// Starting `from` further on, after `lastStep`, goes on with a list that ended there. In an object's row (`row` gives
// where it holds WorldPositions) the steps are coded by the step before them, and if it holds a pose, the w of its
// rotation is sent as what x, y and z leave of it, which a turn hardly changes, and a WorldPosition as its difference
// from the row's own position.
ChangesEnd SerializeChanges(BitStream& stream, std::span<int32_t> words, std::span<const int32_t> base, int from = 0,
                            const PositionWords* row = nullptr, int lastStep = 0);

}  // namespace tovake
