// Small controls over clip players and animators.
#pragma once

#include <string>

#include "platform/scene/game_object.h"

namespace tovake {

class AnimationClip;
class Animator;
class ClipPlayer;

// Plays a clip in real time, so that it also runs while the game is paused.
class TimeScaleIgnoreAnimationController : public Component {
 public:
  static void Describe(Type<TimeScaleIgnoreAnimationController>& type);

  Ref<ClipPlayer> animationTarget;
  Ref<AnimationClip> clip;

 private:
  void OnEnable() override { elapsedAnimationTime = 0; }
  void OnUpdate() override;

  float elapsedAnimationTime = 0;
};

// Sets the clip player on its object to a fixed or random time, so that copies do not move in step.
class AnimationTimeModifier : public Component {
 public:
  static void Describe(Type<AnimationTimeModifier>& type);
  void SampleTime();

  float initialSampleTime = 0;
  bool random = false;
  float timeMin = 0;
  float timeMax = 1;
  bool sampleTimeOnEnable = false;

 private:
  void OnStart() override { SampleTime(); }
  void OnEnable() override;
};

class PlayAnimatorOnStart : public Component {
 public:
  static void Describe(Type<PlayAnimatorOnStart>& type);

  Ref<Animator> animator;
  std::string stateName;

 private:
  void OnStart() override;
};

class DestroyObjectOnAnimationEnd : public Component {
 public:
  static void Describe(Type<DestroyObjectOnAnimationEnd>& type);

  Ref<ClipPlayer> animationTarget;  // by default the one on this object

 private:
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace tovake
