#pragma once

#include <functional>

#include "platform/scene/application.h"

namespace tovake {

class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(uint64_t id) : id(id) {}

  bool IsPending() const;
  void Cancel() const;

 private:
  uint64_t id = 0;
};

// Calls back once after a delay, never inside this call, and also while the owner is inactive.
TimerHandle StartTimer(Owner owner, float seconds, std::function<void()> callback, TimeMode mode = TimeMode::Scaled);

}  // namespace tovake
