#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"
#include "platform/scene/game_object.h"

namespace tovake {

// Uses an Application's UI as a player would, through input events at each control's place on the screen. A control
// that is missing, covered, off the screen or disabled fails the test. It needs no graphics device.
//
// A control is named by the end of its path, in which levels may be left out: "Play", or "Profile/Close". The last
// level may also be a text on the control, in quotes: "Friends/'Ada'". Of several active matches the first that can be
// pressed is taken.
class UiDriver {
 public:
  // `step` runs one frame; give it when other Applications have to run alongside.
  explicit UiDriver(Application& app, std::function<void()> step = nullptr);

  // Each waits up to `patience` for the control to come within reach and to rest, and gives false if it failed.
  bool Press(std::string_view control);
  // Leaves the finger down, for Move and Release.
  bool Hold(std::string_view control, int finger = 0);
  bool Drag(std::string_view control, Vec2 pixels, int frames = 6);
  // Presses an input field and replaces its text.
  bool Type(std::string_view field, const std::string& text);
  // Turns the wheel over the enclosing scroll view until the control is within reach.
  bool ScrollTo(std::string_view control);

  // Presses the control at once if it is within reach. If it is not, gives false without failing the test.
  bool TapIfPossible(std::string_view control);
  void Move(Vec2 pixels, int finger = 0);
  void Release(int finger = 0);
  void SetKey(KeyCode key, bool isDown);
  void TapKey(KeyCode key);
  // Posts any event, and runs a frame.
  void Send(InputEvent event);

  // As things stand now, with the reason if not.
  testing::AssertionResult CanPress(std::string_view control);
  // The first active match.
  GameObject* Find(std::string_view name);
  // The text of the first label at or below an object; empty when there is none.
  std::string TextOf(std::string_view name);
  // The texts that are on the screen and not transparent, back to front.
  std::vector<std::string> VisibleTexts();
  // Waits up to `patience` for a visible text that contains `part`.
  testing::AssertionResult Sees(std::string_view part);

  int patience = 300;  // frames

 private:
  // Where to press, or else why not.
  struct Reach {
    std::optional<Vec2> point;
    std::string obstacle;
  };
  Reach FindReach(std::string_view control);

  Application& app;
  std::function<void()> step;
  std::array<Vec2, 4> fingers;
};

}  // namespace tovake
