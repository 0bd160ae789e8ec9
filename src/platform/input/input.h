#pragma once

#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/math/math.h"
#include "platform/scene/object.h"

namespace tovake {

// Fingers count from 0.
inline constexpr int kMousePointerId = -1;

// One thing that the player did. The left mouse button is the pointer kMousePointerId.
struct InputEvent {
  enum class Kind { KeyDown, KeyUp, Text, PointerDown, PointerMove, PointerUp, Scroll, FocusLost };

  Kind kind = Kind::KeyDown;
  KeyCode key = KeyCode::None;  // goes down again and again while a held key repeats
  int pointerId = kMousePointerId;
  Vec2 position;  // screen pixels
  Vec2 scroll;    // notches of the wheel
  std::string text;
};

// Keyboard, mouse and touches as they stand in this frame. Reached as App().Get<Input>().
class Input : public Object {
 public:
  Input();

  // Queues an event for the next frame. The window and tests call it.
  void Post(InputEvent event) { queued.push_back(std::move(event)); }
  // This frame's events, in the order in which they happened.
  std::span<const InputEvent> Events() const { return events; }

  bool GetKey(KeyCode key) const { return held[Bit(key)]; }
  bool GetKeyDown(KeyCode key) const { return wentDown[Bit(key)]; }
  bool GetKeyUp(KeyCode key) const { return wentUp[Bit(key)]; }

  // "Horizontal" and "Vertical" (WASD and the arrows, eased in and out unless raw), "Mouse X", "Mouse Y" and
  // "Mouse ScrollWheel". Any other name gives 0.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;

  // "Fire1" to "Fire3" (the mouse buttons), "Jump", "Submit" and "Cancel".
  bool GetButton(std::string_view name) const { return GetKey(KeyOfButton(name)); }
  bool GetButtonDown(std::string_view name) const { return GetKeyDown(KeyOfButton(name)); }
  bool GetButtonUp(std::string_view name) const { return GetKeyUp(KeyOfButton(name)); }

  // False while it is a finger that stands in for the mouse.
  bool IsMouseInUse() const { return isMouseInUse; }

  // In screen pixels. The first finger moves it too, and holds Mouse0.
  Vec2 mousePosition;

 private:
  using Keys = std::bitset<static_cast<size_t>(KeyCode::Mouse2) + 1>;

  static size_t Bit(KeyCode key) { return static_cast<size_t>(key); }
  static KeyCode KeyOfButton(std::string_view name);
  void BeginFrame();
  void Apply(const InputEvent& event);
  void SetHeld(KeyCode key, bool isHeld);
  Vec2 Direction() const;

  std::vector<InputEvent> queued;
  std::vector<InputEvent> events;
  Keys held;
  Keys wentDown;
  Keys wentUp;
  Vec2 easedDirection;
  Vec2 mouseTravel;
  float wheel = 0;
  bool isMouseInUse = true;
};

}  // namespace tovake
