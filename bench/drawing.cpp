// Times the drawing of a six-hero fight in each arena at 1280 x 720, with no window.
#include <fmt/core.h>

#include <algorithm>
#include <chrono>

#include "platform/data/asset.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/graphics/gl_device.h"
#include "platform/graphics/camera.h"

using namespace tovake;

namespace {

constexpr const char* kHeroes[] = {"DragonGirl", "GunBoy", "Mercy", "Supard", "Alan", "Lycan"};
constexpr const char* kEffects[] = {"hit", "burst", "muzzle", "heal", "hit", "dust", "burst", "death"};
constexpr int kFrames = 120;

void Place(const std::string& path, Vec3 position) { Instantiate(*LoadAsset<GameObject>(path), position, {}); }
Vec3 SeatOf(int index) { return AngleAxis(60.0f * index, kUp) * kForward * 4.0f; }

void Measure(const char* arena, int samples) {
  Application application;
  const Application::Scope scope(application);
  Desktop& desktop = Desktop::Open(WindowMode::Offscreen);
  desktop.Device().samples = samples;
  Place(fmt::format("templates/arenas/{}", arena), {});
  Place("templates/match_camera", kForward * 13.0f);
  for (int i = 0; i < 6; ++i) Place(fmt::format("templates/models/{}", kHeroes[i]), SeatOf(i));

  std::vector<double> milliseconds;
  DrawStatistics most;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame % 3 == 0) Place(fmt::format("templates/effects/{}", kEffects[frame / 3 % 8]), SeatOf(frame / 3));
    const auto start = std::chrono::steady_clock::now();
    application.RunFrame(1 / 30.0);
    desktop.DrawFrame();
    desktop.Present();
    glFinish();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (desktop.Device().Statistics().drawCalls > most.drawCalls) most = desktop.Device().Statistics();
  }
  std::ranges::sort(milliseconds);
  fmt::print("{:7} {}x: {:5.1f} ms a frame (target 33.3), {} draw calls (target 200), {} triangles\n", arena, samples,
             milliseconds[kFrames / 2], most.drawCalls, most.triangles);
}

}  // namespace

int main() {
  for (const char* arena : {"meadow", "cavern", "harbor"}) {
    for (const int samples : {4, 1}) Measure(arena, samples);
  }
}
