// Components that end, or begin, an object's life by themselves.
#pragma once

#include <vector>

#include "platform/scene/game_object.h"

namespace tovake {

// Acts once its object has been active for longer than `duration` seconds of game time.
class TimedLife : public Component {
 public:
  static void Describe(Type<TimedLife>& type);

  float duration = 0;
  bool resetOnEnable = true;

 protected:
  // For an object that was switched off through a parent or this component: it expires as soon as it is back.
  void ExpireOnNextEnable();

 private:
  virtual void Expire() = 0;
  void OnEnable() override;
  void OnUpdate() override;

  float elapsed = 0;
  bool pendingExpiry = false;
};

class AutoRecycle : public TimedLife {
 public:
  static void Describe(Type<AutoRecycle>& type);

  bool recycleOnDisable = false;

 private:
  void Expire() override;
  void OnDisable() override;
};

class AutoDestroy : public TimedLife {
 public:
  static void Describe(Type<AutoDestroy>& type);
  void Destroying() { Destroy(GetGameObject()); }

  bool destroyOnDisable = false;

 private:
  void Expire() override { Destroying(); }
  void OnDisable() override;
};

class AutoDeactivate : public TimedLife {
  void Expire() override { GetGameObject().SetActive(false); }
};

// Its object stays off when the parent that was switched off comes back.
class DeactivateOnDisable : public Component {
  void OnDisable() override { GetGameObject().SetActive(false); }
};

class DelayActivateGameObject : public Component {
 public:
  static void Describe(Type<DelayActivateGameObject>& type);

  float delay = 0;
  Ref<GameObject> obj;

 private:
  void OnEnable() override { StartRoutine(ActivateRoutine()); }
  Routine ActivateRoutine();
};

// Shows one of the objects, drawn anew each time it is enabled.
class ActivateRandomGameObject : public Component {
 public:
  static void Describe(Type<ActivateRandomGameObject>& type);

  std::vector<Ref<GameObject>> objectList;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

class FrameRateSetter : public Component {
 public:
  static void Describe(Type<FrameRateSetter>& type);

  int frameRate = 60;

 private:
  void OnCreate() override;
};

}  // namespace tovake
