/*
 * Drives press feedback, swipes, held and repeated presses, key shortcuts and the close buttons of
 * stacked pop-ups. Pointer callbacks record the state of a press and raise events, and OnUpdate
 * carries on what needs time, such as drag speed, springing back and repeats. A generic button's
 * own colour and size changes are subscribers to its pressed and released events. A swipe runs
 * from pointer down to the first of pointer up or exit, and what was measured on the way decides
 * the event raised at its end. The pop-ups share one ordered list.
 */
#include "framework/ui/widgets/buttons.h"

#include "framework/ui/widgets/ui_helpers.h"
#include "platform/animation/tween.h"
#include "platform/data/describe.h"
#include "platform/graphics/screen.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

Vec2 PointerPosition() { return App().Get<Input>().mousePosition; }
// Each axis is divided by its own screen side: on a screen of 1000 by 2000, a move of (100, 100)
// gives (0.1, 0.05).
Vec2 ScreensSince(Vec2 start) { return (PointerPosition() - start) / Vec2(App().Get<Screen>().size); }

}  // namespace

void GenericButton::Describe(Type<GenericButton>& type) {
  type.Extends<Component>().FIELD(interactable).FIELD(normalColor).FIELD(pressedColor).FIELD(disabledColor);
  type.FIELD(colorChangeImages).FIELD(colorChangeTexts).FIELD(changeColorOnPressed).FIELD(triggerDelay);
  type.FIELD(resizeOnPressed).FIELD(resizeFactor).FIELD(resizeTweenDuration).FIELD(resizeSelfTransform);
  type.FIELD(resizeTransforms).FIELD(buttonOnClickEvent).METHOD(SetInteractable);
}
REGISTER_TYPE(GenericButton);

void GenericButton::OnLoaded() {
  // Graphics listed by hand are kept; the search runs only when both lists are empty. It comes
  // before SetInteractable, which paints whatever is listed.
  if (changeColorOnPressed && colorChangeImages.empty() && colorChangeTexts.empty()) CollectGraphics();
  SetInteractable(interactable);
}

void GenericButton::CollectGraphics() {
  const std::vector<Image*> images = GetComponentsInChildren<Image>(true);
  const std::vector<Text*> texts = GetComponentsInChildren<Text>(true);
  colorChangeImages.assign(images.begin(), images.end());
  colorChangeTexts.assign(texts.begin(), texts.end());
}

void GenericButton::Initialize() {
  if (changeColorOnPressed) {
    PressedEvent.Subscribe(this, &GenericButton::SetPressedColor);
    ReleasedEvent.Subscribe(this, &GenericButton::SetNormalColor);
  }
  if (resizeOnPressed) {
    PressedEvent.Subscribe(this, &GenericButton::ShrinkSize);
    ReleasedEvent.Subscribe(this, &GenericButton::RecoverSize);
    if (resizeSelfTransform) resizeTransforms = {GetTransform()};
  }
}

void GenericButton::SetInteractable(bool value) {
  interactable = value;
  value ? SetNormalColor() : SetDisabledColor();
}

void GenericButton::OnPointerDown(const PointerEvent&) {
  if (!interactable || pressing) return;
  PressedEvent.Raise();
  pressing = true;
}

void GenericButton::OnPointerUp(const PointerEvent&) {
  // Leaving or disabling the button has already cleared the flag, so a later pointer up ends here
  // without a click.
  if (!std::exchange(pressing, false)) return;
  ReleasedEvent.Raise();
  // The release is reported at once and the click only after triggerDelay, which leaves time for
  // the button to be seen springing back.
  StartRoutine(ClickAfterDelay());
}

void GenericButton::OnPointerExit(const PointerEvent&) {
  if (std::exchange(pressing, false)) ReleasedEvent.Raise();
}

Routine GenericButton::ClickAfterDelay() {
  co_await WaitSeconds(triggerDelay);
  buttonOnClickEvent.Raise();
}

void GenericButton::Recolor(Color color) {
  for (const Ref<Image>& image : colorChangeImages) image->color = color;
  for (const Ref<Text>& text : colorChangeTexts) text->color = color;
}

void GenericButton::Resize(float scale) {
  // The scale is absolute, and release tweens to 1, so the targets are expected to rest at a scale
  // of 1.
  for (const Ref<Transform>& target : resizeTransforms) TweenScale(*target, Vec3(scale), resizeTweenDuration);
}

