// Waits for routines, and routines that wait and then call back. A callback may be empty.
#pragma once

#include <functional>

#include "platform/scene/component.h"

namespace tovake {

// Ends at once when the time is 0 or less.
Routine WaitForSecondsRealtime(float time);

// Each of these ends without losing a frame when there is nothing to wait for.
namespace YieldHelper {

inline constexpr EndOfFrame WaitEndOfFrame;

Routine WaitForSeconds(float seconds, bool ignoreTimeScale = false);
Routine WaitForFrame(int frameCount);
Routine WaitUntil(std::function<bool()> predicate);
Routine WaitWhile(std::function<bool()> predicate);
// These give up silently after `maxWaitTime` seconds of game time.
Routine WaitUntilSafe(std::function<bool()> predicate, float maxWaitTime);
Routine WaitWhileSafe(std::function<bool()> predicate, float maxWaitTime);

}  // namespace YieldHelper

namespace CoroutineExtensions {

Routine WaitFor(float seconds, std::function<void()> action);
// `other` runs on `target`, so it goes on if the waiting routine is stopped.
Routine WaitFor(Ref<Component> target, Routine other, std::function<void()> action);
Routine WaitForWhere(std::function<bool()> predicate, std::function<void()> action);
Routine ProcessCoroutine(Routine routine, std::function<void()> onComplete);
RoutineHandle StartCoroutine(Component& target, Routine routine, std::function<void()> onComplete);

}  // namespace CoroutineExtensions
}  // namespace tovake
