#include "support/desktop/screenshots.h"

#include <gtest/gtest.h>

#include "platform/desktop/desktop.h"
#include "platform/desktop/graphics/image_files.h"

namespace tovake {

void EnableScreenshots(Application& application) {
  const Application::Scope scope(application);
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

}  // namespace tovake