void GenericSwipeButton::Describe(Type<GenericSwipeButton>& type) {
  type.Extends<Component>().FIELD(swipeDetectionType).FIELD(minDragNormDistance).FIELD(minDragVelocity);
  type.FIELD(halfSwipeDistanceDeceleration).FIELD(dragNormDistanceToDecideAxis).FIELD(PressedEvent);
  type.FIELD(ReleasedEvent).FIELD(NoSwipeEvent).FIELD(SwipedUpEvent).FIELD(SwipedDownEvent).FIELD(SwipedLeftEvent);
  type.FIELD(SwipedRightEvent).METHOD(ResetDragNormDistance);
}
REGISTER_TYPE(GenericSwipeButton);

void GenericSwipeButton::OnPointerDown(const PointerEvent&) {
  // The axis left by the last drag is cleared first, so that zeroing the offset below is not
  // reported as a movement and a spring back still under way ends silently.
  draggingHorizontal = draggingVertical = false;
  SetDragVelocity({});
  dragNormDistance = {};
  dragging = true;
  dragStartPos = lastMousePosition = PointerPosition();
  PressedEvent.Raise();
}

void GenericSwipeButton::OnDrag(const PointerEvent& event) {
  const Vec2 offset = ScreensSince(dragStartPos);
  if (IsDragAxisDecided()) {
    SetDragNormDistance(offset);
  } else if (SqrLength(offset) > dragNormDistanceToDecideAxis * dragNormDistanceToDecideAxis) {
    draggingHorizontal = std::abs(offset.x) > std::abs(offset.y);
    draggingVertical = std::abs(offset.x) < std::abs(offset.y);
  }
  if (draggingVertical) DragEvent.Raise(event);
}

void GenericSwipeButton::OnEndDrag(const PointerEvent& event) {
  // The axis outlives the release and is cleared only by the next press, so this works whether the
  // drag's end comes before or after pointer up.
  if (draggingVertical) EndDragEvent.Raise(event);
}

void GenericSwipeButton::OnScroll(const PointerEvent& event) {
  if (draggingVertical) ScrollEvent.Raise(event);
}

void GenericSwipeButton::OnUpdate() {
  if (dragging && IsDragAxisDecided()) {
    // Measured in every frame, not on drag events, so a finger that rests before it lifts has a
    // speed of zero. A move of 0.02 screens in one frame counts as 2.
    SetDragVelocity(ScreensSince(lastMousePosition) * 100.0f);
    lastMousePosition = PointerPosition();
  } else if (!dragging && dragNormDistance != Vec2(0)) {
    // At 0.9, an offset of 0.5 becomes 0.45, then 0.405, and so on.
    SetDragNormDistance(dragNormDistance * halfSwipeDistanceDeceleration);
    // The decay alone would take very long to reach zero. Below a length of 0.01 it is set to
    // exactly zero, which gives listeners a last value and stops this branch.
    if (SqrLength(dragNormDistance) < 0.0001f) ResetDragNormDistance();
  }
}

void GenericSwipeButton::EndSwipe() {
  // Pointer up and pointer exit both come here, and only the first of them ends the swipe.
  if (!std::exchange(dragging, false)) return;
  if (SqrLength(dragNormDistance) >= minDragNormDistance * minDragNormDistance || IsFastEnough()) {
    // The order must match that of SwipeDirection, whose value is the index.
    const EventList<>* swiped[] = {&SwipedUpEvent, &SwipedDownEvent, &SwipedLeftEvent, &SwipedRightEvent};
    swiped[static_cast<int>(GetDirection())]->Raise();
  } else {
    NoSwipeEvent.Raise();
  }
  ReleasedEvent.Raise();
}

bool GenericSwipeButton::IsDragAxisDecided() const {
  return EffectiveType() != SwipeDetectionType::FourDirectionFixAxis;
}

SwipeDetectionType GenericSwipeButton::EffectiveType() const {
  // The flags are set only under FourDirectionFixAxis, because the other types count as decided
  // from the start and OnDrag never gets to choose an axis for them.
  if (draggingHorizontal) return SwipeDetectionType::Horizontal;
  return draggingVertical ? SwipeDetectionType::Vertical : swipeDetectionType;
}

