// The on-screen stick and button, and the adapters through which the game holds them.
#pragma once

#include "platform/math/curve.h"
#include "platform/ui/event_system.h"

namespace tovake {

// Turns a finger's offset from where its drag began into an axis. Base and stick are siblings with the same anchor.
// One pointer holds it at a time.
class UIVirtualJoystick : public Component, public DragListener {
 public:
  NAMED_MEMBER_ENUM(ControlMovementDirection, Horizontal = 1, Vertical = 2, Both = 3);
  static constexpr int InvalidPointerId = -10;

  static void Describe(Type<UIVirtualJoystick>& type);

  void OnPointerDown(const PointerEvent& eventData) final;
  void OnDrag(const PointerEvent& eventData) override;
  void OnPointerUp(const PointerEvent& eventData) final;
  void Hide(bool isHidden) { GetGameObject().SetActive(!isHidden); }
  // Leaves the stick where it is.
  void ResetAxis() { axis = {}; }

  Ref<Camera> CurrentEventCamera;
  float MovementRange = 50;
  bool HideOnRelease = false;
  bool MoveBase = true;  // with SnapsToFinger, the base follows a finger that leaves the range
  bool SnapsToFinger = true;
  bool returnToStartPosition = false;
  bool startDragOnPointerDown = true;
  bool shouldRemapAxis = false;
  Curve axisRemapCurve = Curve::Linear({{0, 0}, {1, 1}});
  ControlMovementDirection JoystickMoveAxis = ControlMovementDirection::Both;
  Ref<RectTransform> JoystickBase;
  Ref<RectTransform> Stick;
  Ref<Transform> rotateCircle;  // turned to point along the axis
  Vec2 axis;                    // each component from -1 to 1

 private:
  void OnCreate() override;
  void OnDisable() override { dragPointerId = InvalidPointerId; }
  void OnUpdate() override;
  void MoveUnder(RectTransform& rect, const PointerEvent& eventData);
  float ToAxis(float offset) const;

  Vec2 dragOrigin;
  Vec2 initialBasePosition;
  int dragPointerId = InvalidPointerId;
};

// It does not tell pointers apart: the release of any one releases it.
class UIVirtualButton : public Component, public DragListener {
 public:
  bool IsPressing() const { return isPressing; }

  void OnPointerDown(const PointerEvent& eventData) override;
  void OnPointerUp(const PointerEvent& eventData) override;
  void OnDrag(const PointerEvent& eventData) override { DraggingEvent.Raise(eventData); }

  Event<const PointerEvent&> PressedEvent;
  Event<const PointerEvent&> ReleasedEvent;
  Event<const PointerEvent&> DraggingEvent;

 private:
  void OnDisable() override { isPressing = false; }

  bool isPressing = false;
};

class UIVirtualButtonAdapter : public Component {
 public:
  static void Describe(Type<UIVirtualButtonAdapter>& type);
  bool IsPressing() const { return virtualButton->IsPressing(); }

  Ref<UIVirtualButton> virtualButton;
  Event<const PointerEvent&> PressedEvent;
  Event<const PointerEvent&> ReleasedEvent;
  Event<const PointerEvent&> DraggingEvent;

 private:
  void OnCreate() override;
};

class UIVirtualJoystickAdapter : public Component {
 public:
  static void Describe(Type<UIVirtualJoystickAdapter>& type);

  Vec2 Axis() const { return virtualJoystick->axis; }
  void SetJoystickDisplay(bool set) { virtualJoystick->Hide(!set); }

  Ref<UIVirtualJoystick> virtualJoystick;
};

}  // namespace tovake
