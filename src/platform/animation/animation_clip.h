#pragma once

#include "platform/animation/ease.h"
#include "platform/data/asset.h"
#include "platform/data/dictionary.h"
#include "platform/scene/game_object.h"

namespace tovake {

// How far a limb is from its rest pose.
struct LimbPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1};
};

// Keyframes for the objects of a tree. Keys are relative to the rest pose, so one clip suits many bodies.
class AnimationClip : public Asset {
 public:
  struct Track {
    static void Describe(Type<Track>& type);
    LimbPose Sample(float time) const;

    // Values by rising time in seconds. Rotations are Euler angles, so that a key can turn more than half a circle.
    Dictionary<float, Vec3> position;
    Dictionary<float, Vec3> rotation;
    Dictionary<float, Vec3> scale;
    Ease ease = Ease::InOutSine;  // from each key to the next
  };

  static void Describe(Type<AnimationClip>& type);
  void OnLoaded() override;

  // Poses a tree that stands in its rest pose.
  void Pose(Transform& root, float time) const;

  Dictionary<std::string, Track> tracks;  // by a descendant's name, or "." for the root; a missing one is skipped
  float length = 0;                       // up to the last key, unless set
  bool loop = false;
};

// The limbs that clips move in one tree. A limb's rest pose is its placement when a clip first touches it.
class Rig {
 public:
  // Starts a pose with every limb at rest.
  void Reset();
  // Makes the pose so far the base of the next layer.
  void BeginLayer();
  // Fades the pose toward the clip laid over the layer's base; toward the base itself without a clip.
  void Blend(Transform& root, const AnimationClip* clip, float time, float weight);
  void Apply();

 private:
  struct Limb {
    Ref<Transform> transform;
    LimbPose rest;
    LimbPose base;
    LimbPose pose;
    LimbPose goal;
  };

  const std::vector<int>& Bind(Transform& root, const AnimationClip& clip);

  std::vector<Limb> limbs;
  Dictionary<const AnimationClip*, std::vector<int>> limbsByTrack;  // -1 for a limb that the tree lacks
};

// Plays one clip at a time on its object's tree. A clip only moves what is seen, so, as with the Animator, where
// nothing is drawn the clip's time still runs, so that it ends when it would, but no limb is moved unless Sample is
// called. Where something is drawn, the limbs are posed once a frame, after LateUpdate.
class ClipPlayer : public Component {
 public:
  static void Describe(Type<ClipPlayer>& type);

  // From the start. The clip becomes `clip`.
  void Play(AnimationClip& newClip);
  void Play();
  void Stop() { playing = false; }
  bool IsPlaying() const { return playing; }
  // Shows `clip` at `time`, playing or not.
  void Sample();

  Ref<AnimationClip> clip;
  bool playAutomatically = true;
  float speed = 1;
  float time = 0;

 private:
  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void OnLateUpdate() override;
  void OnPresent() override;

  Rig rig;
  bool playing = false;
  bool posed = false;  // at `time`
};

}  // namespace tovake
