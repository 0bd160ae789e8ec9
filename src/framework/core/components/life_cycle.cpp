/*
 * Ends objects after a time, and switches objects on or off as their owner is enabled. TimedLife
 * keeps the clock and decides when to expire, and its subclasses decide what expiry does. A
 * disable can also request expiry, which is carried out in the next OnEnable.
 */
#include "framework/core/components/life_cycle.h"

#include "framework/core/helpers/collections.h"
#include "framework/core/helpers/routines.h"
#include "framework/core/pooling/object_pool.h"
#include "platform/data/describe.h"

namespace tovake {

void TimedLife::Describe(Type<TimedLife>& type) { type.Extends<Component>().FIELD(duration).FIELD(resetOnEnable); }

// IsActiveSelf is false when the object itself was switched off, so that case leaves no request
// and the next enable is an ordinary one.
void TimedLife::ExpireOnNextEnable() { pendingExpiry = !App().IsQuitting() && GetGameObject().IsActiveSelf(); }

void TimedLife::OnEnable() {
  // The flag is cleared before Expire, so one request expires the object once.
  if (std::exchange(pendingExpiry, false)) {
    Expire();
  } else if (resetOnEnable) {
    // Without this reset, active time adds up: with a duration of 5, 3 seconds before a disable
    // leave 2 after it.
    elapsed = 0;
  }
}

void TimedLife::OnUpdate() {
  elapsed += App().clock.deltaTime;
  if (elapsed > duration) Expire();
}

void AutoRecycle::Describe(Type<AutoRecycle>& type) { type.Extends<TimedLife>().FIELD(recycleOnDisable); }
REGISTER_TYPE(AutoRecycle);

void AutoRecycle::Expire() { ObjectPool::Recycle(GetGameObject()); }

void AutoRecycle::OnDisable() {
  if (recycleOnDisable) ExpireOnNextEnable();
}

void AutoDestroy::Describe(Type<AutoDestroy>& type) {
  type.Extends<TimedLife>().FIELD(destroyOnDisable).METHOD(Destroying);
}
REGISTER_TYPE(AutoDestroy);

void AutoDestroy::OnDisable() {
  if (destroyOnDisable) ExpireOnNextEnable();
}

REGISTER_TYPE(AutoDeactivate);
REGISTER_TYPE(DeactivateOnDisable);

void DelayActivateGameObject::Describe(Type<DelayActivateGameObject>& type) {
  type.Extends<Component>().FIELD(delay).FIELD(obj);
}
REGISTER_TYPE(DelayActivateGameObject);

Routine DelayActivateGameObject::ActivateRoutine() {
  co_await YieldHelper::WaitForSeconds(delay);
  // The object is tested after the wait, as it may have gone in the meantime.
  if (obj) obj->SetActive(true);
}

void ActivateRandomGameObject::Describe(Type<ActivateRandomGameObject>& type) {
  type.Extends<Component>().FIELD(objectList);
}
REGISTER_TYPE(ActivateRandomGameObject);

// Nothing is switched off here, so the listed objects should start inactive if just one is to
// show.
void ActivateRandomGameObject::OnEnable() {
  if (GameObject* drawn = IListExtension::RandomOne(objectList)) drawn->SetActive(true);
}

void ActivateRandomGameObject::OnDisable() {
  for (GameObject* object : objectList) {
    if (object) object->SetActive(false);
  }
}

void FrameRateSetter::Describe(Type<FrameRateSetter>& type) { type.Extends<Component>().FIELD(frameRate); }
REGISTER_TYPE(FrameRateSetter);

// Applied once, so a later change of the field has no effect.
void FrameRateSetter::OnCreate() {
  LogInfo("Set frame rate to {}", frameRate);
  App().targetFrameRate = frameRate;
}

}  // namespace tovake
