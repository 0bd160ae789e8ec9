#include "platform/scene/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace tovake {
namespace {

constexpr double kSlowFrame = 1 / 29.0;
constexpr double kFramesRemembered = 50;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

FramePacer::FramePacer() : lastFrame(Now()), due(lastFrame) {}

double FramePacer::WaitForNextFrame(int frameRate) {
  const double workDone = Now();
  slowShare += ((workDone - lastFrame > kSlowFrame) - slowShare) / kFramesRemembered;

  // Counted from when the last frame was due, so that oversleeping does not add up.
  due = std::max(workDone, due + (frameRate > 0 ? 1.0 / frameRate : 0));
  std::this_thread::sleep_for(std::chrono::duration<double>(due - workDone));
  const double now = Now();
  return now - std::exchange(lastFrame, now);
}

}  // namespace tovake
