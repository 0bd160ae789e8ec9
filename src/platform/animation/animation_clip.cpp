/*
 * Poses a tree of transforms from keyframed clips. Loading sorts each track's keys and settles the
 * clip's length; a Rig then builds a pose by Reset, a BeginLayer for each further layer and a
 * Blend for each clip, and touches the transforms only in Apply. Offsets are kept apart from the
 * rest pose, so posing again does not add up. ClipPlayer moves its time in LateUpdate and leaves
 * the posing to OnPresent.
 */
#include "platform/animation/animation_clip.h"

#include <utility>

#include "platform/data/describe.h"

namespace tovake {
namespace {

// Keys must be sorted by time, as OnLoaded leaves them. Before the first key its value holds, and
// after the last key the last one does. With keys at 1 and 3, time 1.5 gives a linear share of
// 0.25, which the ease then bends; the unclamped lerp lets an overshooting ease pass the keys'
// values.
Vec3 Interpolate(const Dictionary<float, Vec3>& keys, float time, Ease ease, Vec3 fallback) {
  if (keys.empty()) return fallback;
  const auto next = std::find_if(keys.begin(), keys.end(), [time](const auto& key) { return key.first > time; });
  if (next == keys.begin()) return next->second;
  const auto& [lastTime, lastValue] = *(next - 1);
  if (next == keys.end()) return lastValue;
  return LerpUnclamped(lastValue, next->second, ApplyEase(ease, InverseLerp(lastTime, next->first, time)));
}

// Asks Find on a transform before going down into its children, so a match there wins over one
// deeper in a subtree.
Transform* FindLimb(Transform& root, const std::string& name) {
  if (name == ".") return &root;
  if (Transform* child = root.Find(name)) return child;
  for (Transform* child : root.Children()) {
    if (Transform* found = FindLimb(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void AnimationClip::Track::Describe(Type<Track>& type) {
  type.FIELD(position).FIELD(rotation).FIELD(scale).FIELD(ease);
}

LimbPose AnimationClip::Track::Sample(float time) const {
  return {Interpolate(position, time, ease, {}),
          rotation.empty() ? Quat() : Euler(Interpolate(rotation, time, ease, {})),
          Interpolate(scale, time, ease, Vec3(1))};
}

void AnimationClip::Describe(Type<AnimationClip>& type) {
  type.Extends<Asset>().FIELD(tracks).FIELD(length).FIELD(loop);
}
REGISTER_TYPE(AnimationClip);

void AnimationClip::OnLoaded() {
  float lastKey = 0;
  for (auto& [limb, track] : tracks) {
    for (auto* keys : {&track.position, &track.rotation, &track.scale}) {
      std::sort(keys->begin(), keys->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      if (!keys->empty()) lastKey = std::max(lastKey, (keys->end() - 1)->first);
    }
  }
  // A clip whose only keys lie at 0 must set its length, since Repeat and the animator's
  // normalised time need one above 0.
  if (length == 0) length = lastKey;
  if (length <= 0) throw DataError("a clip needs a length, or a key later than 0");
}

void AnimationClip::Pose(Transform& root, float time) const {
  Rig rig;
  // The fresh rig takes the tree's present placement as rest, so a second call on a posed tree
  // would stack the offsets.
  rig.Blend(root, this, time, 1);
  rig.Apply();
}

void Rig::Reset() {
  for (Limb& limb : limbs) limb.base = limb.pose = {};
}

void Rig::BeginLayer() {
  for (Limb& limb : limbs) limb.base = limb.pose;
}

void Rig::Blend(Transform& root, const AnimationClip* clip, float time, float weight) {
  // A limb that the clip has no track for fades toward the base, not toward rest. For a limb that
  // it does key, a pose of 2, a goal of 6 and a weight of 0.25 give 3.
  for (Limb& limb : limbs) limb.goal = limb.base;
  if (clip) {
    if (clip->loop) time = Repeat(time, clip->length);
    auto track = clip->tracks.begin();
    for (const int index : Bind(root, *clip)) {
      if (index >= 0) limbs[static_cast<size_t>(index)].goal = track->second.Sample(time);
      ++track;
    }
  }
  for (Limb& limb : limbs) {
    limb.pose = weight >= 1 ? limb.goal
                            : LimbPose{Lerp(limb.pose.position, limb.goal.position, weight),
                                       Slerp(limb.pose.rotation, limb.goal.rotation, weight),
                                       Lerp(limb.pose.scale, limb.goal.scale, weight)};
  }
}

void Rig::Apply() {
  for (const Limb& limb : limbs) {
    Transform* transform = limb.transform;
    if (!transform) continue;
    transform->SetLocalPosition(limb.rest.position + limb.pose.position);
    transform->SetLocalRotation(limb.rest.rotation * limb.pose.rotation);
    transform->SetLocalScale(limb.rest.scale * limb.pose.scale);
  }
}

const std::vector<int>& Rig::Bind(Transform& root, const AnimationClip& clip) {
  if (const std::vector<int>* bound = limbsByTrack.Find(&clip)) return *bound;
  std::vector<int>& indexes = limbsByTrack[&clip];
  for (const auto& [name, track] : clip.tracks) {
    Transform* found = FindLimb(root, name);
    const auto known =
        std::find_if(limbs.begin(), limbs.end(), [&](const Limb& limb) { return limb.transform == found; });
    // For a new limb `known` is the end of the list, which is the index that the push below gives
    // it.
    indexes.push_back(found ? static_cast<int>(known - limbs.begin()) : -1);
    if (found && known == limbs.end()) {
      limbs.push_back({found, {found->LocalPosition(), found->LocalRotation(), found->LocalScale()}});
    }
  }
  return indexes;
}

void ClipPlayer::Describe(Type<ClipPlayer>& type) {
  type.Extends<Component>().OPTIONAL(clip).FIELD(playAutomatically).FIELD(speed).METHOD(Stop);
  type.Method("Play", [](ClipPlayer& self) { self.Play(); });
}
REGISTER_TYPE(ClipPlayer);

void ClipPlayer::Play(AnimationClip& newClip) {
  clip = newClip;
  Play();
}

void ClipPlayer::Play() {
  time = 0;
  playing = clip && IsActiveAndEnabled();
  posed = false;
}

void ClipPlayer::Sample() {
  rig.Reset();
  rig.Blend(GetTransform(), clip, time, 1);
  rig.Apply();
}

void ClipPlayer::OnEnable() {
  if (playAutomatically) Play();
}

void ClipPlayer::OnLateUpdate() {
  if (!playing) return;
  time += App().clock.deltaTime * speed;
  posed = false;
  playing = clip->loop || time < clip->length;
}

void ClipPlayer::OnPresent() {
  // Only Play and a playing update clear the flag, so a stopped player leaves its limbs alone.
  if (!std::exchange(posed, true)) Sample();
}

}  // namespace tovake
