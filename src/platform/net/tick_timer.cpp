#include "platform/net/tick_timer.h"

#include "platform/net/network_runner.h"

namespace tovake {

TickTimer TickTimer::CreateFromSeconds(const NetworkRunner& runner, float seconds) {
  // 0.1 s is a hair over six ticks as a float, and must not become seven.
  constexpr float kTolerance = 1e-3f;
  constexpr float kLongest = 1e6f;
  return {runner.Tick() + CeilToInt(std::clamp(seconds, 0.0f, kLongest) * kTickRate - kTolerance)};
}

bool TickTimer::Expired(const NetworkRunner& runner) const { return IsRunning() && runner.Tick() >= targetTick; }

float TickTimer::RemainingTime(const NetworkRunner& runner) const {
  return ExpiredOrNotRunning(runner) ? 0 : static_cast<float>(targetTick - runner.Tick()) / kTickRate;
}

int SecondsToTicks(float seconds) { return RoundToInt(seconds * kTickRate); }

}  // namespace tovake
