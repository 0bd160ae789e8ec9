#pragma once

#include <memory>

#include "platform/desktop/window.h"
#include "platform/graphics/images/pixels.h"
#include "platform/scene/application.h"

namespace tovake {

class GlDevice;
class UiRenderer;

// Gives the running Application a window and all that draws into it.
class Desktop {
 public:
  // Call it before the first scene loads. Throws std::runtime_error with a message fit for a player.
  static Desktop& Open(WindowMode mode);

  explicit Desktop(WindowMode mode);
  ~Desktop();

  // Passes on what the player did, and the window's size.
  void PollEvents();
  // Draws the scene and the UI as they stand, at the size of Screen.
  void DrawFrame();
  void Present();
  Pixels Screenshot();

  GlDevice& Device() const { return device; }
  // In the last frame drawn, the UI's included.
  int DrawCalls() const { return drawCalls; }

 private:
  Window& window;
  GlDevice& device;
  UiRenderer& ui;
  int drawCalls = 0;
};

// The whole life of a program with a window: runs frames from `firstScene` (by default the first of the list) until it
// quits. Gives the exit code.
int RunDesktop(ApplicationSettings settings, const std::string& firstScene = "");
// TOVAKE_SCENE; empty when it is not set.
std::string SceneFromEnvironment();

}  // namespace tovake
