/*
 * Turns SDL events into the engine's InputEvents and posts them to Input. TranslateInput picks the
 * kind, KeyOf maps physical keys, and positions pass through ToScreen, which flips y so that it
 * grows upwards. The left mouse button and fingers become pointers, while the other two mouse
 * buttons become keys. Which finger has which pointer id is kept between events in the
 * application's Fingers.
 */
#include "platform/desktop/ui/sdl_input.h"

#include <SDL_events.h>

#include "platform/graphics/screen.h"
#include "platform/input/input.h"
#include "platform/scene/application.h"

namespace tovake {
namespace {

using Kind = InputEvent::Kind;

KeyCode KeyOf(SDL_Scancode code) {
  // Works only while both enums number the range in the same order without gaps: F3 is two after
  // F1 in each.
  const auto counted = [code](KeyCode first, SDL_Scancode firstCode) {
    return static_cast<KeyCode>(static_cast<int>(first) + code - firstCode);
  };
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return counted(KeyCode::A, SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return counted(KeyCode::Alpha1, SDL_SCANCODE_1);
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return counted(KeyCode::F1, SDL_SCANCODE_F1);
  switch (code) {
    // SDL puts 0 after 9, so it lies outside the counted range from 1.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_MODE: return KeyCode::AltGr;
    // The event is still posted, with None as its key.
    default: return KeyCode::None;
  }
}

// From a fraction of the window, measured from its top left corner.
Vec2 ToScreen(Vec2 fraction) { return Vec2(fraction.x, 1 - fraction.y) * Vec2(App().Get<Screen>().size); }

// Mouse positions come in window units, so windowSize must be in the same units: x = 200 in a
// window 800 wide becomes 0.25. Buttons beyond the first three post nothing.
void PostMouseButton(const SDL_MouseButtonEvent& button, Vec2 windowSize, Input& input) {
  const bool isDown = button.state == SDL_PRESSED;
  if (button.button == SDL_BUTTON_LEFT) {
    input.Post({.kind = isDown ? Kind::PointerDown : Kind::PointerUp,
                .position = ToScreen(Vec2(button.x, button.y) / windowSize)});
  } else if (button.button == SDL_BUTTON_RIGHT || button.button == SDL_BUTTON_MIDDLE) {
    input.Post({.kind = isDown ? Kind::KeyDown : Kind::KeyUp,
                .key = button.button == SDL_BUTTON_RIGHT ? KeyCode::Mouse1 : KeyCode::Mouse2});
  }
}

// Touch screens number their fingers without end, so a finger's pointer id is its place among those that are down.
struct Fingers {
  // Looks for the finger's own place, then an empty one, then adds one at the end. If fingers 71
  // and 72 are down, they have ids 0 and 1. When 71 lifts and 73 lands, 73 takes 0 and 72 keeps 1,
  // so an id does not change during a touch.
  int PointerId(SDL_FingerID finger) {
    auto place = std::find(down.begin(), down.end(), finger);
    if (place == down.end()) place = std::find(down.begin(), down.end(), std::nullopt);
    if (place == down.end()) place = down.emplace(place);
    *place = finger;
    return static_cast<int>(place - down.begin());
  }

  // An empty optional marks a free place. Places are not erased, since that would shift the ids of
  // fingers still down.
  std::vector<std::optional<SDL_FingerID>> down;
};

void PostTouch(Kind kind, const SDL_TouchFingerEvent& touch, Input& input) {
  if (SDL_GetTouchDeviceType(touch.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;  // a touchpad moves the mouse
  Fingers& fingers = App().Get<Fingers>();
  const int pointerId = fingers.PointerId(touch.fingerId);
  // The place is freed only after its id was read, so the release carries the same id as the
  // press.
  if (kind == Kind::PointerUp) fingers.down[pointerId].reset();
  // SDL gives touches as fractions of the window already, so no window size is needed.
  input.Post({.kind = kind, .pointerId = pointerId, .position = ToScreen({touch.x, touch.y})});
}

}  // namespace

void TranslateInput(const SDL_Event& event, Vec2 windowSize) {
  Input& input = App().Get<Input>();
  switch (event.type) {
    case SDL_KEYDOWN: return input.Post({.kind = Kind::KeyDown, .key = KeyOf(event.key.keysym.scancode)});
    case SDL_KEYUP: return input.Post({.kind = Kind::KeyUp, .key = KeyOf(event.key.keysym.scancode)});
    // Typed text comes apart from the key events, so one key press can post both a KeyDown and a
    // Text.
    case SDL_TEXTINPUT: return input.Post({.kind = Kind::Text, .text = event.text.text});
    case SDL_MOUSEWHEEL: return input.Post({.kind = Kind::Scroll, .scroll = {event.wheel.x, event.wheel.y}});
    case SDL_FINGERDOWN: return PostTouch(Kind::PointerDown, event.tfinger, input);
    case SDL_FINGERMOTION: return PostTouch(Kind::PointerMove, event.tfinger, input);
    case SDL_FINGERUP: return PostTouch(Kind::PointerUp, event.tfinger, input);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL can also report a touch as a mouse event with this id. Those are skipped here and for
      // motion below, or a finger would count twice.
      if (event.button.which != SDL_TOUCH_MOUSEID) PostMouseButton(event.button, windowSize, input);
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      return input.Post(
          {.kind = Kind::PointerMove, .position = ToScreen(Vec2(event.motion.x, event.motion.y) / windowSize)});
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.Post({.kind = Kind::FocusLost});
      return;
    default: return;
  }
}

}  // namespace tovake
