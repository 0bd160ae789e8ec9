// Measures the player's game at 1280 x 720 with no window: how long it takes to get going, and its frames in a fight.
#include <fmt/core.h>

#include <algorithm>
#include <ctime>
#include <string_view>

#include "match/modes/mode_controllers.h"
#include "match/tutorial.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/graphics/gl_device.h"
#include "platform/desktop/ui/ui_renderer.h"
#include "platform/device/preferences.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/scenes.h"
#include "support/game/test_match.h"
#include "support/world/test_world.h"

using namespace tovake;

namespace {

double Seconds(clockid_t clock, const auto& work) {
  timespec start, end;
  clock_gettime(clock, &start);
  work();
  clock_gettime(clock, &end);
  return static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
}

double Percentile(std::vector<double> values, size_t percent) {
  std::ranges::sort(values);
  return values.at((values.size() - 1) * percent / 100);
}

void Show(Application& app) {
  const Application::Scope scope(app);
  Desktop& desktop = *app.Find<Desktop>();
  desktop.DrawFrame();
  desktop.Present();
  glFinish();
}

// The game's own share of drawing: listing the scene and laying the UI's quads.
void PrepareDrawing() {
  struct : GraphicsDevice {
    void Draw(const DrawList&) override {}
    Pixels Rasterize(const Texture&, Vec2Int) override { return {}; }
    std::optional<Pixels> DecodeImage(std::span<const uint8_t>) override { return {}; }
  } nowhere;
  App().Get<Graphics>().Render(nowhere);
  App().Find<UiRenderer>()->Paint();
}

// The service and the match server run in this process too, so both figures are on the safe side.
void MeasureLoading() {
  TestWorld world;
  world.keepsServerStandingBy = false;
  world.onLaunch = [](Application& app) {
    Desktop::Open(WindowMode::Offscreen);
    app.Get<Preferences>().SetInt(TutorialManager::kFinishedKey, 1);
    app.Get<Preferences>().SetInt("ShowedFirstPlayNotice", 1);
  };
  TestPlayer& player = world.AddRegular("Ada");
  // As in the real loop, a slow frame moves the game's clock on by as much.
  const auto showFrame = [&] {
    const double seconds = Seconds(CLOCK_MONOTONIC, [&] { world.RunFrame(), Show(*player.app); });
    if (seconds > kTestFrameSeconds) world.RunFor(std::min(seconds, 0.1) - kTestFrameSeconds);
    return std::max(seconds, kTestFrameSeconds);
  };

  player.ui.reset();
  player.app.reset();
  double launch = Seconds(CLOCK_MONOTONIC, [&] { player.Launch(); });
  while (player.app->Get<Scenes>().ActiveName() != "menu") launch += showFrame();
  fmt::print("launch to menu | {:.2f} s | at most 1.5 s\n", launch);

  world.keepsServerStandingBy = true;
  if (!player.ui->Press("Play")) throw std::runtime_error("Play cannot be pressed");
  const auto hasArena = [&] { return player.In(FindObjectOfType<GameModeController>) != nullptr; };
  if (!world.RunUntil([&] { return player.app->Get<Scenes>().IsLoading(); })) throw std::runtime_error("No match");
  const double loading = Seconds(CLOCK_MONOTONIC, [&] {
    while (!hasArena()) world.RunFrame();
    Show(*player.app);
  });
  fmt::print("loading the match scene, up to the arena's first frame | {:.2f} s | at most 0.5 s\n", loading);
}

void MeasureFights() {
  std::vector<double> ownCpu, drawCalls, frameTimes[2];
  for (const auto mode : {GameModeType::Deathmatch_3v3, GameModeType::GemGrab_3v3, GameModeType::ZoneCapture_3v3}) {
    TestMatch match({.mode = mode, .autoplay = true});
    RigPeer& client = match.AddClient();
    Desktop& desktop = *client.In([] { return &Desktop::Open(WindowMode::Offscreen); });
    match.StartRound();
    match.RunFor(2);
    for (int frame = 0; frame < 600; ++frame) {
      const bool smooth = frame / 60 % 2 == 0;
      desktop.Device().samples = smooth ? 4 : 1;
      const double cpuBefore = client.cpuSeconds;
      match.RunFrame();
      const double update = client.cpuSeconds - cpuBefore;
      frameTimes[smooth].push_back(update + Seconds(CLOCK_MONOTONIC, [&] { Show(*client.app); }));
      ownCpu.push_back(update + Seconds(CLOCK_THREAD_CPUTIME_ID, [&] { client.In(PrepareDrawing); }));
      drawCalls.push_back(desktop.DrawCalls());
    }
  }
  fmt::print(
      "a client's frame in a fight, CPU outside the GL driver | {:.2f} ms (99th percentile {:.2f}) | at most 2 ms\n",
      Percentile(ownCpu, 50) * 1000, Percentile(ownCpu, 99) * 1000);
  fmt::print("draw calls in a fight | at most {} | at most 200\n", Percentile(drawCalls, 100));
  fmt::print("frames/s in a fight | {:.0f} ({:.0f} without smooth edges, which a slow machine drops) | at least 30\n",
             1 / Percentile(frameTimes[1], 50), 1 / Percentile(frameTimes[0], 50));
}

}  // namespace

// With no argument, both; `loading` or `fights` runs one of them.
int main(int argc, char** argv) {
  const std::string_view only = argc > 1 ? argv[1] : "";
  if (only != "" && only != "loading" && only != "fights") {
    fmt::print(stderr, "Usage: {} [loading|fights]\n", argv[0]);
    return 2;
  }
  if (only != "fights") MeasureLoading();
  if (only != "loading") MeasureFights();
}
