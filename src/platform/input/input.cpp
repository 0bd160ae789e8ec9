/*
 * Turns queued events into one frame's picture of keys, pointer and axes. BeginFrame clears what
 * lasts a single frame, takes over the queue, applies its events in order and then eases the
 * direction; the getters just read the result. Held keys and the pointer position carry over from
 * frame to frame, while presses, releases, travel and wheel start afresh.
 */
#include "platform/input/input.h"

#include "platform/scene/application.h"

namespace tovake {
namespace {

constexpr float kAxisSpeed = 3;  // of an eased axis, per second
constexpr float kAxisPerPixel = 0.1f;
constexpr float kAxisPerNotch = 0.1f;

}  // namespace

Input::Input() { App().Phase(FramePhase::Input).Subscribe(this, &Input::BeginFrame); }

void Input::BeginFrame() {
  wentDown.reset();
  wentUp.reset();
  mouseTravel = {};
  wheel = 0;
  // Swapping keeps the capacity of both vectors. It also ends the life of what the last Events()
  // span showed.
  events.swap(queued);
  queued.clear();
  for (const InputEvent& event : events) Apply(event);

  const Vec2 direction = Direction();
  const float step = kAxisSpeed * App().clock.unscaledDeltaTime;
  // At 3 per second a frame of 0.02 s moves each axis by at most 0.06, so 0 to 1 takes a third of
  // a second.
  easedDirection = {MoveTowards(easedDirection.x, direction.x, step), MoveTowards(easedDirection.y, direction.y, step)};
}

void Input::Apply(const InputEvent& event) {
  using enum InputEvent::Kind;
  switch (event.kind) {
    case KeyDown:
    case KeyUp: return SetHeld(event.key, event.kind == KeyDown);
    case PointerDown:
    case PointerMove:
    case PointerUp:
      if (event.pointerId > 0) return;
      if (event.kind == PointerMove) {
        // Must come before mousePosition is overwritten. A press or release adds no travel, so a
        // finger landing elsewhere does not jerk the mouse axes.
        mouseTravel += event.position - mousePosition;
      } else {
        SetHeld(KeyCode::Mouse0, event.kind == PointerDown);
      }
      mousePosition = event.position;
      isMouseInUse = event.pointerId == kMousePointerId;
      return;
    case Scroll: wheel += event.scroll.y; return;
    case FocusLost:
      // A key let go while another window has the focus might never report it, so whatever is held
      // counts as released now.
      wentUp |= held;
      held.reset();
      return;
    case Text: return;
  }
}

void Input::SetHeld(KeyCode key, bool isHeld) {
  // Key repeats stop here, so GetKeyDown is true just for the first press. None is never set,
  // which makes unknown button names read as up.
  if (key == KeyCode::None || held[Bit(key)] == isHeld) return;
  held[Bit(key)] = isHeld;
  (isHeld ? wentDown : wentUp)[Bit(key)] = true;
}

Vec2 Input::Direction() const {
  using enum KeyCode;
  const auto either = [this](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
  // Opposite keys cancel to 0. A diagonal gives (1, 1), which is longer than 1.
  return {either(D, RightArrow) - either(A, LeftArrow), either(W, UpArrow) - either(S, DownArrow)};
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return easedDirection.x;
  if (name == "Vertical") return easedDirection.y;
  return GetAxisRaw(name);
}

float Input::GetAxisRaw(std::string_view name) const {
  if (name == "Horizontal") return Direction().x;
  if (name == "Vertical") return Direction().y;
  if (name == "Mouse X") return mouseTravel.x * kAxisPerPixel;
  if (name == "Mouse Y") return mouseTravel.y * kAxisPerPixel;
  if (name == "Mouse ScrollWheel") return wheel * kAxisPerNotch;
  return 0;
}

KeyCode Input::KeyOfButton(std::string_view name) {
  using enum KeyCode;
  constexpr std::pair<std::string_view, KeyCode> kButtons[] = {
      {"Fire1", Mouse0}, {"Fire2", Mouse1}, {"Fire3", Mouse2}, {"Jump", Space}, {"Submit", Return}, {"Cancel", Escape}};
  for (const auto& [buttonName, key] : kButtons) {
    if (buttonName == name) return key;
  }
  return None;
}

}  // namespace tovake
