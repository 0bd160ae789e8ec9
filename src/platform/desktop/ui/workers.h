#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tovake {

// A few threads for work that needs neither the running Application nor the GL context. Jobs start in the order given.
class Workers {
 public:
  explicit Workers(int count);
  // Lets the jobs already given finish.
  ~Workers();

  template <class Job>
  auto Run(Job job) -> std::future<decltype(job())> {
    auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
    std::future<decltype(job())> result = task->get_future();
    {
      const std::lock_guard lock(mutex);
      jobs.emplace_back([task] { (*task)(); });
    }
    wake.notify_one();
    return result;
  }

 private:
  void Work();

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool isStopping = false;
  std::vector<std::thread> threads;
};

}  // namespace tovake
