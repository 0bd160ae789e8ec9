#include "platform/net/sync/snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/math/math.h"

namespace tovake {
namespace {

constexpr int kMaxPlayers = 64;
constexpr int kMaxTemplates = 1024;
constexpr int kMaxPathSize = 200;
constexpr int kMaxScenes = 255;
constexpr int kMaxObjects = 2048;
constexpr int kMaxObjectWords = 2048;
constexpr size_t kMaxWords = 1 << 17;
// Nobody, so that shared bits hold no owner's words.
constexpr PlayerRef kNoViewer{-1};

void SerializeSession(BitStream& stream, Snapshot& state, const Snapshot& baseline,
                      std::vector<std::string>& templates) {
  if (stream.IsReading()) {
    state.sceneIndex = baseline.sceneIndex;
    state.sceneSwitches = baseline.sceneSwitches;
    state.templateCount = baseline.templateCount;
    state.players = baseline.players;
  }
  bool changed = state.sceneSwitches != baseline.sceneSwitches || state.templateCount != baseline.templateCount ||
                 state.players != baseline.players;
  if (!stream.Flag(changed)) return;

  int sceneNumber = state.sceneIndex + 1;
  stream.Count(sceneNumber, kMaxScenes);
  state.sceneIndex = sceneNumber - 1;
  stream.Count(state.sceneSwitches, kMaxCounter);

  stream.Count(state.templateCount, kMaxTemplates);
  templates.resize(std::max<size_t>(templates.size(), state.templateCount));
  for (int i = baseline.templateCount; i < state.templateCount; ++i) stream.Sized(templates[i], kMaxPathSize);

  int playerCount = static_cast<int>(state.players.size());
  stream.Count(playerCount, kMaxPlayers);
  state.players.resize(playerCount);
  for (PlayerRef& player : state.players) stream.Count(player.value, kMaxCounter);
}

bool HasOwnerWords(const ObjectState& object) { return object.wordCount > object.sharedWordCount; }

// The last of `objects` that was made from the template, unless it has words for its owner alone, which viewers other
// than that owner do not know.
const ObjectState* FindLikeness(std::span<const ObjectState> objects, int templateIndex) {
  const auto same = [&](const ObjectState& known) { return known.templateIndex == templateIndex; };
  const auto found = std::ranges::find_if(objects.rbegin(), objects.rend(), same);
  return found == objects.rend() || HasOwnerWords(*found) ? nullptr : &*found;
}

// Where a row holds WorldPositions: each after its pose, and all of it within the row.
void SerializePositionWords(BitStream& stream, ObjectState& object) {
  PositionWords& positions = object.positionWords;
  int count = positions.count;
  stream.Count(count, PositionWords::kMax);
  PositionWords read;
  const int lastFirst = object.wordCount - kPositionWords;
  for (int i = 0; i < count && stream.Require(lastFirst >= kPoseWords); ++i) {
    int first = stream.IsReading() ? 0 : positions.firstWords[i] - kPoseWords;
    stream.Count(first, lastFirst - kPoseWords);
    read.Add(first + kPoseWords);
  }
  if (stream.IsReading()) positions = read;
}

// The words and key that a spawn is written as the difference from: those of an earlier object of its template.
struct Likeness {
  std::span<const int32_t> words;
  PredictionKey key{};
};

// A spawn that is like an earlier object of its template in the state, or else in the baseline, says so, and is
// written as the difference from that one. Its prediction key is the difference from that one's.
std::optional<Likeness> SerializeIdentity(BitStream& stream, ObjectState& object, int previousId, int templateCount,
                                          const Snapshot& state, size_t done, const Snapshot& baseline) {
  int gap = object.id - previousId - 1;
  stream.Count(gap, kMaxCounter - previousId - 1);
  object.id = previousId + 1 + gap;
  stream.Count(object.templateIndex, templateCount - 1);
  stream.Count(object.inputAuthority.value, kMaxCounter);

  const ObjectState* likeness = FindLikeness(std::span(state.objects).first(done), object.templateIndex);
  const Snapshot& likeState = likeness ? state : baseline;
  if (!likeness) likeness = FindLikeness(baseline.objects, object.templateIndex);
  bool isLike = likeness && likeness->wordCount == object.wordCount &&
                likeness->positionWords == object.positionWords && !HasOwnerWords(object);
  if (stream.Flag(isLike) && !likeness) stream.Require(false);
  if (isLike && likeness) {
    object.wordCount = object.sharedWordCount = likeness->wordCount;
    object.positionWords = likeness->positionWords;
  } else {
    stream.Count(object.sharedWordCount, kMaxObjectWords);
    int ownerWordCount = object.wordCount - object.sharedWordCount;
    stream.Count(ownerWordCount, kMaxObjectWords - object.sharedWordCount);
    object.wordCount = object.sharedWordCount + ownerWordCount;
    SerializePositionWords(stream, object);
  }
  std::optional<Likeness> like;
  if (isLike && likeness)
    like = Likeness{likeState.WordsOf(*likeness), likeness->predictionKey.value_or(PredictionKey{})};

  bool hasKey = object.predictionKey.has_value();
  if (stream.Flag(hasKey)) {
    // Keys of one template differ in a byte or two, such as the tick's.
    const PredictionKey base = like ? like->key : PredictionKey{};
    PredictionKey& key = object.predictionKey.emplace(object.predictionKey.value_or(PredictionKey{}));
    for (size_t i = 0; i < key.size(); ++i) {
      bool differs = key[i] != base[i];
      int32_t step = static_cast<int8_t>(key[i] - base[i]);
      if (stream.Flag(differs)) stream.Delta(step, 0);
      key[i] = static_cast<uint8_t>(base[i] + (differs ? static_cast<uint32_t>(step) : 0u));
    }
  }
  if (!stream.Ok()) like.reset();
  return like;
}

// Most words of a row stay as they were, so whole blocks are compared first, which the C library does fast.
int FirstDifference(std::span<const int32_t> words, std::span<const int32_t> base, int from) {
  constexpr int kBlock = 16;
  const int size = static_cast<int>(words.size());
  int next = from;
  while (next + kBlock <= size && std::memcmp(&words[next], &base[next], kBlock * sizeof(int32_t)) == 0) {
    next += kBlock;
  }
  while (next < size && words[next] == base[next]) ++next;
  return next;
}

// The rotation's w is nearly what x, y and z leave for a unit length, and it is sent as the rest, which a turn leaves
// as it was unless w changes its sign. Whole words on both sides, whatever they hold.
constexpr int kRotationW = kPoseWords - 1;

int32_t RotationRest(std::span<const int32_t> row) {
  return static_cast<int32_t>(static_cast<uint32_t>(row[kRotationW]) - static_cast<uint32_t>(ExpectedRotationW(row)));
}

// Which axis of a WorldPosition the word is, or -1 for none.
int AxisOf(const PositionWords& positions, int word) {
  for (const int first : positions.View()) {
    if (word >= first && word < first + kPositionWords) return word - first;
  }
  return -1;
}

// The first word from `from` on that is sent as changed. A row too short for a pose has none, whatever `hasPose` says.
int NextChange(std::span<const int32_t> words, std::span<const int32_t> base, int from, bool hasPose) {
  if (!hasPose || from > kRotationW || std::ssize(words) < kPoseWords) return FirstDifference(words, base, from);
  for (int i = from; i < kRotationW; ++i) {
    if (words[i] != base[i]) return i;
  }
  return RotationRest(words) != RotationRest(base) ? kRotationW : FirstDifference(words, base, kRotationW + 1);
}

}  // namespace

int32_t ExpectedRotationW(std::span<const int32_t> row) {
  double rest = 1;
  for (int i = kPositionWords; i < kRotationW; ++i) rest -= std::pow(row[i] / double{kRotationSteps}, 2);
  return static_cast<int32_t>(RoundHalfAway((std::sqrt(std::max(rest, 0.0)) - 1) * kRotationSteps));
}

std::span<const int32_t> ZeroWords(size_t count) {
  static constexpr std::array<int32_t, kMaxObjectWords> kZeros{};
  return std::span(kZeros).first(count);
}

ChangesEnd SerializeChanges(BitStream& stream, std::span<int32_t> words, std::span<const int32_t> base, int from,
                            const PositionWords* row, int lastStep) {
  const bool isRow = row != nullptr;
  const bool hasPositions = isRow && row->count > 0;
  const int size = static_cast<int>(words.size());
  const bool hasPose = isRow && size >= kPoseWords && from <= kRotationW;
  const int32_t baseRest = hasPose ? RotationRest(base) : 0;
  int32_t rest = baseRest;
  ChangesEnd end{.place = from, .lastStep = lastStep};
  int& next = end.place;
  for (;;) {
    int step = 0;  // 0 ends the list
    if (!stream.IsReading()) {
      const int changed = NextChange(words, base, next, hasPose);
      if (changed < size) step = changed - next + 1;
    }
    end.endBit = stream.BitCount();
    if (isRow) {
      stream.Step(step, size - next, end.lastStep);
    } else {
      stream.Count(step, size - next);
    }
    if (step == 0) break;
    end.lastStep = step;
    next += step;
    const int axis = hasPositions ? AxisOf(*row, next - 1) : -1;
    if (hasPose && next - 1 == kRotationW) {
      if (!stream.IsReading()) rest = RotationRest(words);
      stream.Delta(rest, baseRest);
    } else if (axis >= 0) {
      // The row's position comes first, and is known by now.
      stream.Position(words[next - 1], words[axis]);
    } else {
      stream.Delta(words[next - 1], base[next - 1]);
    }
  }
  if (hasPose && stream.IsReading()) {
    words[kRotationW] =
        static_cast<int32_t>(static_cast<uint32_t>(rest) + static_cast<uint32_t>(ExpectedRotationW(words)));
  }
  return end;
}

void Snapshot::Add(ObjectState object, std::span<const int32_t> objectWords) {
  object.firstWord = static_cast<int>(words.size());
  object.wordCount = static_cast<int>(objectWords.size());
  objects.push_back(object);
  words.insert(words.end(), objectWords.begin(), objectWords.end());
}

const ObjectState* Snapshot::Find(int id) const {
  const auto found = std::ranges::lower_bound(objects, id, {}, &ObjectState::id);
  return found != objects.end() && found->id == id ? &*found : nullptr;
}

bool Snapshot::Serialize(BitStream& stream, const Snapshot& baseline, PlayerRef viewer,
                         std::vector<std::string>& templates, std::vector<OwnerWords>* ownerWords) {
  SerializeSession(stream, *this, baseline, templates);
  if (stream.IsReading()) {
    objects.clear();
    words.clear();
  }

  size_t done = 0;
  const auto serializeWords = [&](const ObjectState& object, std::span<const int32_t> base) {
    if (stream.IsReading()) Add(object, base);
    const ObjectState& stored = objects[done++];
    const int visible = object.inputAuthority == viewer ? object.wordCount : object.sharedWordCount;
    const auto objectWords = std::span(words).subspan(stored.firstWord, object.wordCount);
    const bool isNoted = ownerWords && !stream.IsReading() && object.wordCount > object.sharedWordCount;
    const ChangesEnd end = SerializeChanges(stream, objectWords.first(visible), base, 0, &stored.positionWords);
    if (isNoted) {
      ownerWords->push_back({.owner = object.inputAuthority,
                             .resumeBit = stream.BitCount(),
                             .words = objectWords,
                             .base = base,
                             .positionWords = &stored.positionWords,
                             .sharedEnd = end});
    }
  };

  // An object that stays as it was costs one bit. One that has words for its owner always lists its changes, since the
  // owner's go on after the others', and has no such bit.
  for (const ObjectState& known : baseline.objects) {
    bool remains = done < objects.size() && objects[done].id == known.id;
    const auto base = baseline.WordsOf(known);
    bool isSame = remains && !HasOwnerWords(known) && !stream.IsReading() &&
                  NextChange(std::span(words).subspan(objects[done].firstWord, known.wordCount), base, 0, true) ==
                      known.wordCount;
    if (!HasOwnerWords(known) && stream.Flag(isSame)) {
      if (stream.IsReading()) Add(known, base);
      ++done;
    } else if (stream.Flag(remains)) {
      serializeWords(known, base);
    }
  }

  int spawned = static_cast<int>(objects.size() - done);
  stream.Count(spawned, kMaxObjects - static_cast<int>(done));
  int previousId = baseline.objects.empty() ? 0 : baseline.objects.back().id;
  std::vector<int32_t> likeWords;
  for (; spawned > 0; --spawned) {
    ObjectState object = stream.IsReading() ? ObjectState{} : objects[done];
    const auto likeness = SerializeIdentity(stream, object, previousId, templateCount, *this, done, baseline);
    if (!stream.Require(words.size() + object.wordCount <= kMaxWords)) break;
    // A copy, since reading adds to the words that it may lie in. Where the new object has been or hit starts from
    // nowhere, rather than from where its likeness had.
    if (likeness) {
      likeWords.assign(likeness->words.begin(), likeness->words.end());
      for (const int first : object.positionWords.View()) std::fill_n(likeWords.begin() + first, kPositionWords, 0);
    }
    serializeWords(object, likeness ? std::span<const int32_t>(likeWords) : ZeroWords(object.wordCount));
    previousId = object.id;
  }
  return stream.Ok();
}

void CarryOn(const Snapshot& baseline, const Snapshot& older, int tick, Snapshot& carried) {
  carried.tick = baseline.tick;
  carried.sceneIndex = baseline.sceneIndex;
  carried.sceneSwitches = baseline.sceneSwitches;
  carried.templateCount = baseline.templateCount;
  carried.players = baseline.players;
  carried.objects = baseline.objects;
  carried.words = baseline.words;
  const int64_t ahead = tick - baseline.tick;
  const int64_t between = baseline.tick - older.tick;
  if (ahead <= 0 || between <= 0) return;
  // Both list their objects by id, so one walk along the older finds each.
  auto before = older.objects.begin();
  for (const ObjectState& object : carried.objects) {
    while (before != older.objects.end() && before->id < object.id) ++before;
    if (before == older.objects.end() || before->id != object.id || before->wordCount != object.wordCount ||
        object.wordCount < kPositionWords) {
      continue;
    }
    const auto then = older.WordsOf(*before);
    int32_t* now = &carried.words[object.firstWord];
    for (int i = 0; i < kPositionWords; ++i) {
      // Words may hold anything that a peer sent, so the pace is worked out wide and the guess wraps like a delta.
      const int64_t pace = int64_t{now[i]} - then[i];
      now[i] = static_cast<int32_t>(static_cast<uint32_t>(now[i]) + static_cast<uint32_t>(pace * ahead / between));
    }
  }
}

void SharedSnapshot::Write(Snapshot& snapshot, const Snapshot& newBaseline, const Snapshot* newOlder,
                           std::vector<std::string>& templates) {
  baseline = &newBaseline;
  older = newOlder;
  if (older) CarryOn(newBaseline, *older, snapshot.tick, carried);
  ownerWords.clear();
  BitStream stream = BitStream::Writing(bytes);
  snapshot.Serialize(stream, older ? carried : newBaseline, kNoViewer, templates, &ownerWords);
  bitCount = stream.BitCount();
}

void SharedSnapshot::WriteFor(BitStream& stream, PlayerRef viewer) const {
  size_t copied = 0;
  for (const OwnerWords& owned : ownerWords) {
    if (owned.owner != viewer) continue;
    // The owner's own changes go on in place of the zero step that ends the list of the others.
    stream.CopyBits(bytes, copied, owned.sharedEnd.endBit - copied);
    SerializeChanges(stream, owned.words, owned.base, owned.sharedEnd.place, owned.positionWords,
                     owned.sharedEnd.lastStep);
    copied = owned.resumeBit;
  }
  stream.CopyBits(bytes, copied, bitCount - copied);
}

const Snapshot* SnapshotHistory::Find(int tick) const {
  const Snapshot& snapshot = tick == 0 ? empty : ring[SlotOf(tick)];
  return snapshot.tick == tick ? &snapshot : nullptr;
}

}  // namespace tovake
