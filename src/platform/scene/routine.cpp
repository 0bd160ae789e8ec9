/*
 * Runs coroutines across frames. Start keeps a routine in its own Entry and runs it up to its
 * first wait; a wait writes into the Entry's Progress which handle to resume, in which phase and
 * from which frame. ResumeAll, subscribed to two phases, resumes the entries that are due and then
 * frees those that have ended. An awaited Routine shares its parent's Progress, so the innermost
 * one decides where to go on, and its end passes control back up.
 */
#include "platform/scene/routine.h"

namespace tovake {

std::coroutine_handle<> Routine::ResumeParent::await_suspend(Handle self) const noexcept {
  // A started routine has no parent, so control returns to Resume; its frame stays suspended,
  // which keeps done() and the error readable.
  return self.promise().parent ? self.promise().parent : std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  std::swap(handle, other.handle);
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

Routine::Handle Routine::await_suspend(Handle parent) const {
  handle.promise().parent = parent;
  handle.promise().progress = parent.promise().progress;
  return handle;
}

void Routine::await_resume() const {
  // An error in an awaited routine is rethrown inside its parent, and climbs that way until caught
  // or until Resume meets it.
  if (handle.promise().error) std::rethrow_exception(handle.promise().error);
}

void NextFrame::await_suspend(Routine::Handle routine) const {
  *routine.promise().progress = {routine, FramePhase::Routines, App().clock.frameCount + 1};
}

void EndOfFrame::await_suspend(Routine::Handle routine) const {
  *routine.promise().progress = {routine, FramePhase::EndOfFrame, App().clock.frameCount};
}

Routine WaitSeconds(float seconds, TimeMode mode) {
  const double due = App().clock.Now(mode) + seconds - 1e-6;
  do {
    co_await NextFrame();
  } while (App().clock.Now(mode) < due);
}

struct Routines::Entry {
  uint64_t id;
  Owner owner;
  Routine routine;
  Routine::Progress progress;
  bool stopped = false;  // its frames are freed later, since a routine may stop itself

  bool IsRunning() const { return !stopped && owner.IsAlive(); }
};

Routines::Routines() {
  for (const FramePhase phase : {FramePhase::Routines, FramePhase::EndOfFrame}) {
    App().Phase(phase).Subscribe(this, [this, phase] { ResumeAll(phase); });
  }
}

Routines::~Routines() = default;

RoutineHandle Routines::Start(Owner owner, Routine routine) {
  Entry& entry = *entries.emplace_back(std::make_unique<Entry>(Entry{++lastId, owner, std::move(routine)}));
  // Must come before Resume, as the first wait writes through this pointer. The Entry is on the
  // heap, so it stays put when entries grows.
  entry.routine.handle.promise().progress = &entry.progress;
  entry.progress.resumePoint = entry.routine.handle;
  Resume(entry);
  return RoutineHandle(entry.id);
}

void Routines::StopAll(Owner owner) {
  for (const auto& entry : entries) {
    if (entry->owner == owner) entry->stopped = true;
  }
}

Routines::Entry* Routines::FindRunning(uint64_t id) const {
  for (const auto& entry : entries) {
    if (entry->id == id && entry->IsRunning()) return entry.get();
  }
  return nullptr;
}

void Routines::ResumeAll(FramePhase phase) {
  const int64_t frame = App().clock.frameCount;
  // Routines started during this loop have already run their first part in Start, so the fixed
  // count leaves them for a later pass.
  for (size_t i = 0, count = entries.size(); i < count; ++i) {
    Entry& entry = *entries[i];
    if (entry.IsRunning() && entry.progress.phase == phase && entry.progress.frame <= frame) Resume(entry);
  }
  std::erase_if(entries, [](const auto& entry) { return !entry->IsRunning(); });
}

void Routines::Resume(Entry& entry) {
  entry.progress.resumePoint.resume();
  if (!entry.routine.handle.done()) return;
  entry.stopped = true;
  Guarded(entry.owner.GetObject(), [&] { entry.routine.await_resume(); });
}

bool RoutineHandle::IsRunning() const { return id != 0 && App().Get<Routines>().FindRunning(id); }

void RoutineHandle::Stop() const {
  if (id == 0) return;
  if (Routines::Entry* entry = App().Get<Routines>().FindRunning(id)) entry->stopped = true;
}

}  // namespace tovake
