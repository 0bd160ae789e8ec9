/*
 * Plays the movement of a view into and out of sight, by tweens, prepared tween animations,
 * animation clips or animator states. A view controller initializes a transition once, then starts
 * it in either direction, and the transition's routine lasts until the animation behind it is
 * done. A flag set by Initialize, by the controller or after a finished closing decides whether
 * the next showing first jumps to the reset pose. An interrupted closing does not set it, which
 * lets a showing carry on from the pose it finds.
 */
#include "framework/ui/views/view_transitions.h"

#include "framework/ui/views/view_controller.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/data/describe.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace tovake {

void ViewTransition::Initialize(ViewController& controller) {
  viewController = controller;
  // Makes the first showing start from the reset pose, whatever pose the scene was saved in.
  shouldResetTransitionBeforeReady = true;
}

void ViewTransition::ResetTransitionBeforeReady() {
  // Reading the flag also clears it, so one request gives one reset. If a fade out is stopped at
  // alpha 0.4, the flag is still clear and the next fade in runs from 0.4 to 1.
  if (std::exchange(shouldResetTransitionBeforeReady, false)) ResetTransition();
}

void TweenViewTransition::Describe(Type<TweenViewTransition>& type) {
  type.Extends<ViewTransition>().FIELD(transitionReadyDuration).FIELD(transitionReadyEaseType);
  type.FIELD(transitionClosedDuration).FIELD(transitionClosedEaseType).FIELD(updateType).FIELD(isIndependentUpdate);
}

void TweenViewTransition::StopTransition() {
  ViewTransition::StopTransition();
  // The tween runs apart from the routine that waits for it. Left alive, it would keep changing
  // the target against the next transition.
  tween.Kill();
}

Routine TweenViewTransition::TransitioningViewReady() {
  // Comes before the tween is made, so that the tween sets out from the reset value.
  ResetTransitionBeforeReady();
  co_await Play(TweenToReady(transitionReadyDuration), transitionReadyEaseType);
}

Routine TweenViewTransition::TransitioningViewClosed() {
  co_await Play(TweenToClosed(transitionClosedDuration), transitionClosedEaseType);
  // Reached when the closing tween has been waited out. A closing that was stopped skips it and
  // keeps its pose.
  SetResetTransitionBeforeReady(true);
}

Routine TweenViewTransition::Play(Tween started, Ease ease) {
  // Held in the field so that StopTransition can kill it. With `isIndependentUpdate` the tween
  // ignores the time scale.
  tween = started.SetEase(ease).SetUpdate(updateType).SetUnscaled(isIndependentUpdate);
  return tween.WaitForCompletion();
}

void DoFadeCanvasTransition::Describe(Type<DoFadeCanvasTransition>& type) {
  type.Extends<TweenViewTransition>().FIELD(fadeTarget);
}
REGISTER_TYPE(DoFadeCanvasTransition);

void DoFadeCanvasTransition::ResetTransition() { fadeTarget->alpha = 0; }

Tween DoFadeCanvasTransition::TweenToReady(float seconds) {
  return TweenField(*fadeTarget, &CanvasGroup::alpha, 1, seconds);
}

Tween DoFadeCanvasTransition::TweenToClosed(float seconds) {
  return TweenField(*fadeTarget, &CanvasGroup::alpha, 0, seconds);
}

void DoFadeViewTransition::Describe(Type<DoFadeViewTransition>& type) {
  type.Extends<TweenViewTransition>().FIELD(fadeTarget);
}
REGISTER_TYPE(DoFadeViewTransition);

void DoFadeViewTransition::Initialize(ViewController& controller) {
  TweenViewTransition::Initialize(controller);
  // Taken before any reset has set alpha to 0. An image designed with alpha 0.6 therefore fades in
  // to 0.6, not to 1.
  initialTargetColor = fadeTarget->color;
}

void DoFadeViewTransition::ResetTransition() { fadeTarget->SetAlpha(0); }

Tween DoFadeViewTransition::TweenToReady(float seconds) {
  // Brings back the whole colour, so a tint applied after Initialize is overwritten by the next
  // showing. Closing changes alpha alone.
  return TweenField(*fadeTarget, &Image::color, initialTargetColor, seconds);
}

Tween DoFadeViewTransition::TweenToClosed(float seconds) { return TweenAlpha(*fadeTarget, &Image::color, 0, seconds); }

void TransformViewTransition::Describe(Type<TransformViewTransition>& type) {
  type.Extends<TweenViewTransition>().OPTIONAL(target);
}

