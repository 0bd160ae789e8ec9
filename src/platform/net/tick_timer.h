#pragma once

#include <tuple>

namespace tovake {

class NetworkRunner;

// A deadline in ticks, so that it means the same on every peer and in re-simulated ticks. `{}` is not running.
struct TickTimer {
  // Rounds up to whole ticks.
  static TickTimer CreateFromSeconds(const NetworkRunner& runner, float seconds);

  // From when it is set until it is cleared, expired or not.
  bool IsRunning() const { return targetTick > 0; }
  bool Expired(const NetworkRunner& runner) const;
  bool ExpiredOrNotRunning(const NetworkRunner& runner) const { return !IsRunning() || Expired(runner); }
  // In seconds; 0 when it has expired or is not running.
  float RemainingTime(const NetworkRunner& runner) const;

  auto Fields() { return std::tie(targetTick); }

  int targetTick = 0;
};

// Rounds half to even.
int SecondsToTicks(float seconds);

}  // namespace tovake
