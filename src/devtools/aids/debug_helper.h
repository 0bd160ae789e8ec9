#pragma once

#include <string>
#include <vector>

#include "platform/data/wiring.h"
#include "platform/input/key_code.h"
#include "platform/scene/game_object.h"

namespace tovake {

struct DebugEventEntry {
  static void Describe(Type<DebugEventEntry>& type);

  KeyCode debugKey = KeyCode::None;
  EventList<> debugEvent;
};

// Raises event lists from the keyboard, and offers a few actions to wire them to.
class DebugHelper : public Component {
 public:
  static void Describe(Type<DebugHelper>& type);

  void Log(const std::string& msg) { LogInfo("{}", msg); }
  void SetTimeScale(float targetTimeScale);
  void AddTimeScale(float delta) { SetTimeScale(App().clock.timeScale + delta); }
  void ReloadScene();
  // There is no editor to pause.
  void PauseEditor() {}
  void ClearAllPlayerPrefs();
  bool IsNumEventsOverLimit() const { return numberDebugEvents.size() > 10; }

  std::vector<EventList<>> numberDebugEvents;  // for the digit keys, from 0
  std::vector<DebugEventEntry> customDebugEvents;
  KeyCode shiftPlusUnlockKey = KeyCode::None;
  KeyCode keyCodeZero = KeyCode::Alpha0;
  bool locked = false;

 private:
  void OnLoaded() override;
  void OnUpdate() override;
};

}  // namespace tovake
