/*
 * Turns pointer events into a joystick axis and button events, with adapters that connect to those
 * controls. The joystick belongs to one pointer from press to release, and dragPointerId shuts out
 * the others. Offsets are measured from dragOrigin, the stick's resting place, which moves with
 * the base.
 */
#include "framework/core/input/touch_controls.h"

#include "platform/data/describe.h"

namespace tovake {

void UIVirtualJoystick::Describe(Type<UIVirtualJoystick>& type) {
  type.Extends<Component>().FIELD(MovementRange).FIELD(HideOnRelease).FIELD(MoveBase).FIELD(SnapsToFinger);
  type.FIELD(returnToStartPosition).FIELD(startDragOnPointerDown).FIELD(shouldRemapAxis).FIELD(axisRemapCurve);
  type.FIELD(JoystickMoveAxis).FIELD(JoystickBase).FIELD(Stick).OPTIONAL(rotateCircle).METHOD(Hide).METHOD(ResetAxis);
}
REGISTER_TYPE(UIVirtualJoystick);

void UIVirtualJoystick::OnCreate() {
  dragOrigin = Stick->AnchoredPosition();
  initialBasePosition = JoystickBase->AnchoredPosition();
  if (HideOnRelease) Hide(true);
}

void UIVirtualJoystick::OnUpdate() {
  if (!rotateCircle) return;
  // Measures anticlockwise from up: an axis of (0, 1) gives 0 and (1, 0) gives -90.
  const float degrees = axis == Vec2(0) ? 0 : std::atan2(-axis.x, axis.y) * kRadToDeg;
  rotateCircle->SetLocalRotation(Euler(0, 0, degrees));
}

void UIVirtualJoystick::MoveUnder(RectTransform& rect, const PointerEvent& eventData) {
  if (eventData.camera) CurrentEventCamera = eventData.camera;
  rect.GetRect();  // a hidden joystick has not followed changes of the screen
  rect.GetTransform().SetPosition(ScreenToWorld(rect.GetTransform(), eventData.position, CurrentEventCamera));
}

void UIVirtualJoystick::OnPointerDown(const PointerEvent& eventData) {
  if (dragPointerId != InvalidPointerId) return;
  if (HideOnRelease) Hide(false);
  // Must be set before OnDrag is called below, since OnDrag calls back into this method and only
  // the taken id ends the recursion.
  dragPointerId = eventData.pointerId;
  if (SnapsToFinger) {
    MoveUnder(*JoystickBase, eventData);
    MoveUnder(*Stick, eventData);
    dragOrigin = Stick->AnchoredPosition();
  } else if (startDragOnPointerDown) {
    OnDrag(eventData);
  }
}

void UIVirtualJoystick::OnDrag(const PointerEvent& eventData) {
  // Lets a drag that arrives without a press claim a free joystick. When one is already held this
  // returns at once, and the next line drops foreign pointers.
  OnPointerDown(eventData);
  if (dragPointerId != eventData.pointerId) return;

  MoveUnder(*Stick, eventData);
  Vec2 offset = Stick->AnchoredPosition() - dragOrigin;
  // A locked direction is cleared before the clamp so that it uses up none of the range. With
  // range 50, (60, 80) locked to horizontal gives (50, 0), not (30, 0).
  if (!HasFlag(JoystickMoveAxis, ControlMovementDirection::Horizontal)) offset.x = 0;
  if (!HasFlag(JoystickMoveAxis, ControlMovementDirection::Vertical)) offset.y = 0;

  const Vec2 inRange = ClampLength(offset, MovementRange);
  if (MoveBase && SnapsToFinger) {
    // The excess moves base and origin alike. An offset of 80 with range 50 shifts both by 30, so
    // the stick stays under the finger at full deflection.
    JoystickBase->SetAnchoredPosition(JoystickBase->AnchoredPosition() + (offset - inRange));
    dragOrigin += offset - inRange;
  }
  Stick->SetAnchoredPosition(dragOrigin + inRange);
  axis = {ToAxis(inRange.x), ToAxis(inRange.y)};
}

float UIVirtualJoystick::ToAxis(float offset) const {
  const float value = std::clamp(offset / MovementRange, -1.0f, 1.0f);
  // The curve sees only 0 to 1 and the sign is put back afterwards, so both directions respond
  // alike: -25 of 50 gives minus the curve at 0.5. MovementRange must be above zero.
  return shouldRemapAxis ? (value >= 0 ? 1 : -1) * axisRemapCurve.Evaluate(std::abs(value)) : value;
}

void UIVirtualJoystick::OnPointerUp(const PointerEvent& eventData) {
  if (dragPointerId != eventData.pointerId) return;
  dragPointerId = InvalidPointerId;
  // The base has to return first, because the origin and the stick are then taken from its
  // position.
  if (returnToStartPosition) JoystickBase->SetAnchoredPosition(initialBasePosition);
  dragOrigin = JoystickBase->AnchoredPosition();
  Stick->SetAnchoredPosition(dragOrigin);
  ResetAxis();
  if (HideOnRelease) Hide(true);
}

REGISTER_TYPE(UIVirtualButton);

void UIVirtualButton::OnPointerDown(const PointerEvent& eventData) {
  // Set before the event is raised, so that subscribers already see the new state.
  isPressing = true;
  PressedEvent.Raise(eventData);
}

void UIVirtualButton::OnPointerUp(const PointerEvent& eventData) {
  isPressing = false;
  ReleasedEvent.Raise(eventData);
}

void UIVirtualButtonAdapter::Describe(Type<UIVirtualButtonAdapter>& type) {
  type.Extends<Component>().FIELD(virtualButton);
}
REGISTER_TYPE(UIVirtualButtonAdapter);

void UIVirtualButtonAdapter::OnCreate() {
  // The subscriptions are made once, so virtualButton must be set by now, and replacing it later
  // does not move them.
  virtualButton->PressedEvent.Subscribe(this, [this](const PointerEvent& event) { PressedEvent.Raise(event); });
  virtualButton->ReleasedEvent.Subscribe(this, [this](const PointerEvent& event) { ReleasedEvent.Raise(event); });
  virtualButton->DraggingEvent.Subscribe(this, [this](const PointerEvent& event) { DraggingEvent.Raise(event); });
}

void UIVirtualJoystickAdapter::Describe(Type<UIVirtualJoystickAdapter>& type) {
  type.Extends<Component>().FIELD(virtualJoystick).METHOD(SetJoystickDisplay);
}
REGISTER_TYPE(UIVirtualJoystickAdapter);

}  // namespace tovake
