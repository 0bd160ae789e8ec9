/*
 * Turns the frame's input into calls on the components under the pointers. DeliverInput passes the
 * events in order to Press, Move and Release, which keep one Pointer record for each id; KeyFinger
 * drives the same three steps with ids of its own. TargetAt turns a point into the nearest object
 * up the hierarchy that listens, and Send calls its handlers. Handlers run in the midst of these
 * steps, so a record is changed before the call that reports the change.
 */
#include "platform/ui/event_system.h"

#include "platform/graphics/screen.h"
#include "platform/ui/key_finger.h"

namespace tovake {
namespace {

// How far a finger on a button may slip before a scroll view takes the press over, as a share of the screen's height.
constexpr float kDragThreshold = 0.018f;

template <class Listener>
GameObject* FirstListening(GameObject* from) {
  for (Transform* at = from ? &from->GetTransform() : nullptr; at; at = at->Parent()) {
    for (const auto& component : at->GetGameObject().Components()) {
      if (component->IsEnabled() && dynamic_cast<Listener*>(component.get())) return &at->GetGameObject();
    }
  }
  return nullptr;
}

// Does nothing for a null object, which the callers rely on. The loop goes by index and reads the
// size anew because a handler may add components to the object.
template <class Listener, class... Event>
void Send(GameObject* object, void (Listener::*handler)(const Event&...), const Event&... event) {
  for (size_t i = 0; object && i < object->Components().size(); ++i) {
    Component& component = *object->Components()[i];
    auto* listener = dynamic_cast<Listener*>(&component);
    if (listener && component.IsActiveAndEnabled()) Guarded(&component, [&] { (listener->*handler)(event...); });
  }
}

bool IsHiddenFromMouse(const GameObject& object) {
  const KeyFinger* finger = object.GetComponent<KeyFinger>();
  return finger && finger->hiddenFromMouse;
}

const CanvasSystem::Item* Hit(Vec2 screen, int pointerId) {
  return App().Get<CanvasSystem>().Raycast(screen, pointerId == kMousePointerId ? IsHiddenFromMouse : nullptr);
}

}  // namespace

// The exchange is done before OnDeselect runs, so a handler that asks for Selected() already gets
// the new object. Selecting the same object again sends nothing.
void EventSystem::SetSelected(GameObject* object) {
  if (selected != object) Send(std::exchange(selected, object), &KeyboardListener::OnDeselect);
}

bool EventSystem::IsTyping() const { return selected && selected->GetComponent<KeyboardListener>(); }

GameObject* EventSystem::TargetAt(Vec2 screen, int pointerId) const {
  const CanvasSystem::Item* hit = Hit(screen, pointerId);
  return hit ? FirstListening<PointerListener>(hit->object) : nullptr;
}

// Also true over UI that listens to nothing, since the raw hit counts and not the target. It holds
// until the next press, even after the release.
bool EventSystem::PressedOnUi(int pointerId) const {
  const auto found = pointers.find(pointerId);
  return found != pointers.end() && found->second.pressedOnUi;
}

void EventSystem::DeliverInput() {
  for (const InputEvent& event : App().Get<Input>().Events()) Deliver(event);
  DeliveredEvent.Raise();
}

void EventSystem::Deliver(const InputEvent& event) {
  using enum InputEvent::Kind;
  switch (event.kind) {
    case PointerDown: return Press(event.pointerId, event.position);
    case PointerMove: return Move(event.pointerId, event.position);
    // The last move brings hover and drag up to the place of the release, which then decides the
    // click.
    case PointerUp: Move(event.pointerId, event.position); return Release(event.pointerId);
    case KeyDown:
    case Text: return Send(selected.Get(), &KeyboardListener::OnKeyboard, event);
    case KeyUp: return;
    case Scroll: {
      const PointerEvent scroll{.position = App().Get<Input>().mousePosition, .scroll = event.scroll};
      return Send(FirstListening<DragListener>(TargetAt(scroll.position)), &DragListener::OnScroll, scroll);
    }
    case FocusLost:
      for (auto& [id, pointer] : pointers) {
        CancelPress(pointer);
        EndDrag(pointer);
      }
  }
}

EventSystem::Pointer& EventSystem::MoveTo(int pointerId, Vec2 position) {
  Pointer& pointer = pointers[pointerId];
  pointer.event.pointerId = pointerId;
  pointer.event.position = position;
  Hover(pointer, TargetAt(position, pointerId));
  return pointer;
}

void EventSystem::Press(int pointerId, Vec2 position) {
  CancelPress(pointers[pointerId]);  // in case the release was lost
  EndDrag(pointers[pointerId]);

  Pointer& pointer = MoveTo(pointerId, position);
  const CanvasSystem::Item* hit = Hit(position, pointerId);
  pointer.event.pressPosition = position;
  pointer.event.camera = hit ? hit->state.canvas->EventCamera() : nullptr;
  pointer.pressedOnUi = hit != nullptr;
  pointer.pressed = pointer.hovered;
  pointer.dragged = FirstListening<DragListener>(pointer.pressed);
  // Selected before OnPointerDown, so that an InputField that cannot be used can drop the
  // selection in its handler. A press on nothing clears it.
  SetSelected(pointer.pressed);
  Send(pointer.pressed.Get(), &PointerListener::OnPointerDown, pointer.event);
}

void EventSystem::Move(int pointerId, Vec2 position) {
  if (pointers[pointerId].event.position == position) return;
  Pointer& pointer = MoveTo(pointerId, position);
  if (!pointer.dragged) return;

  if (!pointer.isDragging) {
    // An object that takes drags itself, such as a Slider, starts at once. An ancestor must wait
    // for the threshold, 18 pixels on a screen 1000 high, and then the pressed descendant loses
    // its press.
    if (pointer.dragged != pointer.pressed) {
      if (Distance(position, pointer.event.pressPosition) < kDragThreshold * App().Get<Screen>().size.y) return;
      CancelPress(pointer);
    }
    pointer.isDragging = true;
    Send(pointer.dragged.Get(), &DragListener::OnBeginDrag, pointer.event);
  }
  Send(pointer.dragged.Get(), &DragListener::OnDrag, pointer.event);
}

void EventSystem::Release(int pointerId) {
  Pointer& pointer = pointers[pointerId];
  GameObject* pressed = std::exchange(pointer.pressed, nullptr);
  // Decided before OnPointerUp, whose handler may move or hide the object. After a cancelled press
  // `pressed` is null, and both calls of Send do nothing.
  const bool isClick = pressed == TargetAt(pointer.event.position, pointerId);
  Send(pressed, &PointerListener::OnPointerUp, pointer.event);
  if (isClick) Send(pressed, &PointerListener::OnPointerClick, pointer.event);
  EndDrag(pointer);
  if (pointerId != kMousePointerId) Hover(pointer, nullptr);
}

void EventSystem::Hover(Pointer& pointer, GameObject* object) {
  if (pointer.hovered == object) return;
  Send(std::exchange(pointer.hovered, object), &PointerListener::OnPointerExit, pointer.event);
  Send(object, &PointerListener::OnPointerEnter, pointer.event);
}

void EventSystem::CancelPress(Pointer& pointer) {
  if (!pointer.pressed) return;
  Hover(pointer, nullptr);
  Send(std::exchange(pointer.pressed, nullptr), &PointerListener::OnPointerUp, pointer.event);
}

// OnEndDrag is sent only if OnBeginDrag was; a mere candidate for a drag is forgotten silently.
void EventSystem::EndDrag(Pointer& pointer) {
  GameObject* dragged = std::exchange(pointer.dragged, nullptr);
  if (std::exchange(pointer.isDragging, false)) Send(dragged, &DragListener::OnEndDrag, pointer.event);
}

}  // namespace tovake
