// Components that raise event lists at points of their life, or on a timer.
#pragma once

#include <vector>

#include "framework/core/helpers/ranges.h"
#include "platform/data/wiring.h"
#include "platform/scene/game_object.h"

namespace tovake {

// Raises its event during creation, when objects later in the scene may not be enabled yet.
class CreationEventInvoker : public Component {
 public:
  static void Describe(Type<CreationEventInvoker>& type);

  EventList<> targetEvent;

 private:
  void OnCreate() override { targetEvent.Raise(); }
};

// Raises its event from OnStart, for listeners that need the rest of the scene to be there.
class FirstFrameEventInvoker : public Component {
 public:
  static void Describe(Type<FirstFrameEventInvoker>& type);

  EventList<> targetEvent;

 private:
  void OnStart() override { targetEvent.Raise(); }
};

// Passes each hook on to its own event. The enabled and disabled ones can come many times in one
// life.
class LifeCycleEventInvoker : public Component {
 public:
  static void Describe(Type<LifeCycleEventInvoker>& type);

  EventList<> createdEvent;
  EventList<> startedEvent;
  EventList<> enabledEvent;
  EventList<> disabledEvent;
  EventList<> destroyedEvent;

 private:
  void OnCreate() override { createdEvent.Raise(); }
  void OnStart() override { startedEvent.Raise(); }
  void OnEnable() override { enabledEvent.Raise(); }
  void OnDisable() override { disabledEvent.Raise(); }
  void OnDestroy() override { destroyedEvent.Raise(); }
};

// Splits a toggle's value into two events.
class ToggleEventExtension : public Component {
 public:
  static void Describe(Type<ToggleEventExtension>& type);
  void OnToggleValueChanged(bool isOn) { (isOn ? valueOnEvent : valueOffEvent).Raise(); }

  EventList<> valueOnEvent;
  EventList<> valueOffEvent;
};

// Raises one event repeatedly, with a random wait from the range before each timed raise.
// Disabling cancels the wait in progress.
class TimedEventInvoker : public Component {
 public:
  static void Describe(Type<TimedEventInvoker>& type);
  // A wait that is already running keeps its length, since the range is read when a wait begins.
  void ChangeIntervalMin(float min) { intervalRange.min = min; }
  void ChangeIntervalMax(float max) { intervalRange.max = max; }

  FloatRange intervalRange;
  int invokeCount = 1;  // negative for no limit
  // Comes before the first counted raise only. Without invokeOnEnable it follows the first
  // interval: an interval of 2 and a delay of 1 give a first raise after 3 seconds.
  float startInvokeDelay = 0;
  bool invokeOnEnable = true;  // whatever the count
  // When false, a used up count stays used up, and a later enable gives at most the invokeOnEnable
  // raise.
  bool resetOnDisable = false;
  EventList<> targetEvent;

 private:
  void OnEnable() override { StartRoutine(StartInvoke()); }
  void OnDisable() override;

  Routine StartInvoke();
  Routine InvokeEventRepeatedly();
  Routine InvokeEvent();

  // Raises so far, including those made on enable.
  int currentInvokeCount = 0;
};

struct EventListSequenceEntry {
  static void Describe(Type<EventListSequenceEntry>& type);

  float waitSeconds = 0;
  // True counts real seconds, which the game's time scale does not stretch.
  bool waitInRealtime = false;
  EventList<> action;
};

// Event lists with a wait before each, for a component to hold and run.
struct EventListSequence {
  static void Describe(Type<EventListSequence>& type);
  Routine GetRoutine() const;

  std::vector<EventListSequenceEntry> entries;
};

struct BoolCallbackHolder {
  static void Describe(Type<BoolCallbackHolder>& type);

  MemberRef<bool> boolFunc;
};

}  // namespace tovake
