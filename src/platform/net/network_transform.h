#pragma once

#include "platform/net/network_behaviour.h"

namespace tovake {

// Replicates the position and rotation of a NetworkObject's root. Inside a tick the transform is exactly where the
// simulation has it; between ticks it is where the object is drawn, smoothed. To teleport, just move the transform on
// the host, at any time.
class NetworkTransform : public NetworkMirror {
 public:
  static void Describe(Type<NetworkTransform>& type);

  // Where the simulation has the object at the tick being run. A proxy is drawn a little in the past, so for one this
  // is a guess at where its host has it: the newest pose that came, carried on at the pace between the two newest.
  Vec3 SimulatedPosition() const;
  // The same for anything that moves with a networked object, or else where it is.
  static Vec3 SimulatedPositionOf(const Transform& transform);

  // How far the last frame drew the object off the path that it was on: the part of a correction that it showed, or
  // for a proxy how far a state that came moved the path under it. Moving along the path, however fast, is no jump,
  // and neither is a step of teleportDistance or more, which is drawn as one on purpose.
  float DrawnJump() const { return drawnJump; }

  // A step at least this long is drawn as a jump.
  float teleportDistance = 3;

 private:
  friend class Replica;

  struct Sample {
    int tick = 0;
    NetworkPose pose;
  };

  void Reset();
  void BeforeTicks() final;
  void StoreState() final;
  void LoadState(int tick) final;
  void Draw() final;
  void DrawProxy(double shownTick);
  // Lets what is drawn drift off a correction rather than jump, and tells how far it drifted in this frame.
  void DecayDrawingOffset();

  // Hides a correction, of the simulation or of a proxy's path: what is drawn goes on from where it was, and drifts to
  // the new place.
  void AbsorbCorrection(Vec3 correction);
  NetworkPose Between(const NetworkPose& from, const NetworkPose& to, float t) const;
  NetworkPose Interpolated(double shownTick) const;

  // Where it is simulated.
  NetworkPose previous;
  NetworkPose current;
  std::optional<NetworkPose> drawn;  // while the transform holds this in place of `current`
  Vec3 drawingOffset{};              // from the path, still to drift off
  float drawnJump = 0;

  // On a proxy: the host's latest placements, newest last.
  std::vector<Sample> samples;
  bool hasNewSample = false;  // since the last frame
  double lastShownTick = 0;
  Vec3 lastShownPosition{};  // on the path, then
};

}  // namespace tovake
