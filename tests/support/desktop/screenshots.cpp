/*
 * Draws an application offscreen and saves the picture as a PNG. EnableScreenshots opens the
 * desktop that TakeScreenshot later looks up, so it must come first. Screens wraps both for runs
 * that are steered by environment variables.
 */
#include "support/desktop/screenshots.h"

#include <gtest/gtest.h>

#include "platform/desktop/desktop.h"
#include "platform/desktop/graphics/image_files.h"
#include "platform/graphics/screen.h"
#include "platform/text/strings.h"

namespace {
// Set once and not cleared, so a single test that draws turns the leak check off for the whole
// process.
bool hasLoadedGlDriver = false;
}

// LeakSanitizer asks this at exit. The GL driver leaks, so a test that has drawn is not checked for leaks.
extern "C" int __lsan_is_turned_off() { return hasLoadedGlDriver; }

namespace tovake {

void EnableScreenshots(Application& application) {
  const Application::Scope scope(application);
  hasLoadedGlDriver = true;
  Desktop::Open(WindowMode::Offscreen);
}

Pixels TakeScreenshot(Application& application) {
  const Application::Scope scope(application);
  Desktop* desktop = application.Find<Desktop>();
  if (!desktop) throw std::logic_error("Call EnableScreenshots before taking one");
  return desktop->Screenshot();
}

void SaveScreenshot(Application& application, const std::string& path) {
  EXPECT_TRUE(SavePng(TakeScreenshot(application), path)) << path << " cannot be written";
}

bool Screens::AreWanted() { return std::getenv("TOVAKE_SCREENS") != nullptr; }

void Screens::Prepare(Application& application) {
  if (!AreWanted()) return;
  EnableScreenshots(application);
  const char* setting = std::getenv("TOVAKE_SCREEN_SIZE");
  // A setting of 800x600 gives {800, 600}. One without an x has no second part, so at(1) throws
  // instead of drawing at a wrong size.
  const std::vector<std::string> size = Split(setting ? setting : "1280x720", 'x');
  application.Get<Screen>().size = {std::stoi(size.at(0)), std::stoi(size.at(1))};
}

void Screens::Save(Application& application, const std::string& name) {
  if (AreWanted()) SaveScreenshot(application, fmt::format("{}/{}.png", std::getenv("TOVAKE_SCREENS"), name));
}

}  // namespace tovake
