#pragma once

#include <vector>

#include "platform/ui/event_system.h"

namespace tovake {

// Lets keys act as one more finger on its object, for a desktop, which has only one mouse. Like a real finger it does
// not reach a covered control.
class KeyFinger : public Component {
 public:
  static void Describe(Type<KeyFinger>& type);

  std::vector<KeyCode> keys;     // press
  std::vector<KeyCode> aimKeys;  // press, and drag toward the cursor; Mouse0 counts only away from other UI
  bool steers = false;           // WASD and the arrows press and drag
  float reach = 80;              // of a drag, in the object's units
  Ref<Transform> pressAt;        // by default the object itself
  bool hiddenFromMouse = false;  // so that a wide touch area does not swallow clicks meant for aiming

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Step();
  void Lift();
  // The direction to drag in, which may be zero; none while no key is down.
  std::optional<Vec2> WantedDrag() const;

  int pointerId = 0;
  std::optional<Vec2> pressPosition;
  float pressTime = 0;
};

}  // namespace tovake
