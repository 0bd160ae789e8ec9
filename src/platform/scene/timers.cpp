/*
 * Keeps delayed callbacks in one list and fires them from the Timers phase. Start stores the due
 * time on the timer's own clock, and FireDue repeatedly picks the most overdue timer until none is
 * left, then drops the spent ones. A TimerHandle holds just an id and looks its timer up on each
 * use, so it may outlive it.
 */
#include "platform/scene/timers.h"

namespace tovake {
namespace {

// Frame times are summed in floating point; without this a timer of exactly n frames could take n + 1.
constexpr double kTolerance = 1e-6;

class Timers : public Object {
 public:
  struct Timer {
    uint64_t id;
    Owner owner;
    TimeMode mode;
    double due;
    std::function<void()> callback;  // empty once fired or cancelled

    bool IsPending() const { return callback && owner.IsAlive(); }
  };

  Timers() { App().Phase(FramePhase::Timers).Subscribe(this, &Timers::FireDue); }

  TimerHandle Start(Owner owner, float seconds, std::function<void()> callback, TimeMode mode) {
    timers.push_back({++lastId, owner, mode, App().clock.Now(mode) + seconds, std::move(callback)});
    return TimerHandle(lastId);
  }

  Timer* FindPending(uint64_t id) {
    const auto found = std::find_if(timers.begin(), timers.end(), [id](const Timer& timer) { return timer.id == id; });
    return found != timers.end() && found->IsPending() ? &*found : nullptr;
  }

 private:
  void FireDue() {
    const size_t count = timers.size();  // timers started by a callback wait for the next frame
    // Searched afresh each time, because a callback may cancel other timers, or start new ones and
    // so move the whole vector.
    while (Timer* timer = MostOverdue(count)) {
      // Taken out before the call: the timer then no longer counts as pending and cannot fire
      // twice, and the running function survives a move of the vector.
      const std::function<void()> callback = std::exchange(timer->callback, nullptr);
      Guarded(timer->owner.GetObject(), callback);
    }
    std::erase_if(timers, [](const Timer& timer) { return !timer.IsPending(); });
  }

  Timer* MostOverdue(size_t count) {
    const Clock& clock = App().clock;
    Timer* best = nullptr;
    double longest = -kTolerance;
    for (size_t i = 0; i < count; ++i) {
      const double overdue = clock.Now(timers[i].mode) - timers[i].due;
      // Timers overdue by 0.3 and 0.1 seconds fire in that order; on a tie the one started first
      // wins, since only a greater value replaces it.
      if (overdue > longest && timers[i].IsPending()) {
        best = &timers[i];
        longest = overdue;
      }
    }
    return best;
  }

  std::vector<Timer> timers;
  uint64_t lastId = 0;
};

}  // namespace

bool TimerHandle::IsPending() const { return id != 0 && App().Get<Timers>().FindPending(id); }

void TimerHandle::Cancel() const {
  if (id == 0) return;
  if (Timers::Timer* timer = App().Get<Timers>().FindPending(id)) timer->callback = nullptr;
}

TimerHandle StartTimer(Owner owner, float seconds, std::function<void()> callback, TimeMode mode) {
  return App().Get<Timers>().Start(owner, seconds, std::move(callback), mode);
}

}  // namespace tovake
