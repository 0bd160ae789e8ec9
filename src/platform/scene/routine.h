#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "platform/scene/application.h"

namespace tovake {

// A function that runs over several frames. Start it with Component::StartRoutine; inside, `co_await` NextFrame(),
// EndOfFrame(), WaitSeconds(...) or another Routine. Take parameters by value: the caller's frame does not last.
class [[nodiscard]] Routine {
 public:
  // Where a started routine, or the innermost one that it awaits, is to go on.
  struct Progress {
    std::coroutine_handle<> resumePoint;
    FramePhase phase = FramePhase::Routines;
    int64_t frame = 0;
  };

  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct ResumeParent : std::suspend_always {
    std::coroutine_handle<> await_suspend(Handle self) const noexcept;
  };

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    ResumeParent final_suspend() const noexcept { return {}; }
    void return_void() const {}
    void unhandled_exception() { error = std::current_exception(); }

    Progress* progress = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;
  };

  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool await_ready() const { return false; }
  Handle await_suspend(Handle parent) const;
  void await_resume() const;

 private:
  friend class Routines;
  explicit Routine(Handle handle) : handle(handle) {}

  Handle handle;
};

struct NextFrame : std::suspend_always {
  void await_suspend(Routine::Handle routine) const;
};

// Goes on after this frame is drawn.
struct EndOfFrame : std::suspend_always {
  void await_suspend(Routine::Handle routine) const;
};

// Waits at least one frame, however short the time.
Routine WaitSeconds(float seconds, TimeMode mode = TimeMode::Scaled);

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id(id) {}

  bool IsRunning() const;
  void Stop() const;

 private:
  uint64_t id = 0;
};

// Resumes an Application's routines. Game code reaches it through Component.
class Routines : public Object {
 public:
  Routines();
  ~Routines() override;

  RoutineHandle Start(Owner owner, Routine routine);
  void StopAll(Owner owner);

 private:
  friend class RoutineHandle;
  struct Entry;

  Entry* FindRunning(uint64_t id) const;
  void ResumeAll(FramePhase phase);
  static void Resume(Entry& entry);

  std::vector<std::unique_ptr<Entry>> entries;
  uint64_t lastId = 0;
};

}  // namespace tovake
