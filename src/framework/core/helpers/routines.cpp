/*
 * Provides waits that test their condition before each suspension, and wrappers that call back
 * once a wait or another routine has ended. The "while" forms negate their predicate and reuse the
 * "until" forms. Most of the callback forms go through one wrapper that awaits the routine and
 * then calls back.
 */
#include "framework/core/helpers/routines.h"

namespace tovake {

Routine WaitForSecondsRealtime(float time) {
  // The end is fixed once as a double, so no error builds up from frame to frame.
  const double waitTime = App().clock.preciseUnscaledTime + time;
  while (App().clock.preciseUnscaledTime < waitTime) co_await NextFrame();
}

Routine YieldHelper::WaitForSeconds(float seconds, bool ignoreTimeScale) {
  const TimeMode mode = ignoreTimeScale ? TimeMode::Unscaled : TimeMode::Scaled;
  // The step is added after the frame has passed, so the delta counted is that of the frame in
  // which the routine resumes.
  for (float elapsed = 0; elapsed < seconds; elapsed += App().clock.Delta(mode)) co_await NextFrame();
}

Routine YieldHelper::WaitForFrame(int frameCount) {
  for (int i = 0; i < frameCount; ++i) co_await NextFrame();
}

Routine YieldHelper::WaitUntil(std::function<bool()> predicate) {
  while (!predicate()) co_await NextFrame();
}

Routine YieldHelper::WaitWhile(std::function<bool()> predicate) { return WaitUntil(std::not_fn(std::move(predicate))); }

Routine YieldHelper::WaitUntilSafe(std::function<bool()> predicate, float maxWaitTime) {
  // The predicate is tested before the time limit. Nothing tells the caller which of them ended
  // the wait, so it must test the condition again if that matters.
  for (float elapsed = 0; !predicate() && elapsed < maxWaitTime;) {
    elapsed += App().clock.deltaTime;
    co_await NextFrame();
  }
}

Routine YieldHelper::WaitWhileSafe(std::function<bool()> predicate, float maxWaitTime) {
  return WaitUntilSafe(std::not_fn(std::move(predicate)), maxWaitTime);
}

Routine CoroutineExtensions::WaitFor(float seconds, std::function<void()> action) {
  return ProcessCoroutine(WaitSeconds(seconds), std::move(action));
}

Routine CoroutineExtensions::WaitFor(Ref<Component> target, Routine other, std::function<void()> action) {
  // The action is called by the waiting routine, so stopping that one drops the call. How `other`
  // came to an end is not checked.
  const RoutineHandle started = target->StartRoutine(std::move(other));
  while (started.IsRunning()) co_await NextFrame();
  if (action) action();
}

Routine CoroutineExtensions::WaitForWhere(std::function<bool()> predicate, std::function<void()> action) {
  return ProcessCoroutine(YieldHelper::WaitUntil(std::move(predicate)), std::move(action));
}

Routine CoroutineExtensions::ProcessCoroutine(Routine routine, std::function<void()> onComplete) {
  co_await routine;
  if (onComplete) onComplete();
}

RoutineHandle CoroutineExtensions::StartCoroutine(Component& target, Routine routine,
                                                  std::function<void()> onComplete) {
  // The handle covers the callback as well as the routine.
  return target.StartRoutine(ProcessCoroutine(std::move(routine), std::move(onComplete)));
}

}  // namespace tovake
