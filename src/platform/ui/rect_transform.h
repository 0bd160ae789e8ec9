#pragma once

#include <optional>

#include "platform/scene/game_object.h"
#include "platform/ui/alignment.h"

namespace tovake {

class Camera;

// Gives the size that a text, a layout group or a scroll view would like to have.
class Measurable {
 public:
  // `available` is infinite along an axis that is free to grow.
  virtual Vec2 Measure(Vec2 available) = 0;

 protected:
  ~Measurable() = default;
};

// Gives an object a rectangle, placed in a frame: the parent's rectangle or the cell that a layout group assigns,
// narrowed by `area` and `margin`. The Transform stays the truth: its local position is where the pivot is, and is only
// shifted when the anchor moves. So objects are moved, turned and scaled through the Transform as usual.
class RectTransform : public Component {
 public:
  NAMED_MEMBER_ENUM(Fit, None, Width, Height, Both);

  static void Describe(Type<RectTransform>& type);

  // Around the pivot, in the object's own units.
  Rect GetRect();
  Vec2 Pivot() const { return pivot.value_or(AlignmentPoint(anchor)); }
  // From the anchor to the pivot.
  Vec2 AnchoredPosition();
  void SetAnchoredPosition(Vec2 value);

  // The size that it takes in a space, without its margin.
  Vec2 SizeIn(Vec2 space);
  // For layout groups: pins the object into a part of its parent's rectangle.
  void SetCell(Rect value);
  // As GetRect, for a caller that knows the parent's rectangle already.
  Rect PlaceIn(Rect parentRect);

  Alignment anchor = Alignment::Center;
  Vec2 size;                  // 0 along an axis stretches over the frame
  Border margin;              // keeps this far inside the frame's edges
  Vec4 area{0, 0, 1, 1};      // left, bottom, right and top, as fractions of the frame
  std::optional<Vec2> pivot;  // by default at the same place as the anchor
  Fit fit = Fit::None;        // takes the size of the object's Measurable, up to `size` if that is set

 private:
  void OnCreate() override { GetRect(); }

  // What must be added to the local position to measure it from the anchor. Data sets it to the anchored position;
  // once placed it is minus the anchor's place, which keeps a copy of a placed object where the original is.
  Vec2 position;
  std::optional<Rect> cell;
  Ref<Transform> cellOwner;
};

// The rectangle of any object of a canvas: one without a RectTransform has its parent's.
Rect LocalRect(const Transform& object);
// Its bounds in the world's x and y. On a screen canvas these are pixels.
Rect WorldRect(const Transform& object);

// `camera` is the one that shows the canvas: none for a screen canvas.
Vec2 WorldToScreen(Vec3 world, const Camera* camera);
// The point of the object's plane that lies under a screen point.
Vec3 ScreenToWorld(const Transform& plane, Vec2 screen, const Camera* camera);
Vec2 ScreenToLocal(const Transform& plane, Vec2 screen, const Camera* camera);

}  // namespace tovake
