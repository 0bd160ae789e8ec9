#include "platform/net/sync/messages.h"

#include <algorithm>

namespace tovake {
namespace {

constexpr int kMaxCallsPerMessage = 32;
constexpr int kMaxCallIndex = 1023;
constexpr size_t kCallOverhead = 12;  // bytes, at most
// The count of calls received travels as its lowest bits, which the other side completes to the nearest count at or
// past the number that it knows to be confirmed. It sends no call further past that than one message holds.
constexpr int kReceivedBits = 8;
static_assert(kMaxCallsPerMessage < 1 << kReceivedBits);
// A client confirms a snapshot of the last 12.8 seconds, and sends input for the ticks of the 34 seconds around the
// host's present.
constexpr int kSnapshotNumberBits = 8;
constexpr int kSnapshotNumberSpan = 1 << kSnapshotNumberBits;
constexpr int kInputTickBits = 12;
constexpr int kInputTickSpan = 1 << kInputTickBits;
static_assert(kSnapshotNumberSpan > SnapshotHistory::kSlots);

void SerializeCall(BitStream& stream, RemoteCall& call) {
  stream.Count(call.objectId, kMaxCounter);
  stream.Count(call.index, kMaxCallIndex);
  stream.Sized(call.arguments, RemoteCall::kMaxArgumentSize);
}

// As many as fit beside the inputs in one datagram, and at least one.
int CountSendable(const std::deque<RemoteCall>& calls) {
  int count = 0;
  for (size_t size = 0; count < std::min<int>(calls.size(), kMaxCallsPerMessage); ++count) {
    size += calls[count].arguments.size() + kCallOverhead;
    if (count > 0 && size > RemoteCall::kMaxArgumentSize) break;
  }
  return count;
}

}  // namespace

bool CallChannel::Serialize(BitStream& stream, size_t limit) {
  auto received = static_cast<uint32_t>(receivedCount) & ((1u << kReceivedBits) - 1);
  int count = stream.IsReading() ? 0 : CountSendable(unconfirmed);
  int first = confirmedCount;
  // The count of calls received only matters to a side that is sending some.
  bool isConfirming = isHearing;
  if (stream.Flag(isConfirming)) stream.Bits(received, kReceivedBits);
  stream.Count(count, kMaxCallsPerMessage);
  if (stream.IsReading()) isHearing = count > 0;
  if (count > 0) stream.Count(first, kMaxCounter);

  for (int i = 0; i < count; ++i) {
    RemoteCall incoming;
    SerializeCall(stream, stream.IsReading() ? incoming : unconfirmed[i]);
    if (stream.IsReading() && stream.Ok() && first + i == receivedCount && arrived.size() < limit) {
      arrived.push_back(std::move(incoming));
      ++receivedCount;
    }
  }
  if (stream.IsReading() && stream.Ok() && isConfirming) {
    const int confirmed = confirmedCount + static_cast<int>((received - confirmedCount) & ((1u << kReceivedBits) - 1));
    for (; confirmedCount < confirmed && !unconfirmed.empty(); ++confirmedCount) unconfirmed.pop_front();
  }
  return stream.Ok();
}

bool StateHeader::Serialize(BitStream& stream, const SnapshotHistory& history) {
  // As a rule a state is written against the one two before it, carried on from the one before that, and echoes a
  // message. A bit says so; otherwise the header says what it holds.
  const auto numbersBetween = [](int later, int earlier) {
    return SnapshotNumberOf(later) - SnapshotNumberOf(earlier);
  };
  bool isUsual = baselineTick != 0 && olderTick != 0 && hasEcho && numbersBetween(tick, baselineTick) == kUsualAge &&
                 numbersBetween(baselineTick, olderTick) == 1;
  stream.Flag(isUsual);
  bool hasBaseline = baselineTick != 0;
  if (isUsual || stream.Flag(hasBaseline)) {
    auto slot = static_cast<uint32_t>(SnapshotHistory::SlotOf(baselineTick));
    int age = numbersBetween(tick, baselineTick) - 1;
    stream.Bits(slot, SnapshotHistory::kSlotBits);
    if (isUsual) {
      age = kUsualAge - 1;
    } else {
      stream.Count(age, SnapshotHistory::kSlots - 2);
    }
    if (stream.IsReading()) baselineTick = history.InSlot(static_cast<int>(slot)).tick;
    tick = SnapshotTickOf(SnapshotNumberOf(baselineTick) + age + 1);
    stream.Require(baselineTick > 0 && tick <= kMaxCounter);

    // It lies before the baseline, and within the history from the state of this tick.
    bool hasOlder = olderTick != 0;
    if (isUsual || stream.Flag(hasOlder)) {
      int olderAge = numbersBetween(baselineTick, olderTick) - 1;
      if (isUsual) {
        olderAge = 0;
      } else {
        stream.Count(olderAge, SnapshotHistory::kSlots - 2);
      }
      const int older = SnapshotNumberOf(baselineTick) - olderAge - 1;
      stream.Require(older > 0 && SnapshotNumberOf(tick) - older < SnapshotHistory::kSlots);
      olderTick = SnapshotTickOf(std::max(older, 0));
    }
  } else {
    int number = SnapshotNumberOf(tick);
    stream.Count(number, SnapshotNumberOf(kMaxCounter));
    tick = SnapshotTickOf(number);
    stream.Require(number > 0);
  }
  if (isUsual || stream.Flag(hasEcho)) {
    hasEcho = true;
    stream.Bits(echoedCounter, kEchoBits);
    stream.Count(heldMilliseconds, kMaxHeldMilliseconds);
  }
  return stream.Ok();
}

bool InputHeader::Serialize(BitStream& stream, int presentTick, const InputFinder& findInput) {
  // A confirmed snapshot lies in the past of the host's, within the history.
  bool hasAcknowledged = acknowledgedTick != 0;
  if (stream.Flag(hasAcknowledged)) {
    auto low = static_cast<uint32_t>(SnapshotNumberOf(acknowledgedTick)) & (kSnapshotNumberSpan - 1);
    stream.Bits(low, kSnapshotNumberBits);
    if (stream.IsReading()) {
      const int present = SnapshotNumberOf(presentTick);
      const int number = present - ((present - static_cast<int>(low)) & (kSnapshotNumberSpan - 1));
      acknowledgedTick = number > 0 ? SnapshotTickOf(number) : 0;
    }
    stream.Require(acknowledgedTick > 0);
  }
  stream.Count(inputCount, kMaxInputs);
  if (inputCount == 0) return stream.Ok();

  if (hasAcknowledged) {
    // A client sends only the input of ticks past the state that it has, which lies a round trip behind.
    int later = firstTick - acknowledgedTick - 1;
    stream.Count(later, kMaxCounter);
    firstTick = acknowledgedTick + 1 + later;
  } else {
    // Inputs are for ticks near the host's, a little ahead of it as a rule.
    auto low = static_cast<uint32_t>(firstTick) & (kInputTickSpan - 1);
    stream.Bits(low, kInputTickBits);
    if (stream.IsReading()) {
      const int offset = (static_cast<int>(low) - presentTick) & (kInputTickSpan - 1);
      firstTick = presentTick + (offset < kInputTickSpan / 2 ? offset : offset - kInputTickSpan);
    }
  }
  bool hasBase = baseTick != 0;
  if (stream.Flag(hasBase)) {
    int age = firstTick - baseTick - 1;
    stream.Count(age, kMaxBaseAge - 1);
    baseTick = firstTick - 1 - age;
    if (stream.IsReading()) {
      const InputWords* found = findInput && baseTick > 0 ? findInput(baseTick) : nullptr;
      if (!stream.Require(found != nullptr)) return false;
      base = *found;
    }
  }
  InputWords previous = hasBase ? base : InputWords{};
  for (InputWords& input : std::span(inputs).first(inputCount)) {
    if (stream.IsReading()) input = previous;
    SerializeChanges(stream, input, previous);
    previous = input;
  }
  return stream.Require(firstTick > 0 && firstTick <= kMaxCounter - kMaxInputs);
}

}  // namespace tovake
