/*
 * Changes values over time. A Tween is a light handle to a TweenState, which the one TweenRunner
 * lists and advances in the frame phase of its update. Each step moves the elapsed time, and Seek
 * turns that into eased progress for `apply`. A sequence is a tween whose children have left the
 * runner's list and are sought by their parent instead. Ended tweens are only marked, and leave
 * the list at the end of a frame.
 */
#include "platform/animation/tween.h"

#include <limits>
#include <optional>

#include "platform/data/describe.h"
#include "platform/scene/hook_list.h"

namespace tovake {

struct TweenState;

// A tween in the runner's list, with the bit of its update while it plays, so that a pass reads only the tweens that
// play in it.
struct ListedTween {
  explicit operator bool() const { return tween != nullptr; }

  std::shared_ptr<TweenState> tween;
  uint8_t due = 0;
};

// The runner's list, and what it holds, so that an update in which nothing plays, or a frame in which nothing ended,
// costs nothing. The counts may run over, never under: a killed or orphaned tween counts until it is swept out.
struct TweenCounts {
  static uint8_t Bit(TweenUpdate update) { return static_cast<uint8_t>(1u << static_cast<unsigned>(update)); }

  HookList<ListedTween> list;  // with gaps where one went into a sequence, until the walk is over
  std::array<int, static_cast<size_t>(TweenUpdate::Manual) + 1> playing{};  // by update
  bool mayHaveEnded = false;
};

struct TweenState {
  // The end on the time line, with the delay counted once: a delay of 0.5 and 3 loops of 2 seconds
  // end at 6.5.
  float Length() const {
    return loops < 0 ? std::numeric_limits<float>::infinity() : delay + duration * static_cast<float>(loops);
  }
  bool IsAlive() const { return !killed && owner.IsAlive(); }

  // Shows the moment `time` after the start, the delay included.
  void Seek(float time) {
    // Until the delay is over `begin` does not run, so a start value that it reads is the one at
    // that later moment. Once begun, a tween sought back into its delay shows progress 0.
    if (time < delay && !begun) return;
    if (!std::exchange(begun, true) && begin) begin();
    const float linear = ProgressAt(time);
    if (linear == shown) return;
    const bool rewinding = linear < std::exchange(shown, linear);
    const float eased = curve ? curve->Evaluate(linear) : ApplyEase(ease, linear);
    if (apply) apply(eased);

    // Of several children that change one value, the one nearest to the moment shown must come last.
    for (size_t i = 0; i < children.size(); ++i) {
      TweenState& child = *children[rewinding ? children.size() - 1 - i : i];
      if (child.IsAlive()) child.SeekAsChild(eased * duration);
    }
  }

  void SeekAsChild(float time) {
    // Infinity marks a child as over, so its completion is not called again while the sequence
    // goes on. A child of length 2 completes at 2, stays over at 2.5, and can complete again once
    // the sequence has gone back to 1.
    const bool wasOver = elapsed > Length();
    const bool over = time >= Length();
    elapsed = over ? std::numeric_limits<float>::infinity() : time;
    Seek(time);
    if (over && !wasOver && onComplete) onComplete();
  }

  float ProgressAt(float time) const {
    if (time < delay) return 0;
    // The end needs its own case, as a whole number of passes leaves a fraction of 0; a Yoyo with
    // even loops ends where it began. The test of the duration also avoids a division by zero.
    if (time >= Length() || duration <= 0) return loopType == LoopType::Yoyo && loops % 2 == 0 ? 0 : 1;
    // A delay of 1, a duration of 2 and two Yoyo loops at time 3.5 give 1.25 passes, a fraction of
    // 0.25 and, on the way back, a progress of 0.75.
    const float passes = (time - delay) / duration;
    const float fraction = passes - std::floor(passes);
    return loopType == LoopType::Yoyo && FloorToInt(passes) % 2 == 1 ? 1 - fraction : fraction;
  }

