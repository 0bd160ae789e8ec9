#pragma once

#include "platform/ui/event_system.h"

namespace tovake {

// Slides its content, a child, along one axis inside its own rectangle, by drag, fling or wheel. It opens at the
// content's anchor.
class ScrollRect : public RectMask, public DragListener, public Measurable {
 public:
  static void Describe(Type<ScrollRect>& type);

  void StopMovement() { velocity = 0; }
  // Brings a descendant of the content as near to the middle as the ends allow.
  void CenterOn(const Transform& item);

  Vec2 Measure(Vec2 available) override { return content->SizeIn(available); }
  void Arrange(UiState& state) override;
  void OnPointerDown(const PointerEvent&) override { StopMovement(); }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent&) override { dragOrigin.reset(); }
  void OnScroll(const PointerEvent& event) override;

  Ref<RectTransform> content;
  bool horizontal = false;
  Ref<RectTransform> thumb;  // spans the shown share of its parent; hidden when everything is shown

 private:
  void OnEnable() override;
  int Axis() const { return horizontal ? 0 : 1; }
  float Offset() const { return content->AnchoredPosition()[Axis()]; }
  void SetOffset(float offset);
  float Clamped(float offset) const;
  void Coast(float seconds);
  void ShowThumb(Rect view) const;

  std::optional<float> dragOrigin;  // the offset less the pointer's place, when the drag began
  float lastOffset = 0;
  float velocity = 0;
};

}  // namespace tovake
