/*
 * Estimates another clock's lead from samples, and steers a local time toward that lead plus a
 * margin. Sample updates the running mean and deviation; Advance uses the mean, and does nothing
 * before the first sample.
 */
#include "platform/net/sync/follower_clock.h"

#include <algorithm>
#include <cmath>

namespace tovake {
namespace {

constexpr int kAveragedSamples = 16;
constexpr double kMaxDeviation = 6;
constexpr double kMaxRateChange = 0.1;
constexpr double kRateChangePerTickOff = 0.03;
constexpr double kJumpThreshold = 15;

}  // namespace

void FollowerClock::Sample(double sampledOffset) {
  const double error = sampledOffset - offset;
  if (samples > 0) deviation += (std::min(std::abs(error), kMaxDeviation) - deviation) / samples;
  // After a stall on either side, the old samples say nothing any more.
  if (std::abs(error) > 2 * kJumpThreshold) samples = 0;
  samples = std::min(samples + 1, kAveragedSamples);
  offset += error / samples;
}

void FollowerClock::Advance(double now, double margin) {
  if (!HasSample()) return;
  const double elapsed = now - localTime;
  const double target = now + offset + margin;
  const double error = target - (time + elapsed);
  if (!isRunning || std::abs(error) > kJumpThreshold) {
    time = target;
  } else {
    // Two ticks off changes the rate by 6 percent; from about 3.3 ticks on, the limit of 10
    // percent holds.
    const double change = elapsed * std::min(std::abs(error) * kRateChangePerTickOff, kMaxRateChange);
    time += elapsed + std::clamp(error, -change, change);
  }
  isRunning = true;
  localTime = now;
}

}  // namespace tovake
