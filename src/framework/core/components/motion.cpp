/*
 * Moves, scales and spins objects without animation clips. AutoMoving and CurveMover advance a
 * fraction t in each update and place the object between two stored points, AutoRotate turns by
 * elapsed time, and AutoResize hands its work to a tween sequence. The end points are read once,
 * at the start, so reference points that move later are not followed.
 */
#include "framework/core/components/motion.h"

#include "framework/core/pooling/object_pool.h"
#include "platform/data/describe.h"

namespace tovake {

void AutoMoving::Describe(Type<AutoMoving>& type) {
  type.Extends<Component>().FIELD(usePointReference).FIELD(startOffset).FIELD(endOffset);
  type.OPTIONAL(startPointRef).OPTIONAL(endPointRef).FIELD(duration).FIELD(reverse).FIELD(randomReverse);
  type.FIELD(yoyoDelay).FIELD(loopDelay);
}
REGISTER_TYPE(AutoMoving);

void AutoMoving::OnStart() {
  // The draw replaces whatever `reverse` was set to.
  if (randomReverse) reverse = App().random.Value() < 0.5f;
  startPos = usePointReference ? startPointRef->Position() : GetTransform().Position() + startOffset;
  // Both ends are worked out before the object is moved, because the offsets count from where it
  // was placed.
  endPos = usePointReference ? endPointRef->Position() : GetTransform().Position() + endOffset;
  if (reverse) std::swap(startPos, endPos);
  GetTransform().SetPosition(startPos);
}

void AutoMoving::OnUpdate() {
  // The rests are spent by letting t run beyond 0 and 1. With a duration of 2 and a yoyoDelay of
  // 0.5, t climbs to 1.5 in 3 seconds, the last of them at rest. It is then put back to 1, so the
  // way back starts at once.
  const float step = App().clock.deltaTime / duration;
  if (increasing) t += step;
  if (increasing && t >= 1 + yoyoDelay) {
    increasing = false;
    t = 1;
  }
  if (!increasing) t -= step;
  if (!increasing && t <= -loopDelay) {
    increasing = true;
    t = 0;
  }
  GetTransform().SetPosition(Lerp(startPos, endPos, t));
}

void AutoResize::Describe(Type<AutoResize>& type) {
  type.Extends<Component>().FIELD(minScale).FIELD(maxScale).FIELD(startFromEnlarging).FIELD(tweenEase);
  type.FIELD(tweenDuration).FIELD(looping).FIELD(loopDelay).FIELD(loopType).FIELD(loopCount).METHOD(Setup);
}
REGISTER_TYPE(AutoResize);

void AutoResize::Setup() {
  // Ending the old sequence first lets Setup be called again after the fields change.
  resizeSequence.Kill();
  GetTransform().SetLocalScale(startFromEnlarging ? minScale : maxScale);
  const Tween resize = TweenScale(GetTransform(), startFromEnlarging ? maxScale : minScale, tweenDuration);
  // The interval is part of the sequence, so it recurs with each loop: a delay of 0.5 and a tween
  // of 1 make passes of 1.5 seconds.
  resizeSequence = Sequence(this).AppendInterval(loopDelay).Append(resize.SetEase(tweenEase));
  // A finished sequence is kept, since OnEnable rewinds and replays it.
  resizeSequence.KeepAlive().SetLoops(looping ? loopCount : 1, loopType);
}

void AutoResize::OnEnable() {
  resizeSequence.Rewind();
  resizeSequence.PlayForward();
}

void AutoRotate::Describe(Type<AutoRotate>& type) {
  type.Extends<Component>().FIELD(angles).FIELD(unscaledTimeUpdate).With(OnlyShows{FrameHook::Update});
}
REGISTER_TYPE(AutoRotate);

void AutoRotate::OnUpdate() {
  const float seconds = App().clock.Delta(unscaledTimeUpdate ? TimeMode::Unscaled : TimeMode::Scaled);
  // Multiplying on the right turns about the object's own axes. Normalizing stops rounding errors
  // from building up over many frames.
  GetTransform().SetLocalRotation(glm::normalize(GetTransform().LocalRotation() * Euler(angles * seconds)));
}

void CurveMover::Describe(Type<CurveMover>& type) {
  type.Extends<Component>().OPTIONAL(target).FIELD(curveDuration).FIELD(curve).FIELD(curveMultiplier);
  type.FIELD(recycleOnMovingCompleted).FIELD(curveAxis).METHOD(StartMoveToTarget);
}
REGISTER_TYPE(CurveMover);

void CurveMover::StartMove(Vec3 destination, float delay, std::function<void()> completedAction) {
  // The start is taken at the call, before the delay has run.
  startPos = GetTransform().Position();
  endPos = destination;
  currentDelay = delay;
  t = 0;
  isMoving = true;
  moveCompleteAction = std::move(completedAction);
}

Vec3 CurveMover::GetCurvedPosition(Vec3 newPos) const {
  // The bend depends on the current t. A curve value of 0.5 with a multiplier of 2 shifts the
  // point by 1, and a value of 0 leaves it on the line.
  newPos[static_cast<int>(curveAxis)] += curve.Evaluate(t) * curveMultiplier;
  return newPos;
}

void CurveMover::OnUpdate() {
  if (!isMoving) return;
  if (currentDelay > 0) {
    currentDelay -= App().clock.deltaTime;
    return;
  }
  GetTransform().SetPosition(GetCurvedPosition(Lerp(startPos, endPos, t)));
  t += App().clock.deltaTime / curveDuration;
  if (t <= 1) return;
  // Cleared before the callback runs, so that the callback can start another move.
  isMoving = false;
  OnMovingCompleted();
}

void CurveMover::OnMovingCompleted() {
  // The action is taken out before the call, so one stored by a StartMove inside it is kept.
  if (const auto action = std::exchange(moveCompleteAction, nullptr)) action();
  if (recycleOnMovingCompleted) ObjectPool::Recycle(GetGameObject());
}

}  // namespace tovake
