/*
 * Runs timed tweens that move `progress` between 0 and 1, and writes targets from it. The routines
 * only change `progress` and raise events; the update in each frame calls UpdateState, where the
 * subclass's WriteTarget reads the eased value and sets a colour, alpha, material property,
 * position or scale. Starting or reversing stops the running routines first, so that two of them
 * never pull at `progress` together. AutoTweenerLifeCycleEvents passes a tweener's events on to
 * lists of its own.
 */
#include "framework/ui/auto_tweeners.h"

#include "framework/core/helpers/routines.h"
#include "platform/data/describe.h"
#include "platform/graphics/renderers.h"
#include "platform/ui/text.h"

namespace tovake {

void AutoTweener::Describe(Type<AutoTweener>& type) {
  type.Extends<Component>().FIELD(duration).FIELD(delay).FIELD(reverseDelay).FIELD(loopDelay).FIELD(loopCount);
  type.FIELD(loopType).FIELD(ease).FIELD(useCurve).FIELD(curve).FIELD(progress).FIELD(freezing);
  type.FIELD(autoStartOnEnabled).FIELD(resetProgressAndStateOnDisabled).FIELD(resetProgressOnStart);
  type.FIELD(resetLoopCountOnStart).FIELD(resetProgressOnReverse);
  type.METHOD(StartTween).METHOD(ReverseTween).METHOD(ResetProgressAndState).METHOD(UpdateState);
}
REGISTER_TYPE(AutoTweener);

void AutoTweener::OnEnable() {
  if (autoStartOnEnabled) StartTween();
}

void AutoTweener::OnDisable() {
  if (resetProgressAndStateOnDisabled) ResetProgressAndState();
}

// With `resetLoopCountOnStart` off, a loop stopped after 3 of 5 passes has 2 left, and a finished
// one raises its started and completed events without another pass.
void AutoTweener::StartTween() {
  StopAllRoutines();
  if (resetProgressOnStart) progress = 0;
  if (resetLoopCountOnStart) currentLoopCount = 0;
  StartRoutine(loopCount < 1 ? StartTweenRoutine() : StartLoopRoutine());
}

void AutoTweener::ReverseTween() {
  StopAllRoutines();
  // Without the reset it runs from where it stands: from 0.4 with a duration of 2 it takes 0.8
  // seconds.
  if (resetProgressOnReverse) progress = 1;
  StartRoutine(ReverseTweenRoutine());
}

// Doesn't stop a running forward tween, which goes on from 0. The target is written at once,
// without waiting for the next update.
void AutoTweener::ResetProgressAndState() {
  progress = 0;
  currentLoopCount = 0;
  UpdateState();
}

void AutoTweener::UpdateState() {
  if (!freezing) WriteTarget();
}

float AutoTweener::GetCurrentValue() {
  // Stored back, so a `progress` set to 1.5 from outside becomes 1. The result itself may leave 0
  // to 1 if the curve does.
  progress = Clamp01(progress);
  return useCurve ? curve.Evaluate(progress) : ApplyEase(ease, progress);
}

Routine AutoTweener::RunTo(float end) {
  // The exact comparison can end the loop because MoveTowards stops at `end` and doesn't pass it.
  // With a duration of 2 and frames of 0.5 seconds, 0 to 1 takes four steps of 0.25. A duration of
  // 0 jumps, which also avoids the division.
  while (progress != end) {
    progress = duration > 0 ? MoveTowards(progress, end, App().clock.deltaTime / duration) : end;
    co_await NextFrame();
  }
}

Routine AutoTweener::StartTweenRoutine() {
  TweenStartedEvent.Raise();
  co_await YieldHelper::WaitForSeconds(delay);
  co_await RunTo(1);
  TweenCompletedEvent.Raise();
}

Routine AutoTweener::ReverseTweenRoutine() {
  TweenReverseStartedEvent.Raise();
  co_await YieldHelper::WaitForSeconds(reverseDelay);
  co_await RunTo(0);
  TweenReverseCompletedEvent.Raise();
}

Routine AutoTweener::StartLoopRoutine() {
  TweenStartedEvent.Raise();
  co_await YieldHelper::WaitForSeconds(delay);
  // Passes alternate forwards and backwards, and each counts. A backward pass of `Restart` takes no time: the next
  // forward pass starts again from the beginning.
  for (int pass = 0; currentLoopCount < loopCount; ++pass, ++currentLoopCount) {
    // With `Restart` and a `loopCount` of 3 there are two forward runs with two loop delays
    // between them, since the empty pass waits too.
    if (pass > 0) co_await YieldHelper::WaitForSeconds(loopDelay);
    const bool isYoyo = loopType == TweenerLoopType::Yoyo;
    if (pass % 2 == 1) {
      if (isYoyo) co_await RunTo(0);
      continue;
    }
    if (pass > 0 && !isYoyo) progress = 0;
    co_await RunTo(1);
  }
  TweenCompletedEvent.Raise();
}

void AutoColor::Describe(Type<AutoColor>& type) {
  type.Extends<AutoTweener>().OPTIONAL(image).OPTIONAL(sr).FIELD(startColor).FIELD(endColor);
}
REGISTER_TYPE(AutoColor);

void AutoColor::WriteTarget() {
  const Color color = GetCurrentColor();
  if (image) image->color = color;
  if (sr) sr->color = color;
}

void AutoFadeTween::Describe(Type<AutoFadeTween>& type) {
  type.Extends<AutoTweener>().OPTIONAL(image).OPTIONAL(sr).OPTIONAL(canvasGroup).OPTIONAL(text);
  type.FIELD(startAlpha).FIELD(endAlpha);
}
REGISTER_TYPE(AutoFadeTween);

// Only alpha is written, so the other channels stay free for other code.
void AutoFadeTween::WriteTarget() {
  const float alpha = GetCurrentAlpha();
  if (image) image->color.a = alpha;
  if (sr) sr->color.a = alpha;
  if (canvasGroup) canvasGroup->alpha = alpha;
  if (text) text->color.a = alpha;
}

void AutoMaterialTweener::Describe(Type<AutoMaterialTweener>& type) {
  type.Extends<AutoTweener>().OPTIONAL(targetRenderer).FIELD(materialPropertyName).FIELD(type);
  type.FIELD(startFloat).FIELD(endFloat).FIELD(startColor).FIELD(endColor).FIELD(useMaterialIndex).FIELD(materialIndex);
  type.FIELD(isSubMaterialTweener).OPTIONAL(mainMaterialTweener);
}
REGISTER_TYPE(AutoMaterialTweener);

void AutoMaterialTweener::OnStart() {
  if (isSubMaterialTweener || !targetRenderer) return;
  // Index 0 and indexes out of range use the first material: with 3 materials, 3 gives 0.
  const bool hasIndex = useMaterialIndex && materialIndex > 0 && materialIndex < targetRenderer->MaterialCount();
  targetMat = targetRenderer->GetMaterial(hasIndex ? materialIndex : 0);
}

void AutoMaterialTweener::WriteTarget() {
  // Looked up on writing, since the main tweener's OnStart may not have run when this one's did.
  // Once found, it is kept.
  if (!targetMat && isSubMaterialTweener && mainMaterialTweener) targetMat = mainMaterialTweener->targetMat;
  // A sub-tweener needs a `targetRenderer` of its own too, or it writes nothing.
  if (!targetRenderer || !targetMat) return;
  if (type == PropertyType::Color) {
    targetMat->SetColor(materialPropertyName, GetCurrentColor());
  } else {
    targetMat->SetFloat(materialPropertyName, GetCurrentFloat());
  }
}

void AutoMove::Describe(Type<AutoMove>& type) {
  type.Extends<AutoTweener>().OPTIONAL(target).FIELD(mode).FIELD(startPos).FIELD(endPos);
}
REGISTER_TYPE(AutoMove);

void AutoMove::WriteTarget() {
  if (!target) return;
  mode == PositionMode::Local ? target->SetLocalPosition(GetCurrentPos()) : target->SetPosition(GetCurrentPos());
}

void AutoScale::Describe(Type<AutoScale>& type) {
  type.Extends<AutoTweener>().OPTIONAL(target).FIELD(startScale).FIELD(endScale);
}
REGISTER_TYPE(AutoScale);

void AutoScale::WriteTarget() {
  if (target) target->SetLocalScale(GetCurrentScale());
}

void AutoTweenerLifeCycleEvents::Describe(Type<AutoTweenerLifeCycleEvents>& type) {
  type.Extends<Component>().OPTIONAL(autoTweener).FIELD(TweenStartedEvent).FIELD(TweenCompletedEvent);
  type.FIELD(TweenReverseStartedEvent).FIELD(TweenReverseCompletedEvent);
}
REGISTER_TYPE(AutoTweenerLifeCycleEvents);

// `autoTweener` is read once here, so one assigned later is not listened to.
void AutoTweenerLifeCycleEvents::OnCreate() {
  if (!autoTweener) return;
  autoTweener->TweenStartedEvent.Subscribe(this, [this] { TweenStartedEvent.Raise(); });
  autoTweener->TweenCompletedEvent.Subscribe(this, [this] { TweenCompletedEvent.Raise(); });
  autoTweener->TweenReverseStartedEvent.Subscribe(this, [this] { TweenReverseStartedEvent.Raise(); });
  autoTweener->TweenReverseCompletedEvent.Subscribe(this, [this] { TweenReverseCompletedEvent.Raise(); });
}

}  // namespace tovake