  void Advance(float seconds) {
    // The clamp yields the exact bound, so the test for the end below can compare with ==. The
    // step back of an endless tween is two passes long, which keeps a Yoyo's direction.
    elapsed = std::clamp(elapsed + (backwards ? -seconds : seconds), 0.0f, Length());
    // An endless tween stays near its start, where a float is precise.
    if (loops < 0 && elapsed > delay + 4 * duration) elapsed -= 2 * duration;
    Seek(elapsed);
    if (elapsed != (backwards ? 0 : Length()) || killed) return;
    // Stops before calling out, so that the callback can start a kept tween again without having
    // that undone. Reaching 0 backwards calls nothing.
    SetPlaying(false);
    if (!keepAlive) MarkKilled();
    if (!backwards && onComplete) onComplete();
  }

  void Kill(bool complete) {
    // Shows the end without calling this tween's own onComplete, though children that thereby
    // reach their end call theirs. An endless tween has no end to show.
    if (complete && loops >= 0) Seek(Length());
    MarkKilled();
  }

  void SetPlaying(bool set) {
    // The count has to go down under the old value and up under the new one, or the totals would
    // drift.
    Uncount();
    playing = set;
    Count();
  }

  void SetUpdate(TweenUpdate set) {
    Uncount();
    update = set;
    Count();
  }

  void MarkKilled() {
    killed = true;
    if (counts) counts->mayHaveEnded = true;
  }

  // Into the runner's list at `at`, or out of it.
  void CountIn(TweenCounts* list, size_t at = 0) {
    Uncount();
    counts = list;
    place = at;
    Count();
  }

  void Count() {
    if (!counts) return;
    if (playing) ++counts->playing[static_cast<size_t>(update)];
    counts->list[place].due = playing ? TweenCounts::Bit(update) : 0;
  }

  void Uncount() {
    if (!counts) return;
    if (playing) --counts->playing[static_cast<size_t>(update)];
    counts->list[place].due = 0;
  }

  void KillOwnedBy(Owner target, bool complete) {
    if (!IsAlive()) return;
    if (owner == target) return Kill(complete);
    // A sequence of another owner keeps running; only its child dies.
    for (const auto& child : children) child->KillOwnedBy(target, complete);
  }

  // Tween's constructor fills the first four fields by position, so their order matters.
  Owner owner;
  float duration = 0;
  std::function<void(float)> apply;
  std::function<void()> begin;
  std::function<void()> onComplete;
  std::vector<std::shared_ptr<TweenState>> children;  // a child's place on the time line is part of its delay

  Ease ease = Ease::OutQuad;
  std::optional<Curve> curve;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  TimeMode timeMode = TimeMode::Scaled;
  TweenUpdate update = TweenUpdate::Normal;
  bool keepAlive = false;

  float elapsed = 0;
  // The linear progress last shown. -1 lies outside 0 to 1, so the next Seek cannot take its
  // progress for unchanged.
  float shown = -1;
  bool begun = false;
  bool playing = true;
  bool backwards = false;
  bool killed = false;
  TweenCounts* counts = nullptr;  // while in the runner's list
  size_t place = 0;               // in that list
};

namespace {

class TweenRunner : public Object {
 public:
  TweenRunner() {
    App().Phase(FramePhase::Tweens).Subscribe(this, [this] { AdvanceByFrame(TweenUpdate::Normal); });
    App().Phase(FramePhase::LateUpdate).Subscribe(this, [this] { AdvanceByFrame(TweenUpdate::Late); });
    // The fixed step is given for both time modes, so SetUnscaled makes no difference here. Manual
    // has no phase and waits for AdvanceManualTweens.
    App().Phase(FramePhase::FixedUpdate).Subscribe(this, [this] {
      Advance(TweenUpdate::Fixed, App().clock.fixedDeltaTime, App().clock.fixedDeltaTime);
    });
    App().Phase(FramePhase::EndOfFrame).Subscribe(this, [this] { SweepEnded(); });
  }

  void Add(std::shared_ptr<TweenState> tween) {
    const size_t place = counts.list.Add({tween, 0});
    tween->CountIn(&counts, place);
  }

