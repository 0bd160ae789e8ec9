#pragma once

#include <map>

#include "platform/graphics/camera.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace tovake {

struct PointerEvent {
  int pointerId = kMousePointerId;
  Vec2 position;  // screen pixels
  Vec2 pressPosition;
  Vec2 scroll;         // notches of the wheel
  Ref<Camera> camera;  // that saw the press; none on a screen canvas
};

// Implemented by a component to make its object's rectangle take pointers. The release goes to the object that took
// the press, wherever it happens; a click is a release over that same object.
class PointerListener {
 public:
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}

 protected:
  ~PointerListener() = default;
};

// Also takes drags and the wheel, both on its own object and on descendants that do not. A descendant that loses a
// press this way is left and released, without a click.
class DragListener : public PointerListener {
 public:
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnScroll(const PointerEvent&) {}

 protected:
  ~DragListener() = default;
};

// Gets the keyboard while its object is selected.
class KeyboardListener {
 public:
  virtual void OnKeyboard(const InputEvent& event) = 0;
  virtual void OnDeselect() = 0;

 protected:
  ~KeyboardListener() = default;
};

// Delivers the frame's input to the objects of the canvases. Reached as App().Get<EventSystem>().
class EventSystem : public Object {
 public:
  // The object last pressed, or given to SetSelected.
  GameObject* Selected() const { return selected; }
  void SetSelected(GameObject* object);
  bool IsTyping() const;

  // The object that a press at a screen point would reach, if any.
  GameObject* TargetAt(Vec2 screen, int pointerId = 0) const;
  // Whether the pointer's latest press met any UI.
  bool PressedOnUi(int pointerId) const;

  // The three steps of a pointer, for whatever acts as one.
  void Press(int pointerId, Vec2 position);
  void Move(int pointerId, Vec2 position);
  void Release(int pointerId);

  // Called by CanvasSystem in every frame.
  void DeliverInput();

  // After the frame's real input has been delivered.
  Event<> DeliveredEvent;

 private:
  struct Pointer {
    PointerEvent event;
    Ref<GameObject> hovered;
    Ref<GameObject> pressed;
    Ref<GameObject> dragged;
    bool isDragging = false;
    bool pressedOnUi = false;
  };

  void Deliver(const InputEvent& event);
  Pointer& MoveTo(int pointerId, Vec2 position);
  static void Hover(Pointer& pointer, GameObject* object);
  static void CancelPress(Pointer& pointer);
  static void EndDrag(Pointer& pointer);

  std::map<int, Pointer> pointers;
  Ref<GameObject> selected;
};

}  // namespace tovake
