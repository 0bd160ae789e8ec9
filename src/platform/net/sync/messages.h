// What host and client say to each other once they are connected.
#pragma once

#include <deque>
#include <functional>

#include "platform/net/sync/snapshot.h"

namespace tovake {

struct RemoteCall {
  static constexpr int kMaxArgumentSize = 700;

  int objectId = 0;
  int index = 0;  // among the calls of all the object's behaviours
  Bytes arguments;
};

// Remote calls in both directions. Each rides on every message until the other side counts it as received, which
// makes them reliable and ordered, and never earlier than the state that they were sent with.
class CallChannel {
 public:
  void Queue(RemoteCall call) { unconfirmed.push_back(std::move(call)); }
  size_t Backlog() const { return unconfirmed.size(); }

  // Reading appends new calls to `arrived` until it holds `limit`; the rest will come again.
  bool Serialize(BitStream& stream, size_t limit = 0);

  std::vector<RemoteCall> arrived;

 private:
  std::deque<RemoteCall> unconfirmed;
  int confirmedCount = 0;
  int receivedCount = 0;
  bool isHearing = false;  // the other side's newest message carried calls, which it sends until they are confirmed
};

// Starts a message from the host, which goes on with the snapshot and the calls.
struct StateHeader {
  int tick = 0;
  int baselineTick = 0;  // 0: the empty snapshot
  // 0, or an older state that the reader has too: the baseline is carried on from it (CarryOn).
  int olderTick = 0;
  // How many states before its own the baseline lies, as a rule: a client confirms each state as soon as it arrives.
  static constexpr int kUsualAge = 2;
  // The newest datagram from the client, as the lowest bits of its counter, and for how long the host has had it.
  static constexpr int kEchoBits = 8;
  bool hasEcho = false;
  uint32_t echoedCounter = 0;
  int heldMilliseconds = 0;

  static constexpr int kMaxHeldMilliseconds = 1000;
  // A baseline travels as its place in the reader's `history`, which is where the reader has the one that it
  // confirmed: it drops any state older than its newest, and the host keeps no older baseline than the history holds.
  bool Serialize(BitStream& stream, const SnapshotHistory& history);
};

// Starts a message from a client, which goes on with the calls.
struct InputHeader {
  static constexpr int kMaxInputs = 12;
  // How far before the first input its base may lie; the host keeps the inputs of more ticks than that.
  static constexpr int kMaxBaseAge = 48;
  // Finds the input of a tick that the reader has received, or null.
  using InputFinder = std::function<const InputWords*(int tick)>;

  int acknowledgedTick = 0;
  int firstTick = 0;
  int inputCount = 0;
  std::array<InputWords, kMaxInputs> inputs{};
  // 0, or an earlier tick whose input the host is known to have: the first input is the difference from that one,
  // where it would otherwise be the difference from zeros.
  int baseTick = 0;
  InputWords base{};

  // Ticks travel as their lowest bits, which the reader completes to the nearest of its `presentTick`. A base that
  // `findInput` does not know makes the packet bad.
  bool Serialize(BitStream& stream, int presentTick, const InputFinder& findInput = {});
};

}  // namespace tovake
