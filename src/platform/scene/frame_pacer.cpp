/*
 * Paces frames by sleeping until each is due, and keeps a running share of slow ones. All times
 * are real seconds from a steady clock; multiplying by the rate turns them into program seconds.
 */
#include "platform/scene/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace tovake {
namespace {

constexpr double kSlowFrame = 1 / 29.0;
constexpr double kFramesRemembered = 50;
constexpr double kFastestRate = 16;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

double FramePacer::RateFromEnvironment() {
  const char* text = std::getenv("TOVAKE_CLOCK_RATE");
  if (!text || !*text) return 1;
  char* end = nullptr;
  const double rate = std::strtod(text, &end);
  // Trailing text as in "2x" leaves `end` short of the terminator, and the negated range test also
  // refuses NaN.
  if (*end != '\0' || !(rate >= 1 && rate <= kFastestRate)) {
    throw std::invalid_argument("TOVAKE_CLOCK_RATE is '" + std::string(text) +
                                "'; set it to a number from 1 to 16, the times that the clock runs as fast as the real "
                                "one, or leave it unset");
  }
  return rate;
}

FramePacer::FramePacer(double rate) : rate(rate), lastFrame(Now()), due(lastFrame) {}

double FramePacer::WaitForNextFrame(int frameRate) {
  const double workDone = Now();
  // A moving average in which each frame weighs 1/50: from 0, it takes 60 slow frames in a row to
  // pass 0.7. Only work counts, not the sleep; at rate 2, 20 ms of work counts as 40 ms, which is
  // slow.
  slowShare += (((workDone - lastFrame) * rate > kSlowFrame) - slowShare) / kFramesRemembered;

  // Counted from when the last frame was due, so that oversleeping does not add up.
  due = std::max(workDone, due + (frameRate > 0 ? 1.0 / (frameRate * rate) : 0));
  // Never negative, as `due` is at least `workDone`. A late frame thus moves the schedule on
  // instead of causing a burst of short frames.
  std::this_thread::sleep_for(std::chrono::duration<double>(due - workDone));
  const double now = Now();
  return (now - std::exchange(lastFrame, now)) * rate;
}

}  // namespace tovake
