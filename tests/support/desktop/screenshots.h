#pragma once

#include <string>

#include "platform/graphics/images/pixels.h"
#include "platform/scene/application.h"

namespace tovake {

// Colours that a test finds exactly in a screenshot.
inline constexpr Color32 kRed{255, 0, 0, 255};
inline constexpr Color32 kBlue{0, 0, 255, 255};

// Lets an Application draw, with no window. Call it before its first scene loads. Frames are drawn only when asked for.
void EnableScreenshots(Application& application);

// The scene and the UI as they stand, at the size of the Application's Screen.
Pixels TakeScreenshot(Application& application);
// Fails the test when the file cannot be written.
void SaveScreenshot(Application& application, const std::string& path);

// For the tests that scripts/screens runs. It names a folder and a size; without it the last two do nothing.
namespace Screens {

bool AreWanted();
void Prepare(Application& application);
void Save(Application& application, const std::string& name);

}  // namespace Screens
}  // namespace tovake