bool GenericSwipeButton::IsFastEnough() const {
  const bool sideways = std::abs(dragVelocity.x) > minDragVelocity;
  const bool upOrDown = std::abs(dragVelocity.y) > minDragVelocity;
  switch (EffectiveType()) {
    case SwipeDetectionType::Horizontal: return sideways;
    case SwipeDetectionType::Vertical: return upOrDown;
    case SwipeDetectionType::FourDirectionFreeForm: return sideways || upOrDown;
    // With the axis still undecided, no speed makes a swipe.
    default: return false;
  }
}

// By comparing the components, so that the diagonals fall on the same side on every machine.
SwipeDirection GenericSwipeButton::GetDirection() const {
  using enum SwipeDirection;
  const float x = dragNormDistance.x;
  const float y = dragNormDistance.y;
  switch (EffectiveType()) {
    case SwipeDetectionType::Horizontal: return x > 0 || (x == 0 && y == 0) ? Right : Left;
    case SwipeDetectionType::Vertical: return y < 0 ? Down : Up;
    case SwipeDetectionType::FourDirectionFreeForm:
      // Ties are settled by which comparisons are strict: (0.3, 0.3) is Up, (-0.3, 0.3) and (-0.3,
      // -0.3) are Left, and (0.3, -0.3) is Right. No movement at all gives Right.
      if (y >= x && y > -x) return Up;
      if (y < x && y < -x) return Down;
      return x >= 0 ? Right : Left;
    default: LogError("Swipe Direction Detection Error."); return Up;
  }
}

void GenericSwipeButton::SetDragNormDistance(Vec2 value) {
  dragNormDistance = value;
  // The flag stays set after release, so the panel also hears each step of the spring back.
  if (draggingHorizontal) DragNormDistanceUpdateEvent.Raise(value);
}

void GenericSwipeButton::SetDragVelocity(Vec2 value) {
  dragVelocity = value;
  DragVelocityUpdateEvent.Raise(value);
}

REGISTER_TYPE(HoldButton);

void HoldButton::OnUpdate() {
  if (interactable && IsPressed()) OnHold();
}

void RepeatButton::Describe(Type<RepeatButton>& type) { type.Extends<HoldButton>().FIELD(interval); }
REGISTER_TYPE(RepeatButton);

void RepeatButton::OnHold() {
  HoldButton::OnHold();
  // The time of the last repeat is kept between presses. With an interval of 0.2, a first hold at
  // 10.0 repeats at once and then in the first frame after 10.2, while a new press at 10.1 has to
  // wait as well.
  if (App().clock.unscaledTime - lastRepeatTime <= interval) return;
  lastRepeatTime = App().clock.unscaledTime;
  OnRepeat();
}

void ButtonKeyBinding::Describe(Type<ButtonKeyBinding>& type) {
  type.Extends<Component>().FIELD(key).FIELD(shouldRaycastHitButton);
}
REGISTER_TYPE(ButtonKeyBinding);

void ButtonKeyBinding::OnCreate() {
  button = GetComponent<Button>();
  canvas = GetComponentInParent<Canvas>();
}

void ButtonKeyBinding::OnUpdate() {
  if (!App().Get<Input>().GetKeyDown(key)) return;
  if (shouldRaycastHitButton && !UIHelper::IsRaycastHitGameObject(GetGameObject(), canvas)) return;
  button->Select();
  button->onClick.Raise();
}

void TopmostCloseButton::Describe(Type<TopmostCloseButton>& type) { type.Extends<Component>().FIELD(closeButton); }
REGISTER_TYPE(TopmostCloseButton);

void TopmostCloseButton::OnEnable() {
  // References to destroyed pop-ups go first, since the next line uses the last entry.
  std::erase_if(*shown, [](const Ref<TopmostCloseButton>& popup) { return !popup; });
  // Only the former top one needs hiding; those under it were hidden as others opened over them.
  if (!shown->empty()) shown->back()->closeButton->SetActive(false);
  shown->push_back(Ref(this));
  closeButton->SetActive(true);
}

void TopmostCloseButton::OnDisable() {
  const bool wasTop = !shown->empty() && shown->back().Get() == this;
  std::erase_if(*shown, [this](const Ref<TopmostCloseButton>& popup) { return !popup || popup.Get() == this; });
  // Its own close button is switched back on, so that being hidden under another pop-up leaves no
  // trace. Of A, B and C, closing B leaves C on top and A hidden; closing C then brings back A's.
  closeButton->SetActive(true);
  if (wasTop && !shown->empty()) shown->back()->closeButton->SetActive(true);
}

}  // namespace tovake
