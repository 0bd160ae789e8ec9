/*
 * Moves clip players and animators from the update, start and enable hooks of their components.
 * Two of the controls set a player's time themselves and then call Sample to apply it; the others
 * start a state or wait for a clip to end.
 */
#include "framework/core/components/animation_controls.h"

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/data/describe.h"

namespace tovake {

void TimeScaleIgnoreAnimationController::Describe(Type<TimeScaleIgnoreAnimationController>& type) {
  type.Extends<Component>().FIELD(animationTarget).FIELD(clip);
}
REGISTER_TYPE(TimeScaleIgnoreAnimationController);

void TimeScaleIgnoreAnimationController::OnUpdate() {
  elapsedAnimationTime += App().clock.unscaledDeltaTime;
  animationTarget->clip = clip;
  // The frame that passes the end shows the end itself. For a length of 1 and an elapsed time of
  // 1.02 it samples 1.
  animationTarget->time = std::min(elapsedAnimationTime, clip->length);
  animationTarget->Sample();
  // The overshoot is dropped, so the next round counts from 0 and not from 0.02. Without loop the
  // time keeps growing and the last pose stays.
  if (clip->loop && elapsedAnimationTime >= clip->length) elapsedAnimationTime = 0;
}

void AnimationTimeModifier::Describe(Type<AnimationTimeModifier>& type) {
  type.Extends<Component>().FIELD(initialSampleTime).FIELD(random).FIELD(timeMin).FIELD(timeMax);
  type.FIELD(sampleTimeOnEnable).METHOD(SampleTime);
}
REGISTER_TYPE(AnimationTimeModifier);

// OnStart samples in any case; the flag repeats this at each enabling, with a newly drawn time if
// random is set.
void AnimationTimeModifier::OnEnable() {
  if (sampleTimeOnEnable) SampleTime();
}

void AnimationTimeModifier::SampleTime() {
  const Ref<ClipPlayer> player = GetComponent<ClipPlayer>();
  player->time = random ? App().random.Range(timeMin, timeMax) : initialSampleTime;
  player->Sample();
}

void PlayAnimatorOnStart::Describe(Type<PlayAnimatorOnStart>& type) {
  type.Extends<Component>().FIELD(animator).FIELD(stateName);
}
REGISTER_TYPE(PlayAnimatorOnStart);

void PlayAnimatorOnStart::OnStart() { animator->Play(stateName); }

void DestroyObjectOnAnimationEnd::Describe(Type<DestroyObjectOnAnimationEnd>& type) {
  type.Extends<Component>().OPTIONAL(animationTarget);
}
REGISTER_TYPE(DestroyObjectOnAnimationEnd);

void DestroyObjectOnAnimationEnd::OnCreate() {
  if (!animationTarget) animationTarget = GetComponent<ClipPlayer>();
}

void DestroyObjectOnAnimationEnd::OnUpdate() {
  // A player that has not started also counts as ended, so the clip must be playing by the first
  // update.
  if (!animationTarget->IsPlaying()) Destroy(GetGameObject());
}

}  // namespace tovake
