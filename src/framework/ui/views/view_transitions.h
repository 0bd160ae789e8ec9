// Each transition animates one aspect of a view as it becomes ready and as it closes.
#pragma once

#include <string>

#include "platform/animation/tween.h"
#include "platform/math/color.h"
#include "platform/scene/game_object.h"

namespace tovake {

// Moves, fades or animates a view as it opens and as it closes. Starting a transition runs a
// routine made by the subclass and keeps its handle, which then tells whether the transition is
// still running and lets it be stopped. The tweening classes supply a tween for each direction and
// the pose a show starts from, while the clip and animator ones pick what to play by direction.
// The transform effects measure from values kept at initialisation, so Initialize has to come
// before a start.
class AnimationClip;
class Animator;
class CanvasGroup;
class ClipPlayer;
class Image;
class ViewController;

// A subclass supplies the two routines and, where it needs one, an opening pose. There is a single
// handle, so IsTransitioning speaks for the direction started last.
class ViewTransition : public Component {
 public:
  virtual void Initialize(ViewController& controller);
  void StartTransitionViewReady() { running = StartRoutine(TransitioningViewReady()); }
  void StartTransitionViewClosed() { running = StartRoutine(TransitioningViewClosed()); }
  // Leaves the target where it is.
  virtual void StopTransition() { running.Stop(); }
  bool IsTransitioning() const { return running.IsRunning(); }
  void SetResetTransitionBeforeReady(bool shouldReset) { shouldResetTransitionBeforeReady = shouldReset; }

 protected:
  virtual Routine TransitioningViewReady() = 0;
  virtual Routine TransitioningViewClosed() = 0;
  // Puts the target in the pose that a show starts from.
  virtual void ResetTransition() {}
  void ResetTransitionBeforeReady();

  Ref<ViewController> viewController;

 private:
  bool shouldResetTransitionBeforeReady = true;
  RoutineHandle running;
};

// Each direction has its own duration and ease, while the update type and the independent flag
// serve both.
class TweenViewTransition : public ViewTransition {
 public:
  static void Describe(Type<TweenViewTransition>& type);
  void StopTransition() override;

  float transitionReadyDuration = 0.5f;
  Ease transitionReadyEaseType = Ease::Linear;
  float transitionClosedDuration = 0.5f;
  Ease transitionClosedEaseType = Ease::Linear;
  TweenUpdate updateType = TweenUpdate::Normal;
  bool isIndependentUpdate = false;

 private:
  // Private, yet overridable: a subclass says which tween to make and leaves the playing of it to
  // this class.
  virtual Tween TweenToReady(float seconds) = 0;
  virtual Tween TweenToClosed(float seconds) = 0;
  Routine TransitioningViewReady() override;
  Routine TransitioningViewClosed() override;
  Routine Play(Tween started, Ease ease);

  Tween tween;
};

class DoFadeCanvasTransition : public TweenViewTransition {
 public:
  static void Describe(Type<DoFadeCanvasTransition>& type);

  Ref<CanvasGroup> fadeTarget;

 private:
  void ResetTransition() override;
  Tween TweenToReady(float seconds) override;
  Tween TweenToClosed(float seconds) override;
};

class DoFadeViewTransition : public TweenViewTransition {
 public:
  static void Describe(Type<DoFadeViewTransition>& type);
  void Initialize(ViewController& controller) override;

  Ref<Image> fadeTarget;

 private:
  void ResetTransition() override;
  Tween TweenToReady(float seconds) override;
  Tween TweenToClosed(float seconds) override;

  // The canvas fade keeps no such record, so of the two fades only this one overrides Initialize.
  Color initialTargetColor;
};

// The base of the transitions that move a transform from where it stood when the view was initialised.
class TransformViewTransition : public TweenViewTransition {
 public:
  static void Describe(Type<TransformViewTransition>& type);
  void Initialize(ViewController& controller) override;

  Ref<Transform> target;  // by default the controller's view

