#include "platform/net/sync/messages.h"

#include <algorithm>

namespace tovake {
namespace {

constexpr int kMaxCallsPerMessage = 32;
constexpr int kMaxCallIndex = 1023;
constexpr size_t kCallOverhead = 12;  // bytes, at most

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
  int received = receivedCount;
  int count = stream.IsReading() ? 0 : CountSendable(unconfirmed);
  int first = confirmedCount;
  stream.Count(received, kMaxCounter);
  stream.Count(count, kMaxCallsPerMessage);
  if (count > 0) stream.Count(first, kMaxCounter);

  for (int i = 0; i < count; ++i) {
    RemoteCall incoming;
    SerializeCall(stream, stream.IsReading() ? incoming : unconfirmed[i]);
    if (stream.IsReading() && stream.Ok() && first + i == receivedCount && arrived.size() < limit) {
      arrived.push_back(std::move(incoming));
      ++receivedCount;
    }
  }
  if (stream.IsReading() && stream.Ok()) {
    for (; confirmedCount < received && !unconfirmed.empty(); ++confirmedCount) unconfirmed.pop_front();
  }
  return stream.Ok();
}

bool StateHeader::Serialize(BitStream& stream) {
  int number = tick / kTicksPerSnapshot;
  int age = baselineTick == 0 ? 0 : number - baselineTick / kTicksPerSnapshot;
  stream.Count(number, kMaxCounter / kTicksPerSnapshot);
  stream.Count(age, number);
  tick = number * kTicksPerSnapshot;
  baselineTick = age == 0 ? 0 : tick - age * kTicksPerSnapshot;
  if (stream.Flag(hasEcho)) {
    stream.Bits(echoedStamp, 16);
    stream.Count(heldMilliseconds, kMaxHeldMilliseconds);
  }
  return stream.Ok();
}

bool InputHeader::Serialize(BitStream& stream) {
  stream.Bits(stamp, 16);
  stream.Count(acknowledgedTick, kMaxCounter);
  stream.Count(inputCount, kMaxInputs);
  if (inputCount == 0) return stream.Ok();

  stream.Delta(firstTick, acknowledgedTick);
  InputWords previous{};
  for (InputWords& input : std::span(inputs).first(inputCount)) {
    if (stream.IsReading()) input = previous;
    SerializeChanges(stream, input, previous);
    previous = input;
  }
  return stream.Require(firstTick > 0 && firstTick <= kMaxCounter);
}

}  // namespace tovake
