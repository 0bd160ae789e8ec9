#include "platform/net/network_transform.h"

#include "platform/data/describe.h"
#include "platform/net/sync/session.h"

namespace tovake {
namespace {

constexpr size_t kKeptSamples = 8;
constexpr float kCorrectionHalfLife = 0.06f;
// How far ahead of its newest pose a proxy's simulated place is guessed at most.
constexpr int kLongestGuess = 20;

NetworkPose PoseOf(const Transform& transform) { return {transform.LocalPosition(), transform.LocalRotation()}; }

void Place(Transform& transform, const NetworkPose& pose) {
  if (transform.LocalPosition() != pose.position) transform.SetLocalPosition(pose.position);
  if (transform.LocalRotation() != pose.rotation) transform.SetLocalRotation(pose.rotation);
}

}  // namespace

REGISTER_TYPE(NetworkTransform);

void NetworkTransform::Describe(Type<NetworkTransform>& type) {
  type.Extends<NetworkBehaviour>().FIELD(teleportDistance);
}

void NetworkTransform::Reset() {
  previous = current = GetNetworkObject().GetReplica().Pose();
  Place(GetTransform(), current);
  drawn.reset();
  drawingOffset = {};
  samples.clear();
  hasNewSample = false;
  lastShownTick = 0;
  drawnJump = 0;
}

void NetworkTransform::BeforeTicks() {
  if (!drawn) return;
  // Whatever is no longer as it was drawn has been moved on purpose since.
  NetworkPose pose = PoseOf(GetTransform());
  const bool wasMoved = pose != *drawn;
  if (pose.position == drawn->position) pose.position = current.position;
  if (pose.rotation == drawn->rotation) pose.rotation = current.rotation;
  Place(GetTransform(), pose);
  drawn.reset();
  if (!wasMoved) return;
  StoreState();
  previous = current;
}

// The simulation goes on from the rounded pose, so that a client can repeat it exactly from what it is sent.
void NetworkTransform::StoreState() {
  previous = current;
  const NetworkPose pose = PoseOf(GetTransform());
  if (pose == current) return;
  Replica& replica = GetNetworkObject().GetReplica();
  replica.SetPose(pose);
  current = replica.Pose();
  Place(GetTransform(), current);
}

void NetworkTransform::LoadState(int tick) {
  previous = current = GetNetworkObject().GetReplica().Pose();
  if (!IsProxy()) return Place(GetTransform(), current);
  if (samples.size() == kKeptSamples) samples.erase(samples.begin());
  samples.push_back({tick, current});
  hasNewSample = true;
}

void NetworkTransform::AbsorbCorrection(Vec3 correction) {
  drawingOffset -= correction;
  if (Length(drawingOffset) >= teleportDistance) drawingOffset = {};
}

void NetworkTransform::Draw() {
  const Session& session = GetNetworkObject().GetReplica().GetSession();
  if (IsProxy()) return DrawProxy(session.ShownTick());

  // A change handler may have moved it since the last tick.
  if (PoseOf(GetTransform()) != current) StoreState();
  DecayDrawingOffset();
  drawn = Between(previous, current, session.TickFraction());
  drawn->position += drawingOffset;
  Place(GetTransform(), *drawn);
}

// A state that came may have moved the path under what was drawn: it makes good one that was lost, or leaves the
// newest pose behind, at which the proxy was held while no later one had come. What is drawn goes on from where it was.
void NetworkTransform::DrawProxy(double shownTick) {
  if (hasNewSample && lastShownTick > 0) AbsorbCorrection(Interpolated(lastShownTick).position - lastShownPosition);
  hasNewSample = false;
  NetworkPose pose = Interpolated(shownTick);
  lastShownTick = shownTick;
  lastShownPosition = pose.position;
  DecayDrawingOffset();
  pose.position += drawingOffset;
  Place(GetTransform(), pose);
}

void NetworkTransform::DecayDrawingOffset() {
  const Vec3 offset = drawingOffset;
  drawingOffset *= std::exp2(-App().clock.unscaledDeltaTime / kCorrectionHalfLife);
  if (SqrLength(drawingOffset) < 1e-8f) drawingOffset = {};
  drawnJump = Length(offset - drawingOffset);
}

Vec3 NetworkTransform::SimulatedPosition() const {
  if (!IsProxy() || samples.empty()) return GetTransform().Position();
  const Sample& newest = samples.back();
  Vec3 position = newest.pose.position;
  if (samples.size() >= 2) {
    const Sample& before = samples[samples.size() - 2];
    const Vec3 step = newest.pose.position - before.pose.position;
    if (newest.tick > before.tick && Length(step) < teleportDistance) {
      const int ahead = std::clamp(Runner().Tick() - newest.tick, 0, kLongestGuess);
      position += step * (static_cast<float>(ahead) / static_cast<float>(newest.tick - before.tick));
    }
  }
  const Transform* parent = GetTransform().Parent();
  return parent ? parent->TransformPoint(position) : position;
}

Vec3 NetworkTransform::SimulatedPositionOf(const Transform& transform) {
  const auto* mover = transform.GetComponentInParent<NetworkTransform>();
  if (!mover) return transform.Position();
  return transform.Position() + mover->SimulatedPosition() - mover->GetTransform().Position();
}

NetworkPose NetworkTransform::Between(const NetworkPose& from, const NetworkPose& to, float t) const {
  if (from == to || Distance(from.position, to.position) >= teleportDistance) return to;
  return {Lerp(from.position, to.position, t), Slerp(from.rotation, to.rotation, t)};
}

NetworkPose NetworkTransform::Interpolated(double shownTick) const {
  const auto next = std::ranges::find_if(samples, [&](const Sample& sample) { return sample.tick > shownTick; });
  if (next == samples.end()) return current;
  if (next == samples.begin()) return next->pose;
  const Sample& last = *(next - 1);
  return Between(last.pose, next->pose, static_cast<float>((shownTick - last.tick) / (next->tick - last.tick)));
}

}  // namespace tovake
