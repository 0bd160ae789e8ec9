/*
 * Slides the content by rewriting its anchored position along one axis, where 0 is the content's
 * anchor. The wheel and CenterOn jump to an offset within the ends, while a drag may pull past
 * them. Arrange then carries the motion on in each frame: it measures the speed during a drag,
 * coasts and springs back after it, and fits the thumb last, when the offset is settled.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/data/describe.h"

namespace tovake {
namespace {

constexpr float kUnitsPerNotch = 70;
constexpr float kOverdragGive = 0.35f;
// Rates of exponential decay, per second.
constexpr float kFriction = 3.5f;
constexpr float kSpringBack = 14;
constexpr float kVelocitySmoothing = 20;

}  // namespace

void ScrollRect::Describe(Type<ScrollRect>& type) {
  type.Extends<RectMask>().FIELD(content).FIELD(horizontal).OPTIONAL(thumb);
}
REGISTER_TYPE(ScrollRect);

void ScrollRect::OnEnable() {
  dragOrigin.reset();
  StopMovement();
  SetOffset(0);
}

void ScrollRect::SetOffset(float offset) {
  Vec2 position = content->AnchoredPosition();
  position[Axis()] = offset;
  content->SetAnchoredPosition(position);
}

// Content of 500 in a view of 300 has an excess of 200: anchored at the top it may go from 0 to
// 200, at the centre from -100 to 100. Content that fits has no excess and stays at 0.
float ScrollRect::Clamped(float offset) const {
  const float excess = std::max(0.0f, (content->GetRect().Size() - LocalRect(GetTransform()).Size())[Axis()]);
  const float anchor = AlignmentPoint(content->anchor)[Axis()];
  return std::clamp(offset, -excess * (1 - anchor), excess * anchor);
}

void ScrollRect::CenterOn(const Transform& item) {
  StopMovement();
  const Vec2 place = GetTransform().InverseTransformPoint(item.TransformPoint({LocalRect(item).Center(), 0}));
  SetOffset(Clamped(Offset() + (LocalRect(GetTransform()).Center() - place)[Axis()]));
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  lastOffset = Offset();
  // Measured from where the pointer was pressed, not from where the drag was recognised, so the
  // content catches up with the pointer.
  dragOrigin = lastOffset - ScreenToLocal(GetTransform(), event.pressPosition, event.camera)[Axis()];
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  if (!dragOrigin) return;
  const float wanted = *dragOrigin + ScreenToLocal(GetTransform(), event.position, event.camera)[Axis()];
  // Past an end the content follows at 35%: a pull of 100 too far shows as 35.
  SetOffset(Lerp(Clamped(wanted), wanted, kOverdragGive));
}

void ScrollRect::OnScroll(const PointerEvent& event) {
  StopMovement();
  const float notches = horizontal ? event.scroll.y - event.scroll.x : -event.scroll.y;
  SetOffset(Clamped(Offset() + notches * kUnitsPerNotch));
}

void ScrollRect::Arrange(UiState& state) {
  RectMask::Arrange(state);
  Coast(App().clock.unscaledDeltaTime);
  if (thumb) ShowThumb(state.rect);
}

void ScrollRect::Coast(float seconds) {
  // The speed below is divided by this time.
  if (seconds <= 0) return;
  const float offset = Offset();
  if (dragOrigin) {
    // The speed also sinks while the pointer rests, so letting go after a pause does not fling.
    velocity = Lerp(velocity, (offset - std::exchange(lastOffset, offset)) / seconds, kVelocitySmoothing * seconds);
    return;
  }
  const float overshoot = offset - Clamped(offset);
  // Past an end the speed dies eight times as fast, at 28 per second instead of 3.5, and leaves
  // the return to the spring. The exponentials make the motion nearly independent of the frame
  // rate.
  velocity *= std::exp(-(overshoot == 0 ? kFriction : 2 * kSpringBack) * seconds);
  if (std::abs(velocity) < 1) StopMovement();
  const float step = velocity * seconds - overshoot * (1 - std::exp(-kSpringBack * seconds));
  if (step != 0) SetOffset(offset + step);
}

void ScrollRect::ShowThumb(Rect view) const {
  const int axis = Axis();
  const Rect whole = content->GetRect();
  const float start = content->GetTransform().LocalPosition()[axis] + whole.min[axis];
  const float end = start + whole.Size()[axis];
  thumb->GetGameObject().SetActive(whole.Size()[axis] > view.Size()[axis]);
  // Content from -350 to 150 behind a view from -150 to 150 gives 0.4 and 1: the thumb fills the
  // upper 60% of its parent.
  thumb->area[axis] = InverseLerp(start, end, view.min[axis]);
  thumb->area[axis + 2] = InverseLerp(start, end, view.max[axis]);
}

}  // namespace tovake
