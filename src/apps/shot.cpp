// A development tool: draws a scene, a template or a sprite to a PNG file, with no window.
#include <cstdio>

#include "platform/desktop/desktop.h"
#include "platform/desktop/graphics/gl_device.h"
#include "platform/desktop/graphics/image_files.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/images/sprite.h"
#include "platform/graphics/screen.h"
#include "platform/scene/scenes.h"
#include "platform/text/strings.h"

using namespace tovake;

namespace {

constexpr char kUsage[] = "usage: tovake-shot ASSET OUT.png [FRAMES [WIDTH HEIGHT]]";

// For a template that brings none: looks at the front of something the size of a hero.
void AddCamera() {
  GameObject& object = GameObject::Create("Camera");
  object.tag = "MainCamera";
  object.GetTransform().SetPosition({2, 3.2f, 5.5f});
  object.GetTransform().LookAt(kUp);
  object.AddComponent<Camera>().backgroundColor = {0.42f, 0.5f, 0.68f};
}

// Puts the asset into the world. A path such as scenes/match loads the scene named match; any
// other path must be a template. False means that nothing was loaded, though a camera may still
// have been added.
bool Show(std::string_view path) {
  constexpr std::string_view kScenes = "scenes/";
  if (path.starts_with(kScenes)) return App().Get<Scenes>().LoadNow(path.substr(kScenes.size()));
  const GameObject* original = LoadAsset<GameObject>(path);
  if (original) Instantiate(*original);
  // Checked after the template is instantiated, since it may bring a camera of its own.
  if (Camera::All().empty()) AddCamera();
  return original != nullptr;
}

// A sprite's own pixels are returned directly, without running a frame or taking a screenshot.
std::optional<Pixels> Shoot(std::string_view path, int frames) {
  Desktop& desktop = Desktop::Open(WindowMode::Offscreen);
  if (!path.starts_with("scenes/")) {
    if (const Sprite* sprite = LoadAsset<Sprite>(path)) return sprite->GetPixels();
  }
  if (App().log.errorCount > 0 || !Show(path)) return std::nullopt;
  // Each frame advances time by a sixtieth of a second, so the default of 60 frames shows the
  // asset after one second.
  for (int i = 0; i < frames; ++i) App().RunFrame(1 / 60.0);
  Pixels pixels = desktop.Screenshot();
  LogInfo("{} draw calls, {} triangles", desktop.DrawCalls(), desktop.Device().Statistics().triangles);
  return pixels;
}

}  // namespace

int main(int count, char** arguments) {
  // A missing argument takes the fallback, but one that is not a number becomes 0. So a width of
  // abc fails the size check below, while a frame count of abc takes the picture before any frame
  // has run.
  const auto number = [&](int index, int fallback) {
    return index < count ? ParseInt(arguments[index]).value_or(0) : fallback;
  };
  const Vec2Int size(number(4, 1280), number(5, 720));
  if (count < 3 || size.x < 1 || size.y < 1) {
    std::puts(kUsage);
    return 2;
  }

  Application application;
  const Application::Scope scope(application);
  application.Get<Screen>().size = size;
  const std::optional<Pixels> pixels = Shoot(arguments[1], number(3, 60));
  if (!pixels) {
    LogError("There is no sound scene, template or sprite at assets/{}", arguments[1]);
  } else if (!SavePng(*pixels, arguments[2])) {
    LogError("{} cannot be written", arguments[2]);
  }
  // Becomes exit code 0 or 1. Any error counted in the log makes it 1, even if the picture was
  // written.
  return application.log.errorCount > 0;
}
