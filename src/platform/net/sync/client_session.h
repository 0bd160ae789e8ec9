#pragma once

#include "platform/net/link/links.h"
#include "platform/net/sync/follower_clock.h"
#include "platform/net/sync/session.h"

namespace tovake {

// Lives at two moments: ahead of the host for what it predicts, so that its input arrives in time, and behind the
// host for its proxies, so that there is always a later state to move toward.
class ClientSession final : public Session {
 public:
  ClientSession(NetworkRunner& runner, std::unique_ptr<ClientLink> link);

  void Begin() override {}
  void Close() override;
  NetworkObject* Spawn(const GameObject& prefab, const SpawnArgs& spawn) override;
  void SendCall(RemoteCall call) override { calls.Queue(std::move(call)); }
  const InputWords* FindInput(PlayerRef player) const override;
  double RoundTripTime() const override { return roundTripTime; }
  float TickFraction() const override { return Clamp01(static_cast<float>(predictionClock.Time() - runner.Tick())); }
  double ShownTick() const override { return proxyClock.Time(); }

 private:
  struct TickInput {
    int tick = 0;
    InputWords words{};
  };

  // The inputs that a message carried, from one tick to another.
  struct SentInputs {
    int first = 0;
    int newest = 0;
  };

  struct Guess {
    Replica* replica;
    Vec3 position;
  };

  void Advance(double now) override;
  void Receive(double now);
  void ReadState(ByteView message, double now);
  void ReadEcho(const StateHeader& header, double now);
  void AdvanceClocks(double now);

  void Apply(const Snapshot& snapshot);
  void LoadObjects(const Snapshot& snapshot);
  Replica* Materialize(const ObjectState& state, std::span<const int32_t> words);
  Replica* FindPredictedCopy(const GameObject& prefab, const PredictionKey& key) const;
  void Resimulate(int fromTick);
  void UpdatePlayers(const Snapshot& snapshot);

  void TickProxies();
  void TickForward();
  void SendInput(double now);
  // How many of its later copies an input can wait for.
  int Resends() const { return IsLossy() ? 2 : 1; }
  // On how many messages each input rides: enough that a lost one is covered by the next, and on a lossy link that
  // three in a row are.
  int Copies() const { return IsLossy() ? 4 : 2; }
  bool IsLossy() const { return link->Loss() > 0.08f; }

  std::unique_ptr<ClientLink> link;
  SnapshotHistory history;
  Snapshot incoming;
  Snapshot carried;  // the baseline of the state being read, carried on
  std::vector<std::string> templatePaths;
  int receivedTick = 0;
  int appliedTick = 0;
  int newestObjectId = 0;
  CallChannel calls;

  FollowerClock predictionClock;
  FollowerClock proxyClock;
  double roundTripTime = 0;
  double ticksPerFrame = 1;
  int proxyTick = 0;

  std::array<TickInput, 128> inputs;  // by tick
  int confirmedTick = 0;              // by the last message sent
  int sentTick = 0;
  double sentAt = 0;
  int changedTick = 0;   // the newest tick whose input differs from the one before
  int changeCopies = 0;  // how many messages have carried it
  // When each of the last messages left, by its number, in the milliseconds of StampOf.
  std::array<uint32_t, 1 << StateHeader::kEchoBits> sentStamps{};    // by the lowest bits of a datagram's counter
  std::array<SentInputs, 1 << StateHeader::kEchoBits> sentInputs{};  // likewise
  SentInputs heard;  // those of the newest message that the host has echoed: it has them all

  // Kept between uses for their memory.
  std::vector<Guess> guesses;
  std::vector<Replica*> arrivals;
  Bytes message;
};

}  // namespace tovake