  void Remove(const std::shared_ptr<TweenState>& tween) {
    if (tween->counts != &counts) return;
    // Read first, because CountIn resets the tween's place to 0.
    const size_t place = tween->place;
    tween->CountIn(nullptr);
    counts.list.Remove(place);
  }

  void Advance(TweenUpdate update, float scaled, float unscaled) {
    if (counts.playing[static_cast<size_t>(update)] == 0) return;
    const auto isDue = [update](const TweenState& tween) { return tween.update == update && tween.playing; };
    ForEach(TweenCounts::Bit(update), isDue, [&](TweenState& tween) {
      if (isDue(tween)) tween.Advance(tween.timeMode == TimeMode::Scaled ? scaled : unscaled);
    });
  }

  // Leaves out the tweens that are made meanwhile. With a `dueIn` bit, only the tweens that play in that update are
  // read; the cheap `filter` then spares the others the guarded call.
  template <class Filter, class Function>
  void ForEach(uint8_t dueIn, Filter filter, Function function) {
    counts.list.Walk(
        [&](const ListedTween& listed, size_t) {
          if ((dueIn != 0 && (listed.due & dueIn) == 0) || !filter(*listed.tween)) return;
          const std::shared_ptr<TweenState> tween = listed.tween;  // the list may grow under the call
          if (tween->IsAlive()) Guarded(tween->owner.GetObject(), [&] { function(*tween); });
        },
        TakeNewPlace);
  }

 private:
  // Closing gaps moves entries, and Count writes through `place`, so a stale one would mark
  // another tween's entry.
  static void TakeNewPlace(const ListedTween& listed, size_t place) { listed.tween->place = place; }

  void AdvanceByFrame(TweenUpdate update) { Advance(update, App().clock.deltaTime, App().clock.unscaledDeltaTime); }

  // Drops what has ended. A tween also ends when its owner goes, which nothing here hears of; such tweens are only
  // skipped until the list has doubled, so that the sweep stays rare while the list stays bounded.
  void SweepEnded() {
    HookList<ListedTween>& list = counts.list;
    if (!counts.mayHaveEnded && list.Size() < sweepAtSize) return;
    for (size_t place = 0; place < list.Size(); ++place) {
      if (!list[place] || list[place].tween->IsAlive()) continue;
      list[place].tween->CountIn(nullptr);
      list.Remove(place);
    }
    list.CloseGaps(TakeNewPlace);
    counts.mayHaveEnded = false;
    // With 100 survivors the list is next swept at 200 entries even if nothing was marked; with
    // 10, at the smallest size of 64.
    sweepAtSize = std::max(2 * list.Size(), kSmallestSweep);
  }

  static constexpr size_t kSmallestSweep = 64;

  TweenCounts counts;
  size_t sweepAtSize = kSmallestSweep;
};

// Takes the handle by value, so the coroutine keeps its own copy. A pause or a kill ends the wait
// just as completion does.
Routine WaitWhilePlaying(Tween tween) {
  while (tween.IsPlaying()) co_await NextFrame();
}

Tween TweenTransform(Transform& target, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3), Vec3 to,
                     float seconds) {
  return TweenProperty(
      target, [&target, get] { return (target.*get)(); }, [&target, set](Vec3 next) { (target.*set)(next); }, to,
      seconds);
}

}  // namespace

Tween::Tween(Owner owner, float seconds, std::function<void(float)> apply, std::function<void()> begin) {
  auto tween =
      std::make_shared<TweenState>(TweenState{owner, std::max(seconds, 0.0f), std::move(apply), std::move(begin)});
  state = tween;
  App().Get<TweenRunner>().Add(std::move(tween));
}

// A killed or orphaned tween reads as none, so calls on a spent handle do nothing.
std::shared_ptr<TweenState> Tween::Lock() const {
  std::shared_ptr<TweenState> tween = state.lock();
  return tween && tween->IsAlive() ? tween : nullptr;
}

