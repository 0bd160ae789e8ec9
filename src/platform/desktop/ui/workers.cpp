/*
 * Runs queued jobs on a fixed set of threads, which sleep until a job arrives or the destructor
 * stops them.
 */
#include "platform/desktop/ui/workers.h"

namespace tovake {

Workers::Workers(int count) {
  for (int i = 0; i < count; ++i) threads.emplace_back([this] { Work(); });
}

Workers::~Workers() {
  {
    const std::lock_guard lock(mutex);
    isStopping = true;
  }
  wake.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void Workers::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return isStopping || !jobs.empty(); });
      // Tests the queue and not isStopping, so that jobs still waiting at shutdown are run first.
      if (jobs.empty()) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    job();
  }
}

}  // namespace tovake
