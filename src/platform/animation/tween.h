// Tweens change a value over time. Each starts by itself at the next tween update, and dies with its owner.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/animation/ease.h"
#include "platform/math/curve.h"
#include "platform/scene/game_object.h"

namespace tovake {

NAMED_ENUM(LoopType, Restart, Yoyo);

// The part of the frame in which a tween moves on. A manual one moves only in AdvanceManualTweens.
NAMED_ENUM(TweenUpdate, Normal, Late, Fixed, Manual);

struct TweenState;

// A handle. Once its tween has ended, or while it is empty, every operation does nothing.
class Tween {
 public:
  static constexpr int kEndless = -1;

  Tween() = default;
  // `apply` takes the eased progress. `begin` runs once before it, when the delay is over.
  Tween(Owner owner, float seconds, std::function<void(float)> apply, std::function<void()> begin = {});

  Tween SetEase(Ease ease) const;  // OutQuad unless set
  Tween SetEase(const Curve& curve) const;
  Tween SetDelay(float seconds) const;
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  Tween SetUnscaled(bool unscaled = true) const;
  Tween SetUpdate(TweenUpdate update) const;
  Tween OnComplete(std::function<void()> callback) const;
  // The tween pauses at its ends in place of ending, so that it can be played again.
  Tween KeepAlive() const;

  bool IsActive() const;
  bool IsPlaying() const;
  void PlayForward() const;
  void PlayBackwards() const;
  void Pause() const;
  // Back to the start value, paused.
  void Rewind() const;
  // With `complete` the value first jumps to its end. The completion callback does not run either way.
  void Kill(bool complete = false) const;
  // For `co_await`; also ends when the tween is killed.
  Routine WaitForCompletion() const;

 protected:
  friend class Sequence;
  std::shared_ptr<TweenState> Lock() const;

 private:
  std::weak_ptr<TweenState> state;
};

// Plays tweens on one time line. Give each its ease, delay and loops before it goes in.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(Owner owner);

  Sequence Insert(float at, const Tween& tween) const;
  Sequence Append(const Tween& tween) const;
  Sequence AppendInterval(float seconds) const;
};

// Calls back from the tween update, never inside this call.
Tween DelayedCall(Owner owner, float seconds, std::function<void()> callback, TimeMode mode = TimeMode::Unscaled);

void KillTweens(Owner owner, bool complete = false);
inline void CompleteTweens(Owner owner) { KillTweens(owner, true); }
void AdvanceManualTweens(float seconds);

template <class T, class Setter>
Tween TweenValue(Owner owner, T from, std::type_identity_t<T> to, float seconds, Setter set) {
  return Tween(owner, seconds, [=](float t) { set(t == 1 ? to : LerpUnclamped(from, to, t)); });
}

// Starts from what `get` gives once the delay is over.
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter>>>
Tween TweenProperty(Owner owner, Getter get, Setter set, std::type_identity_t<T> to, float seconds) {
  const auto from = std::make_shared<T>();
  return Tween(
      owner, seconds, [=](float t) { set(t == 1 ? to : LerpUnclamped(*from, to, t)); }, [=] { *from = get(); });
}

// TweenField(group, &CanvasGroup::alpha, 0, 0.3f)
template <class Target, class Base, class T>
Tween TweenField(Target& target, T Base::* field, std::type_identity_t<T> to, float seconds) {
  T* value = &(target.*field);
  return TweenProperty(target, [value] { return *value; }, [value](const T& next) { *value = next; }, to, seconds);
}

// The alpha of a colour field: TweenAlpha(image, &Image::color, 0, 0.3f)
template <class Target, class Base, class T>
Tween TweenAlpha(Target& target, T Base::* color, float to, float seconds) {
  float* alpha = &(target.*color).a;
  return TweenProperty(target, [alpha] { return *alpha; }, [alpha](float next) { *alpha = next; }, to, seconds);
}

Tween TweenMove(Transform& target, Vec3 worldPosition, float seconds);
Tween TweenLocalMove(Transform& target, Vec3 localPosition, float seconds);
Tween TweenLocalMoveY(Transform& target, float localY, float seconds);
Tween TweenScale(Transform& target, Vec3 scale, float seconds);
// Each Euler angle goes the shorter way round.
Tween TweenLocalRotate(Transform& target, Vec3 degrees, float seconds);

// One tween of its own transform, set up in data and played on demand in either direction.
class TweenAnimation : public Component {
 public:
  NAMED_MEMBER_ENUM(Property, LocalMove, LocalRotate, Scale);

  static void Describe(Type<TweenAnimation>& type);

  void PlayForward() { GetTween().PlayForward(); }
  void PlayBackwards() { GetTween().PlayBackwards(); }
  void Pause() { tween.Pause(); }
  void Rewind() { GetTween().Rewind(); }
  void Restart();
  bool IsPlaying() const { return tween.IsPlaying(); }

  Property property = Property::Scale;
  Vec3 value;           // where the tween ends
  bool isFrom = false;  // it starts at `value` instead, and ends where the object stands
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool isIndependentUpdate = false;
  bool playOnEnable = false;

 private:
  void OnEnable() override;
  void OnDisable() override { Pause(); }
  const Tween& GetTween();

  Tween tween;
};

}  // namespace tovake
