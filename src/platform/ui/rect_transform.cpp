/*
 * Works rectangles out from the top down: asking for one first asks for the parent's, up to a root
 * screen canvas or an object without a parent, and places objects with a RectTransform on the way.
 * PlaceIn does the placing and writes the local position, so even the getters can move an object.
 * The functions at the end carry rectangles and points between local, world and screen space.
 */
#include "platform/ui/rect_transform.h"

#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/ui/canvas.h"

namespace tovake {
namespace {

Rect ParentRect(const Transform& object) { return object.Parent() ? LocalRect(*object.Parent()) : Rect{}; }

}  // namespace

void Border::Describe(Type<Border>& type) { type.FIELD(left).FIELD(right).FIELD(top).FIELD(bottom); }

// Two numbers are horizontal and vertical: 10 and 4 give 10 left and right, 4 above and below.
// Otherwise the order is left, top, right, bottom.
void Border::ReadShortForm(const Node& node, Reader& reader) {
  Vec4 widths;
  if (node.items.size() == 2) {
    Vec2 pair;
    ReadValue(pair, node, reader);
    widths = {pair, pair};
  } else {
    ReadValue(widths, node, reader);
  }
  *this = {.left = widths[0], .right = widths[2], .top = widths[1], .bottom = widths[3]};
}

void RectTransform::Describe(Type<RectTransform>& type) {
  type.Extends<Component>().FIELD(anchor).FIELD(position).FIELD(size).FIELD(margin).FIELD(area).FIELD(pivot).FIELD(fit);
}
REGISTER_TYPE(RectTransform);

Rect RectTransform::GetRect() { return PlaceIn(ParentRect(GetTransform())); }

Vec2 RectTransform::AnchoredPosition() {
  // Called for its effect: it leaves `position` as minus the anchor's place, which the sum below
  // relies on.
  GetRect();
  return Vec2(GetTransform().LocalPosition()) + position;
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  GetRect();
  GetTransform().SetLocalPosition({value - position, GetTransform().LocalPosition().z});
}

Vec2 RectTransform::SizeIn(Vec2 space) {
  const Vec2 room = space - margin.Size();
  Vec2 result{size.x > 0 ? size.x : std::max(room.x, 0.0f), size.y > 0 ? size.y : std::max(room.y, 0.0f)};
  Measurable* content = fit == Fit::None ? nullptr : GetComponent<Measurable>();
  if (!content) return result;

  const bool fits[] = {fit != Fit::Height, fit != Fit::Width};
  for (const int axis : {0, 1}) {
    // A fitted axis without a size is offered without limit; one with a size of 200 offers 200 and
    // takes less if the content wants less. An axis that is not fitted stays a limit, so wrapped
    // text can find its height for a given width.
    if (fits[axis] && size[axis] <= 0) result[axis] = INFINITY;
  }
  const Vec2 wanted = content->Measure(result);
  for (const int axis : {0, 1}) {
    if (fits[axis]) result[axis] = std::min(result[axis], wanted[axis]);
  }
  return result;
}

void RectTransform::SetCell(Rect value) {
  cell = value;
  cellOwner = GetTransform().Parent();
}

Rect RectTransform::PlaceIn(Rect parentRect) {
  Transform& transform = GetTransform();
  // A cell stops counting as soon as the object has another parent.
  const bool isInCell = cell && cellOwner == transform.Parent();
  const Rect outer = isInCell ? *cell : parentRect;
  const Rect part{outer.min + outer.Size() * Vec2(area[0], area[1]), outer.min + outer.Size() * Vec2(area[2], area[3])};
  const Vec2 ownSize = SizeIn(part.Size());

  // Where the pivot lies when the anchor point of the rectangle is on the anchor point of the frame.
  const Rect frame = margin.Inset(part);
  // In a frame from 0 to 100, a size of 20 with anchor 1 and pivot 0.5 gives 0 + 80 + 10 = 90.
  const Vec2 anchorPlace = frame.min + (frame.Size() - ownSize) * AlignmentPoint(anchor) + ownSize * Pivot();
  const Vec3 before = transform.LocalPosition();
  // With `position` at -90 from the last call, the object stays put while the anchor's place is
  // still 90, and moves by 10 when that becomes 100. So moves made through the Transform survive,
  // except in a cell.
  const Vec2 after = isInCell ? anchorPlace : Vec2(before) + (position + anchorPlace);
  if (after != Vec2(before)) transform.SetLocalPosition({after, before.z});
  position = -anchorPlace;
  return {-ownSize * Pivot(), ownSize * (1.0f - Pivot())};
}

Rect LocalRect(const Transform& object) {
  Canvas* canvas = object.GetComponent<Canvas>();
  if (canvas && canvas->mode == Canvas::Mode::Screen && canvas->IsRoot()) return canvas->CoverScreen();
  RectTransform* rect = object.GetComponent<RectTransform>();
  return rect ? rect->GetRect() : ParentRect(object);
}

Rect WorldRect(const Transform& object) {
  const Rect local = LocalRect(object);
  Rect bounds{Vec2(INFINITY), Vec2(-INFINITY)};
  for (const float x : {local.min.x, local.max.x}) {
    for (const float y : {local.min.y, local.max.y}) {
      const Vec3 corner = object.TransformPoint({x, y, 0});
      bounds.min = {std::min(bounds.min.x, corner.x), std::min(bounds.min.y, corner.y)};
      bounds.max = {std::max(bounds.max.x, corner.x), std::max(bounds.max.y, corner.y)};
    }
  }
  return bounds;
}

Vec2 WorldToScreen(Vec3 world, const Camera* camera) { return camera ? camera->WorldToScreenPoint(world) : world; }

Vec3 ScreenToWorld(const Transform& plane, Vec2 screen, const Camera* camera) {
  if (!camera) return {screen, plane.Position().z};
  const Ray ray = camera->ScreenPointToRay(screen);
  const float approach = Dot(ray.direction, plane.Forward());
  // A ray parallel to the plane has no single meeting point, and the division would be by zero.
  return approach == 0 ? plane.Position()
                       : ray.GetPoint(Dot(plane.Position() - ray.origin, plane.Forward()) / approach);
}

Vec2 ScreenToLocal(const Transform& plane, Vec2 screen, const Camera* camera) {
  return plane.InverseTransformPoint(ScreenToWorld(plane, screen, camera));
}

}  // namespace tovake
