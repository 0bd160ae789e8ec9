/*
 * Polls the keyboard each frame and raises the event lists whose keys went down, unless the helper
 * is locked. Loading first checks that the numbered lists fit the run of key codes that they are
 * matched to. The other methods are actions for such lists to call.
 */
#include "devtools/aids/debug_helper.h"

#include "platform/data/describe.h"
#include "platform/device/preferences.h"
#include "platform/input/input.h"
#include "platform/scene/scenes.h"
#include "platform/text/format.h"

namespace tovake {

void DebugEventEntry::Describe(Type<DebugEventEntry>& type) { type.FIELD(debugKey).FIELD(debugEvent); }

void DebugHelper::Describe(Type<DebugHelper>& type) {
  type.Extends<Component>().FIELD(numberDebugEvents).FIELD(customDebugEvents).FIELD(shiftPlusUnlockKey);
  type.FIELD(keyCodeZero).FIELD(locked).METHOD(Log).METHOD(SetTimeScale).METHOD(AddTimeScale).METHOD(ReloadScene);
  type.METHOD(PauseEditor).METHOD(ClearAllPlayerPrefs);
}
REGISTER_TYPE(DebugHelper);

void DebugHelper::OnLoaded() {
  // OnUpdate casts keyCodeZero + i to a key, so the run must end by Mouse2. Starting at Mouse2
  // itself leaves room for one list.
  const auto keysLeft = static_cast<int>(KeyCode::Mouse2) - static_cast<int>(keyCodeZero) + 1;
  if (IsNumEventsOverLimit() || std::ssize(numberDebugEvents) > keysLeft)
    throw DataError("more number events than keys");
}

void DebugHelper::OnUpdate() {
  const Input& input = App().Get<Input>();
  // Comes before the lock test, or a locked helper could not be unlocked from the keyboard.
  if ((input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift)) && input.GetKeyDown(shiftPlusUnlockKey)) {
    locked = !locked;
    LogInfo("DebugHelper Locked:{}", ToText(locked));
  }
  if (locked) return;
  for (int i = 0; i < std::ssize(numberDebugEvents); ++i) {
    if (input.GetKeyDown(KeyCode{static_cast<int>(keyCodeZero) + i})) numberDebugEvents[i].Raise();
  }
  for (const DebugEventEntry& entry : customDebugEvents) {
    if (input.GetKeyDown(entry.debugKey)) entry.debugEvent.Raise();
  }
}

void DebugHelper::SetTimeScale(float targetTimeScale) {
  // Through AddTimeScale, a scale of 0.5 and a delta of -1 end at 0.
  App().clock.timeScale = std::max(targetTimeScale, 0.0f);
  LogInfo("Time scale : {}", App().clock.timeScale);
}

void DebugHelper::ReloadScene() {
  Scenes& scenes = App().Get<Scenes>();
  scenes.Load(scenes.ActiveName());
}

void DebugHelper::ClearAllPlayerPrefs() {
  App().Get<Preferences>().DeleteAll();
  LogInfo("Deleted all playerprefs");
}

}  // namespace tovake
