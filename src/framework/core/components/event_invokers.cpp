/*
 * Raises wired events at life cycle moments, from a toggle, or after waits. The Describe functions
 * list the fields and methods open to data, and the hooks in the header raise most events
 * directly. TimedEventInvoker instead runs a coroutine from enable to disable, and its count
 * outlives that coroutine, so a later enable can carry on from it.
 */
#include "framework/core/components/event_invokers.h"

#include "framework/core/helpers/routines.h"
#include "platform/data/describe.h"

namespace tovake {

void CreationEventInvoker::Describe(Type<CreationEventInvoker>& type) { type.Extends<Component>().FIELD(targetEvent); }
REGISTER_TYPE(CreationEventInvoker);

void FirstFrameEventInvoker::Describe(Type<FirstFrameEventInvoker>& type) {
  type.Extends<Component>().FIELD(targetEvent);
}
REGISTER_TYPE(FirstFrameEventInvoker);

void LifeCycleEventInvoker::Describe(Type<LifeCycleEventInvoker>& type) {
  type.Extends<Component>().FIELD(createdEvent).FIELD(startedEvent);
  type.FIELD(enabledEvent).FIELD(disabledEvent).FIELD(destroyedEvent);
}
REGISTER_TYPE(LifeCycleEventInvoker);

void ToggleEventExtension::Describe(Type<ToggleEventExtension>& type) {
  type.Extends<Component>().FIELD(valueOnEvent).FIELD(valueOffEvent).METHOD(OnToggleValueChanged);
}
REGISTER_TYPE(ToggleEventExtension);

void TimedEventInvoker::Describe(Type<TimedEventInvoker>& type) {
  type.Extends<Component>().FIELD(intervalRange).FIELD(invokeCount).FIELD(startInvokeDelay).FIELD(invokeOnEnable);
  type.FIELD(resetOnDisable).FIELD(targetEvent).METHOD(ChangeIntervalMin).METHOD(ChangeIntervalMax);
}
REGISTER_TYPE(TimedEventInvoker);

void TimedEventInvoker::OnDisable() {
  StopAllRoutines();
  if (resetOnDisable) currentInvokeCount = 0;
}

Routine TimedEventInvoker::StartInvoke() {
  // This raise skips the limit but is counted. With invokeCount 3 it is followed by two timed
  // raises.
  if (invokeOnEnable) co_await InvokeEvent();
  co_await InvokeEventRepeatedly();
}

// Each wait lasts at least a frame, so an interval of 0 cannot spin.
Routine TimedEventInvoker::InvokeEventRepeatedly() {
  while (invokeCount < 0 || currentInvokeCount < invokeCount) {
    co_await WaitSeconds(intervalRange.GetRandomValue());
    co_await InvokeEvent();
  }
}

Routine TimedEventInvoker::InvokeEvent() {
  // Only a count of 0 waits here, so a disable during the delay makes the next enable wait it out
  // again.
  if (currentInvokeCount <= 0 && startInvokeDelay > 0) co_await WaitSeconds(startInvokeDelay);
  // Listeners run with this raise already counted.
  ++currentInvokeCount;
  targetEvent.Raise();
}

void EventListSequenceEntry::Describe(Type<EventListSequenceEntry>& type) {
  type.FIELD(waitSeconds).FIELD(waitInRealtime).FIELD(action);
}

void EventListSequence::Describe(Type<EventListSequence>& type) { type.FIELD(entries); }

// The coroutine reads the entries in place, so the sequence must outlive it and stay unchanged
// meanwhile. Waits add up: entries of 1 and 2 seconds act at 1 and 3.
Routine EventListSequence::GetRoutine() const {
  for (const EventListSequenceEntry& entry : entries) {
    Routine wait = entry.waitInRealtime ? WaitForSecondsRealtime(entry.waitSeconds) : WaitSeconds(entry.waitSeconds);
    co_await wait;
    entry.action.Raise();
  }
}

void BoolCallbackHolder::Describe(Type<BoolCallbackHolder>& type) { type.OPTIONAL(boolFunc); }

}  // namespace tovake
