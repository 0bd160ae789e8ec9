// Times a client's frames, drawing included, through a six-hero fight in each arena: 1280 x 720, with no window.
#include <fmt/core.h>

#include <algorithm>
#include <chrono>

#include "platform/desktop/desktop.h"
#include "platform/desktop/graphics/gl_device.h"
#include "rig/match_rig.h"

using namespace tovake;

namespace {

constexpr int kFrames = 240;

std::shared_ptr<Application> MakeApp(ApplicationSettings settings, const std::string&) {
  auto application = std::make_shared<Application>(std::move(settings));
  application->log.sink = [](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) Log::WriteToStandardError(level, line);
  };
  return application;
}

double MillisecondsToDraw(Desktop& desktop) {
  const auto start = std::chrono::steady_clock::now();
  desktop.DrawFrame();
  desktop.Present();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool Measure(GameModeType mode, int samples) {
  MatchRig rig({.mode = mode, .autoplay = true}, MakeApp);
  RigPeer& client = rig.AddClient();
  Desktop& desktop = *client.In([] { return &Desktop::Open(WindowMode::Offscreen); });
  desktop.Device().samples = samples;
  rig.Matchmake();
  if (!rig.RunUntil([&] { return rig.IsRoundRunning(); })) return false;
  rig.RunFor(3);

  std::vector<double> milliseconds;
  int mostDrawCalls = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    const double cpuBefore = client.cpuSeconds;
    rig.RunFor(1 / 30.0);
    milliseconds.push_back((client.cpuSeconds - cpuBefore) * 1000 +
                           client.In([&] { return MillisecondsToDraw(desktop); }));
    mostDrawCalls = std::max(mostDrawCalls, desktop.DrawCalls());
  }
  std::ranges::sort(milliseconds);
  fmt::print("{}, {} samples a pixel: {:.1f} ms a frame (target 33.3), at most {} draw calls (target 200)\n",
             EnumName(mode), samples, milliseconds[kFrames / 2], mostDrawCalls);
  return true;
}

}  // namespace

int main() {
  for (const auto mode : {GameModeType::Deathmatch_3v3, GameModeType::GemGrab_3v3, GameModeType::ZoneCapture_3v3}) {
    for (const int samples : {4, 1}) {
      if (!Measure(mode, samples)) return 1;
    }
  }
}