Tween Tween::SetEase(Ease ease) const {
  if (const auto tween = Lock()) tween->ease = ease;
  return *this;
}

Tween Tween::SetEase(const Curve& curve) const {
  if (const auto tween = Lock()) tween->curve = curve;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  // Replaces the whole delay, so for a child it must be set before Insert adds the place on the
  // time line.
  if (const auto tween = Lock()) tween->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
  if (const auto tween = Lock()) {
    tween->loops = count == 0 ? 1 : count;
    tween->loopType = type;
  }
  return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
  if (const auto tween = Lock()) tween->timeMode = unscaled ? TimeMode::Unscaled : TimeMode::Scaled;
  return *this;
}

Tween Tween::SetUpdate(TweenUpdate update) const {
  if (const auto tween = Lock()) tween->SetUpdate(update);
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (const auto tween = Lock()) tween->onComplete = std::move(callback);
  return *this;
}

Tween Tween::KeepAlive() const {
  if (const auto tween = Lock()) tween->keepAlive = true;
  return *this;
}

bool Tween::IsActive() const { return Lock() != nullptr; }

bool Tween::IsPlaying() const {
  const auto tween = Lock();
  return tween && tween->playing;
}

void Tween::PlayForward() const {
  if (const auto tween = Lock()) {
    tween->backwards = false;
    // The test for 0 lets a tween of no length play, so that it still shows its end and completes.
    tween->SetPlaying(tween->elapsed < tween->Length() || tween->elapsed == 0);
  }
}

void Tween::PlayBackwards() const {
  if (const auto tween = Lock()) {
    tween->backwards = true;
    tween->SetPlaying(tween->elapsed > 0);
  }
}

void Tween::Pause() const {
  if (const auto tween = Lock()) tween->SetPlaying(false);
}

void Tween::Rewind() const {
  if (const auto tween = Lock()) {
    tween->SetPlaying(false);
    tween->elapsed = 0;
    // A delayed tween whose `begin` has not run stays untouched here and reads its start later.
    // Without a `begin`, the start is shown at once, even within the delay.
    tween->begun = tween->begun || !tween->begin;
    tween->shown = -1;
    tween->Seek(0);
  }
}

void Tween::Kill(bool complete) const {
  if (const auto tween = Lock()) tween->Kill(complete);
}

Routine Tween::WaitForCompletion() const { return WaitWhilePlaying(*this); }

// Linear, as the default OutQuad would warp the children's time.
Sequence::Sequence(Owner owner) : Tween(owner, 0, {}) { SetEase(Ease::Linear); }

Sequence Sequence::Insert(float at, const Tween& tween) const {
  const auto sequence = Lock();
  const auto child = tween.Lock();
  if (!sequence || !child) return *this;
  // The sequence moves the child from now on, so the runner must not. The child's own update and
  // time mode no longer count.
  App().Get<TweenRunner>().Remove(child);
  // Inserted at 1.5, a child with a delay of 0.5 and a duration of 1 starts at 2 and ends at 3,
  // and a shorter sequence grows to 3.
  child->delay += at;
  child->loops = std::max(child->loops, 1);  // a time line has an end
  sequence->duration = std::max(sequence->duration, child->Length());
  sequence->children.push_back(child);
  return *this;
}

Sequence Sequence::Append(const Tween& tween) const {
  const auto sequence = Lock();
  return sequence ? Insert(sequence->duration, tween) : *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (const auto sequence = Lock()) sequence->duration += std::max(seconds, 0.0f);
  return *this;
}

Tween DelayedCall(Owner owner, float seconds, std::function<void()> callback, TimeMode mode) {
  // Even with 0 seconds the callback waits for the runner's next pass, and it is dropped if the
  // owner goes first.
  return Tween(owner, seconds, {}).SetUnscaled(mode == TimeMode::Unscaled).OnComplete(std::move(callback));
}

