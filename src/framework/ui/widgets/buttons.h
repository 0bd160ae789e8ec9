#pragma once

#include "platform/ui/controls.h"

namespace tovake {

// Darkens and shrinks while held, and clicks a moment after it is released. Leaving it gives no click.
class GenericButton : public Component, public PointerListener {
 public:
  static void Describe(Type<GenericButton>& type);

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value);
  // Lists every image and text at or below the button as one that changes colour.
  void CollectGraphics();

  void OnPointerDown(const PointerEvent&) final;
  void OnPointerUp(const PointerEvent&) final;
  void OnPointerExit(const PointerEvent&) final;

  Color normalColor = kWhite;
  Color pressedColor{kGrey, kGrey, kGrey, 1};
  Color disabledColor{kGrey, kGrey, kGrey, 128 / 255.0f};
  std::vector<Ref<Image>> colorChangeImages;
  std::vector<Ref<Text>> colorChangeTexts;
  bool changeColorOnPressed = false;
  float triggerDelay = 0.1f;
  bool resizeOnPressed = true;
  float resizeFactor = 0.9f;
  float resizeTweenDuration = 0.2f;
  bool resizeSelfTransform = true;  // in place of `resizeTransforms`
  std::vector<Ref<Transform>> resizeTransforms;
  EventList<> buttonOnClickEvent;
  Event<> PressedEvent;
  Event<> ReleasedEvent;

 protected:
  virtual void Initialize();

 private:
  static constexpr float kGrey = 200 / 255.0f;

  void OnLoaded() override;
  void OnCreate() override { Initialize(); }
  void OnDisable() override { pressing = false; }
  void SetPressedColor() { Recolor(pressedColor); }
  void SetNormalColor() { Recolor(normalColor); }
  void SetDisabledColor() { Recolor(disabledColor); }
  void ShrinkSize() { Resize(resizeFactor); }
  void RecoverSize() { Resize(1); }
  void Recolor(Color color);
  void Resize(float scale);
  Routine ClickAfterDelay();

  bool interactable = true;
  bool pressing = false;
};

NAMED_ENUM(SwipeDetectionType, Horizontal, Vertical, FourDirectionFreeForm, FourDirectionFixAxis);
NAMED_ENUM(SwipeDirection, Up, Down, Left, Right);

// Turns a long or fast drag into a swipe. Distances are in screens, speeds in percent of the screen per frame.
// With FourDirectionFixAxis a horizontal drag reports its live offset, for a panel that follows the finger and springs
// back, and a vertical one is passed on to the drag events.
class GenericSwipeButton : public Component, public DragListener {
 public:
  static void Describe(Type<GenericSwipeButton>& type);

  void ResetDragNormDistance() { SetDragNormDistance({}); }

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override { EndSwipe(); }
  void OnPointerExit(const PointerEvent&) override { EndSwipe(); }
  void OnBeginDrag(const PointerEvent& event) override { BeginDragEvent.Raise(event); }
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

  SwipeDetectionType swipeDetectionType = SwipeDetectionType::Horizontal;
  float minDragNormDistance = 0.5f;
  float minDragVelocity = 1;
  float halfSwipeDistanceDeceleration = 0.9f;  // what is left of the offset after each frame of springing back
  float dragNormDistanceToDecideAxis = 0.05f;

  EventList<> PressedEvent;
  EventList<> ReleasedEvent;
  EventList<> NoSwipeEvent;
  EventList<> SwipedUpEvent;
  EventList<> SwipedDownEvent;
  EventList<> SwipedLeftEvent;
  EventList<> SwipedRightEvent;
  Event<Vec2> DragNormDistanceUpdateEvent;
  Event<Vec2> DragVelocityUpdateEvent;
  Event<const PointerEvent&> BeginDragEvent;
  Event<const PointerEvent&> DragEvent;
  Event<const PointerEvent&> EndDragEvent;
  Event<const PointerEvent&> ScrollEvent;

 private:
  void OnUpdate() override;
  void EndSwipe();
  bool IsDragAxisDecided() const;
  // The type that applies now: a fixed axis, once decided, counts as Horizontal or Vertical.
  SwipeDetectionType EffectiveType() const;
  bool IsFastEnough() const;
  SwipeDirection GetDirection() const;
  void SetDragNormDistance(Vec2 value);
  void SetDragVelocity(Vec2 value);

  bool dragging = false;
  bool draggingHorizontal = false;
  bool draggingVertical = false;
  Vec2 dragStartPos;
  Vec2 lastMousePosition;
  Vec2 dragNormDistance;
  Vec2 dragVelocity;
};

class HoldButton : public Button {
 public:
  Event<GameObject&> OnHoldEvent;  // in every frame while it is pressed

 protected:
  virtual void OnHold() { OnHoldEvent.Raise(GetGameObject()); }

 private:
  void OnUpdate() override;
};

class RepeatButton : public HoldButton {
 public:
  static void Describe(Type<RepeatButton>& type);

  Event<GameObject&> OnRepeatEvent;
  float interval = 0.2f;  // real seconds

 protected:
  void OnHold() override;
  virtual void OnRepeat() { OnRepeatEvent.Raise(GetGameObject()); }

  float lastRepeatTime = 0;
};

// Clicks its object's button when a key goes down, even a disabled button.
class ButtonKeyBinding : public Component {
 public:
  static void Describe(Type<ButtonKeyBinding>& type);

  KeyCode key = KeyCode::None;
  bool shouldRaycastHitButton = false;  // not while something covers it

 private:
  void OnCreate() override;
  void OnUpdate() override;

  Ref<Button> button;
  Ref<Canvas> canvas;
};

// On a pop-up, naming its close button. Where pop-ups stand one over another only the top one's close button shows, for
// two side by side would read as two ways out of one window; each comes back when the pop-up over it goes.
class TopmostCloseButton : public Component {
 public:
  static void Describe(Type<TopmostCloseButton>& type);

  Ref<GameObject> closeButton;

 private:
  void OnEnable() override;
  void OnDisable() override;

  // The pop-ups shown, from the lowest to the top one.
  static inline const AppLocal<std::vector<Ref<TopmostCloseButton>>> shown;
};

}  // namespace tovake