 protected:
  Vec3 initialViewPosition;
  // Kept as angles, not as a rotation, so that an offset can be added axis by axis.
  Vec3 initialViewAngles;
  Vec3 initialViewScale;
};

// Both offsets count from the initial angles. With 10 about z, a ready offset of -90 and a closed
// offset of 90, a reset sets -80, the show turns to 10 and the close turns to 100.
class DoRotateViewTransition : public TransformViewTransition {
 public:
  static void Describe(Type<DoRotateViewTransition>& type);

  Vec3 viewReadyAnglesOffset;
  Vec3 viewClosedAnglesOffset;

 private:
  void ResetTransition() override { target->SetLocalRotation(Euler(initialViewAngles + viewReadyAnglesOffset)); }
  Tween TweenToReady(float seconds) override { return TweenLocalRotate(*target, initialViewAngles, seconds); }
  Tween TweenToClosed(float seconds) override {
    return TweenLocalRotate(*target, initialViewAngles + viewClosedAnglesOffset, seconds);
  }
};

// Unlike the offsets of the rotation and the slide, these scales are absolute. With an initial
// scale of 2 and a ready scale of 0.5, the show grows from 0.5 to 2, not from 1.
class DoScaleViewTransition : public TransformViewTransition {
 public:
  static void Describe(Type<DoScaleViewTransition>& type);

  Vec3 viewReadyScale;
  Vec3 viewClosedScale;

 private:
  void ResetTransition() override { target->SetLocalScale(viewReadyScale); }
  Tween TweenToReady(float seconds) override { return TweenScale(*target, initialViewScale, seconds); }
  Tween TweenToClosed(float seconds) override { return TweenScale(*target, viewClosedScale, seconds); }
};

// Every pose is worked out from the initial position, so repeated shows do not drift. From (0, 40)
// with a ready offset of (-300, 0), a reset puts the target at (-300, 40) and the show brings it
// back to (0, 40). The tweens are given only their end.
class DoSlideViewTransition : public TransformViewTransition {
 public:
  static void Describe(Type<DoSlideViewTransition>& type);

  Vec3 viewReadyPositionOffset;
  Vec3 viewClosedPositionOffset;

 private:
  void ResetTransition() override { target->SetLocalPosition(initialViewPosition + viewReadyPositionOffset); }
  Tween TweenToReady(float seconds) override { return TweenLocalMove(*target, initialViewPosition, seconds); }
  Tween TweenToClosed(float seconds) override {
    return TweenLocalMove(*target, initialViewPosition + viewClosedPositionOffset, seconds);
  }
};

// With one component for both directions, closing plays it backwards.
class TweenAnimationTransition : public ViewTransition {
 public:
  static void Describe(Type<TweenAnimationTransition>& type);
  void StopTransition() override;

  Ref<TweenAnimation> tweenAnimation_Ready;
  Ref<TweenAnimation> tweenAnimation_Close;

 private:
  Routine TransitioningViewReady() override;
  Routine TransitioningViewClosed() override;
  void ResetTransition() override;
};

// ResetTransition is not overridden, so the opening pose has to come from the ready clip itself.
class AnimationViewTransition : public ViewTransition {
 public:
  static void Describe(Type<AnimationViewTransition>& type);

  Ref<ClipPlayer> viewAnimation;
  Ref<AnimationClip> viewReadyClip;
  Ref<AnimationClip> viewClosedClip;

 private:
  Routine TransitioningViewReady() override { return Play(viewReadyClip); }
  Routine TransitioningViewClosed() override { return Play(viewClosedClip); }
  Routine Play(Ref<AnimationClip> clip);
};

class AnimatorViewTransition : public ViewTransition {
 public:
  static void Describe(Type<AnimatorViewTransition>& type);

  Ref<Animator> animator;
  std::string readyStateName;
  std::string closeStateName;
  // At 0.25, a state that lasts two seconds is blended in over half a second.
  float crossFadeDuration = 0;  // a fraction of the state's length

 private:
  Routine TransitioningViewReady() override { return Play(readyStateName); }
  Routine TransitioningViewClosed() override { return Play(closeStateName); }
  // The name is taken by value because a coroutine copies such a parameter into its own frame,
  // where a reference could change or dangle during a wait.
  Routine Play(std::string stateName);
};

}  // namespace tovake