void KillTweens(Owner owner, bool complete) {
  if (auto* runner = App().Find<TweenRunner>()) {
    const auto mayBeOwned = [owner](const TweenState& tween) {
      // A sequence is let through whoever owns it, as a child may belong to the target. The 0
      // below takes in paused tweens too.
      return tween.owner == owner || !tween.children.empty();
    };
    runner->ForEach(0, mayBeOwned, [&](TweenState& tween) { tween.KillOwnedBy(owner, complete); });
  }
}

void AdvanceManualTweens(float seconds) { App().Get<TweenRunner>().Advance(TweenUpdate::Manual, seconds, seconds); }

Tween TweenMove(Transform& target, Vec3 worldPosition, float seconds) {
  return TweenTransform(target, &Transform::Position, &Transform::SetPosition, worldPosition, seconds);
}

Tween TweenLocalMove(Transform& target, Vec3 localPosition, float seconds) {
  return TweenTransform(target, &Transform::LocalPosition, &Transform::SetLocalPosition, localPosition, seconds);
}

Tween TweenLocalMoveY(Transform& target, float localY, float seconds) {
  // Reads x and z anew at each step, so something else may change them meanwhile.
  const auto set = [&target](float y) {
    target.SetLocalPosition({target.LocalPosition().x, y, target.LocalPosition().z});
  };
  return TweenProperty(target, [&target] { return target.LocalPosition().y; }, set, localY, seconds);
}

Tween TweenScale(Transform& target, Vec3 scale, float seconds) {
  return TweenTransform(target, &Transform::LocalScale, &Transform::SetLocalScale, scale, seconds);
}

Tween TweenLocalRotate(Transform& target, Vec3 degrees, float seconds) {
  const auto nearestStart = [&target, degrees] {
    const Vec3 now = EulerAngles(target.LocalRotation());
    // From 10 degrees to 350 the difference is -20, so the start becomes 370 and the turn takes
    // the short way down to 350.
    return degrees - Vec3(DeltaAngle(now.x, degrees.x), DeltaAngle(now.y, degrees.y), DeltaAngle(now.z, degrees.z));
  };
  return TweenProperty(
      target, nearestStart, [&target](Vec3 next) { target.SetLocalRotation(Euler(next)); }, degrees, seconds);
}

void TweenAnimation::Describe(Type<TweenAnimation>& type) {
  type.Extends<Component>().FIELD(property).FIELD(value).FIELD(isFrom).FIELD(duration).FIELD(delay).FIELD(ease);
  type.FIELD(loops).FIELD(loopType).FIELD(isIndependentUpdate).FIELD(playOnEnable);
  type.METHOD(PlayForward).METHOD(PlayBackwards).METHOD(Pause).METHOD(Rewind).METHOD(Restart);
}
REGISTER_TYPE(TweenAnimation);

void TweenAnimation::Restart() {
  Rewind();
  PlayForward();
}

void TweenAnimation::OnEnable() {
  if (playOnEnable) Restart();
}

const Tween& TweenAnimation::GetTween() {
  // The start is read when the tween is made, and KeepAlive holds on to it, so a replay runs
  // between the same two values instead of starting where the last one stopped. After a kill the
  // next call reads the placement afresh.
  if (tween.IsActive()) return tween;
  Transform& target = GetTransform();
  Vec3 from = property == Property::LocalMove ? target.LocalPosition()
              : property == Property::Scale   ? target.LocalScale()
                                              : EulerAngles(target.LocalRotation());
  Vec3 to = value;
  if (isFrom) std::swap(from, to);
  tween = TweenValue(this, from, to, duration, [this, &target](Vec3 next) {
    switch (property) {
      case Property::LocalMove: return target.SetLocalPosition(next);
      case Property::LocalRotate: return target.SetLocalRotation(Euler(next));
      case Property::Scale: return target.SetLocalScale(next);
    }
  });
  // A new tween would play by itself, so it is paused until a caller picks the direction.
  tween.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUnscaled(isIndependentUpdate).KeepAlive().Pause();
  return tween;
}

}  // namespace tovake