void TransformViewTransition::Initialize(ViewController& controller) {
  TweenViewTransition::Initialize(controller);
  // A target set in data wins. The fallback has to be settled before the pose is read from it
  // below.
  if (!target) target = controller.view;
  // The pose at rest is recorded before this transition has moved the target. Recorded later, it
  // could be a pose from the middle of a movement.
  initialViewPosition = target->LocalPosition();
  initialViewAngles = EulerAngles(target->LocalRotation());
  initialViewScale = target->LocalScale();
}

void DoRotateViewTransition::Describe(Type<DoRotateViewTransition>& type) {
  type.Extends<TransformViewTransition>().FIELD(viewReadyAnglesOffset).FIELD(viewClosedAnglesOffset);
}
REGISTER_TYPE(DoRotateViewTransition);

void DoScaleViewTransition::Describe(Type<DoScaleViewTransition>& type) {
  type.Extends<TransformViewTransition>().FIELD(viewReadyScale).FIELD(viewClosedScale);
}
REGISTER_TYPE(DoScaleViewTransition);

void DoSlideViewTransition::Describe(Type<DoSlideViewTransition>& type) {
  type.Extends<TransformViewTransition>().FIELD(viewReadyPositionOffset).FIELD(viewClosedPositionOffset);
}
REGISTER_TYPE(DoSlideViewTransition);

void TweenAnimationTransition::Describe(Type<TweenAnimationTransition>& type) {
  type.Extends<ViewTransition>().FIELD(tweenAnimation_Ready).FIELD(tweenAnimation_Close);
}
REGISTER_TYPE(TweenAnimationTransition);

Routine TweenAnimationTransition::TransitioningViewReady() {
  ResetTransitionBeforeReady();
  tweenAnimation_Ready->PlayForward();
  while (tweenAnimation_Ready->IsPlaying()) co_await NextFrame();
}

Routine TweenAnimationTransition::TransitioningViewClosed() {
  ResetTransitionBeforeReady();
  // One animation can serve both directions, in which case closing is the showing in reverse. A
  // separate closing animation runs forward.
  if (tweenAnimation_Close == tweenAnimation_Ready) {
    tweenAnimation_Close->PlayBackwards();
  } else {
    tweenAnimation_Close->PlayForward();
  }
  while (tweenAnimation_Close->IsPlaying()) co_await NextFrame();
  SetResetTransitionBeforeReady(true);
}

// The ready animation comes last, so that its start is the pose that stays.
void TweenAnimationTransition::ResetTransition() {
  tweenAnimation_Close->Rewind();
  tweenAnimation_Ready->Rewind();
}

void TweenAnimationTransition::StopTransition() {
  ViewTransition::StopTransition();
  // Pausing keeps the pose reached so far, where a rewind would make the view jump.
  tweenAnimation_Ready->Pause();
  tweenAnimation_Close->Pause();
}

void AnimationViewTransition::Describe(Type<AnimationViewTransition>& type) {
  type.Extends<ViewTransition>().FIELD(viewAnimation).FIELD(viewReadyClip).FIELD(viewClosedClip);
}
REGISTER_TYPE(AnimationViewTransition);

Routine AnimationViewTransition::Play(Ref<AnimationClip> clip) {
  // The wait below asks the animation component, not the clip, whether it is still playing.
  viewAnimation->Play(*clip);
  while (viewAnimation->IsPlaying()) co_await NextFrame();
}

void AnimatorViewTransition::Describe(Type<AnimatorViewTransition>& type) {
  type.Extends<ViewTransition>().FIELD(animator).FIELD(readyStateName).FIELD(closeStateName).FIELD(crossFadeDuration);
}
REGISTER_TYPE(AnimatorViewTransition);

Routine AnimatorViewTransition::Play(std::string stateName) {
  // An empty name means no animation in this direction, and the transition ends at once.
  if (stateName.empty()) co_return;
  // A duration of zero or less switches to the state without blending.
  crossFadeDuration > 0 ? animator->CrossFade(stateName, crossFadeDuration) : animator->Play(stateName);
  // One frame passes before the first reading, because the animator may still report the state it
  // is leaving, whose time could already be past 1. A normalized time of 1 is one full pass: 1.5
  // seconds into a 2 second state is 0.75, so the wait goes on.
  do {
    co_await NextFrame();
  } while (animator->GetCurrentStateInfo().normalizedTime < 1);
}

}  // namespace tovake
