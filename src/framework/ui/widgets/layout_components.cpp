#include "framework/ui/widgets/layout_components.h"

#include <algorithm>

#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tovake {
namespace {

float DistanceToSegment(Vec2 point, Vec2 from, Vec2 to) {
  const Vec2 along = to - from;
  const float length = Dot(along, along);
  return Distance(point, from + along * (length > 0 ? std::clamp(Dot(point - from, along) / length, 0.0f, 1.0f) : 0));
}

}  // namespace

void FlexibleLayoutGroup::Describe(Type<FlexibleLayoutGroup>& type) {
  type.Extends<Component>().FIELD(fitType).FIELD(rows).FIELD(columns).FIELD(cellSize).FIELD(spacing).FIELD(padding);
  type.FIELD(fitX).FIELD(fitY).FIELD(autoCalculateChildLayout).METHOD(CalculateLayout);
}
REGISTER_TYPE(FlexibleLayoutGroup);

void FlexibleLayoutGroup::CalculateLayout() {
  if (CountCells()) PlaceChildren();
  if (!autoCalculateChildLayout) return;
  for (FlexibleLayoutGroup* group : GetComponentsInChildren<FlexibleLayoutGroup>()) {
    if (group != this && group->CountCells()) group->PlaceChildren();
  }
}

bool FlexibleLayoutGroup::CountCells() {
  using enum FitType;
  const int count = GetTransform().ChildCount();
  if (count == 0 || (fitType == FixedRow && rows < 1) || (fitType == FixedColumn && columns < 1)) return false;
  if (fitType != FixedRow && fitType != FixedColumn) {
    rows = columns = CeilToInt(std::sqrt(static_cast<float>(count)));
    fitX = fitY = true;
  }
  if (fitType == Width || fitType == FixedColumn) rows = (count + columns - 1) / columns;
  if (fitType == Height || fitType == FixedRow) columns = (count + rows - 1) / rows;
  return true;
}

void FlexibleLayoutGroup::PlaceChildren() {
  const Vec2 counts(columns, rows);
  const Vec2 fitted = (LocalRect(GetTransform()).Size() - spacing * (counts - 1.0f) - padding.Size()) / counts;
  cellSize = {fitX ? fitted.x : cellSize.x, fitY ? fitted.y : cellSize.y};

  for (int i = 0; i < GetTransform().ChildCount(); ++i) {
    RectTransform* child = GetTransform().GetChild(i).GetComponent<RectTransform>();
    if (!child) continue;
    const Vec2 inset = Vec2(padding.left, padding.top) + Vec2(i % columns, i / columns) * (cellSize + spacing);
    child->pivot = child->Pivot();
    child->anchor = Alignment::TopLeft;
    child->size = cellSize;
    child->SetAnchoredPosition({inset.x, -inset.y});
  }
}

void ImageSpriteReplacer::Describe(Type<ImageSpriteReplacer>& type) {
  type.Extends<Component>().FIELD(preferredWidth).FIELD(targetWidth).FIELD(preferredHeight).FIELD(targetHeight);
  type.FIELD(allowEnlargement).METHOD(SetSprite);
}
REGISTER_TYPE(ImageSpriteReplacer);

void ImageSpriteReplacer::SetSprite(Ref<Sprite> spr) {
  const Ref<Image> image = GetComponent<Image>();
  image->sprite = spr;
  if (!spr) return;
  if (!preferredWidth && !preferredHeight) return image->SetNativeSize();

  const Vec2 size = spr->size;
  const float factor = std::min({preferredWidth ? targetWidth / size.x : INFINITY,
                                 preferredHeight ? targetHeight / size.y : INFINITY, allowEnlargement ? INFINITY : 1});
  Ref(GetComponent<RectTransform>())->size = size * factor;
}

void AutoAssignCanvasCamera::Describe(Type<AutoAssignCanvasCamera>& type) {
  type.Extends<Component>().OPTIONAL(canvas);
}
REGISTER_TYPE(AutoAssignCanvasCamera);

// Not at creation: a camera that comes later in the scene is not enabled by then.
void AutoAssignCanvasCamera::OnStart() {
  if (!canvas) canvas = GetComponent<Canvas>();
  if (canvas) canvas->worldCamera = Camera::Main();
}

void RawImageUVRectScroller::Describe(Type<RawImageUVRectScroller>& type) {
  type.Extends<Component>().FIELD(rawImage).FIELD(scrollSpeed);
}
REGISTER_TYPE(RawImageUVRectScroller);

void RawImageUVRectScroller::OnUpdate() {
  const Vec2 moved = rawImage->uvPosition + scrollSpeed * App().clock.deltaTime;
  rawImage->uvPosition = {std::fmod(moved.x, 1.0f), std::fmod(moved.y, 1.0f)};
}

void HoldAndRotateUI::Describe(Type<HoldAndRotateUI>& type) {
  type.Extends<Component>().OPTIONAL(target).FIELD(rotateSpeed).FIELD(invertValue).METHOD(SetTarget);
}
REGISTER_TYPE(HoldAndRotateUI);

void HoldAndRotateUI::OnPointerDown(const PointerEvent&) {
  isHolding = true;
  lastPointerPos = App().Get<Input>().mousePosition;
}

void HoldAndRotateUI::OnUpdate() {
  const Vec2 pointer = App().Get<Input>().mousePosition;
  if (isHolding && target) {
    const float degrees = (pointer.x - lastPointerPos.x) * rotateSpeed * App().clock.deltaTime;
    target->SetLocalRotation(target->LocalRotation() * AngleAxis(invertValue ? -degrees : degrees, kUp));
  }
  lastPointerPos = pointer;
}

void ScreenLabelPlacement::Describe(Type<ScreenLabelPlacement>& type) {
  type.Extends<Component>()
      .FIELD(topMargin)
      .OPTIONAL(smallestScale)
      .OPTIONAL(footprint)
      .OPTIONAL(yields)
      .OPTIONAL(rise);
}
REGISTER_TYPE(ScreenLabelPlacement);

void ScreenLabelPlacement::StartHiding() {
  if (registry->hiders++ > 0) return;
  for (const Ref<ScreenLabelPlacement>& label : registry->labels) label->SetDrawn(false);
}

void ScreenLabelPlacement::StopHiding() {
  if (registry->hiders == 0 || --registry->hiders > 0) return;
  for (const Ref<ScreenLabelPlacement>& label : registry->labels) label->SetDrawn(true);
}

void ScreenLabelPlacement::SetDrawn(bool isDrawn) {
  if (Canvas* canvas = GetComponentInParent<Canvas>()) canvas->SetEnabled(isDrawn);
}

void ScreenLabelPlacement::OnCreate() {
  restingPosition = GetTransform().LocalPosition();
  restingScale = GetTransform().LocalScale();
}

void ScreenLabelPlacement::OnEnable() {
  registry->labels.emplace_back(this);
  if (registry->hiders > 0) SetDrawn(false);
}

void ScreenLabelPlacement::OnDisable() {
  GetTransform().SetLocalPosition(restingPosition);
  GetTransform().SetLocalScale(restingScale);
  std::erase(registry->labels, Ref(this));
}

// Where nothing is drawn, as on a dedicated server, there is nothing to keep readable.
void ScreenLabelPlacement::OnLateUpdate() {
  if (App().settings.showsNothing) return LeaveFrameHook(FrameHook::LateUpdate);
  if (registry->laidOutFrame == App().clock.frameCount || !App().Find<GraphicsDevice>()) return;
  registry->laidOutFrame = App().clock.frameCount;
  if (const Camera* camera = Camera::Main()) PlaceAll(*camera);
}

void ScreenLabelPlacement::PlaceAll(const Camera& camera) {
  constexpr Vec2 kDesignSize(1280, 720);  // as a screen canvas measures, which only grows from it
  // How far, in its own heights, a label that yields may move from its place to find room. One that finds none so near
  // is not drawn: in a scrum a number far from its hero, or nearer another's, tells the player something false.
  constexpr float kFarthestMove = 3;
  const Rect view = camera.PixelRect();
  const Vec2 scales = view.Size() / kDesignSize;
  const float pixelsPerUnit = std::min(scales.x, scales.y);

  std::vector<Placed>& placed = registry->placed;
  placed.clear();
  for (const Ref<ScreenLabelPlacement>& label : registry->labels) {
    Transform& transform = label->GetTransform();
    transform.SetLocalPosition(label->restingPosition);
    transform.SetLocalScale(label->restingScale);
    const Vec3 onScreen = camera.WorldToScreenPoint(transform.Position());
    if (onScreen.z <= 0) continue;
    // How many pixels one of its units covers there, measured upwards on the screen.
    const Vec3 unitAbove = transform.Position() + camera.GetTransform().Up() * transform.WorldScale().y;
    float pixelsPerOwnUnit = std::abs(camera.WorldToScreenPoint(unitAbove).y - onScreen.y);
    // A label further out than half its width at a side, or than its margin above the top, goes with a thing out of
    // view: it is left where it is, rather than brought in over what the screen shows.
    const Vec2 restingFootprint = label->footprint * pixelsPerOwnUnit;
    const float topMargin = label->topMargin * pixelsPerUnit;
    if (onScreen.x < view.min.x - restingFootprint.x / 2 || onScreen.x > view.max.x + restingFootprint.x / 2 ||
        onScreen.y > view.max.y + topMargin || onScreen.y < view.min.y) {
      continue;
    }
    if (const float smallest = label->smallestScale * pixelsPerUnit;
        pixelsPerOwnUnit > 0 && pixelsPerOwnUnit < smallest) {
      transform.SetLocalScale(label->restingScale * (smallest / pixelsPerOwnUnit));
      pixelsPerOwnUnit = smallest;
    }
    // Nor does a label with a footprint leave the screen at a side, where a hero may stand half out of view.
    const Vec2 footprint = label->footprint * pixelsPerOwnUnit;
    Vec3 at = onScreen;
    if (footprint.x > 0)
      at.x = std::clamp(at.x, view.min.x + footprint.x / 2, std::max(view.min.x, view.max.x - footprint.x / 2));
    placed.push_back({label, at, at, footprint, label->rise * pixelsPerOwnUnit, placed.size()});
  }
  // Those that do not yield first. Then the nearest first, which are lowest on the screen: each keeps its place, and
  // the farther ones make way. Of two at the same height, such as two numbers that popped up over one hero, the newer
  // keeps its place and the older, which has already begun to rise, moves on up.
  std::ranges::sort(placed, [](const Placed& a, const Placed& b) {
    if (a.label->yields != b.label->yields) return b.label->yields;
    return a.onScreen.y < b.onScreen.y || (a.onScreen.y == b.onScreen.y && a.shown > b.shown);
  });
  // Moves a label up (or down) past each one placed before it that it overlaps, until it overlaps none of them.
  const auto makeWay = [&](size_t i, float direction) {
    Vec3& at = placed[i].onScreen;
    const Vec2 footprint = placed[i].footprint;
    // Each pass moves it past one more label at least, so as many passes as labels before it are enough.
    bool moved = footprint.x > 0 && footprint.y > 0;
    for (size_t pass = 0; moved && pass <= i; ++pass) {
      moved = false;
      for (size_t j = 0; j < i; ++j) {
        const Vec3& other = placed[j].onScreen;
        const Vec2 otherFootprint = placed[j].footprint;
        if (otherFootprint.x <= 0 || otherFootprint.y <= 0) continue;
        const Vec2 room = (footprint + otherFootprint) / 2.0f;
        // It is kept clear of the whole of its rise under a label that stays, and under one that rises too where it
        // goes down, since those placed before it came later and rise later. Over an older one it may rise with it.
        const float rise = placed[j].label->yields && direction > 0 ? 0 : placed[i].rise;
        // The same sums as the places given below, so that a label given one of them overlaps no more.
        if (std::abs(at.x - other.x) < room.x && at.y < other.y + room.y && at.y > other.y - room.y - rise) {
          at.y = direction > 0 ? other.y + room.y : other.y - room.y - rise;
          moved = true;
        }
      }
    }
  };
  const auto highest = [&](const Placed& one) { return view.max.y - one.label->topMargin * pixelsPerUnit; };
  const size_t firstYielding = static_cast<size_t>(
      std::ranges::find_if(placed, [](const Placed& one) { return one.label->yields; }) - placed.begin());
  for (size_t i = 0; i < firstYielding; ++i) {
    Vec3& at = placed[i].onScreen;
    makeWay(i, 1);
    // Up there it would slide under the top bar: it stays below it, and below the labels that it meets there.
    if (at.y > highest(placed[i])) {
      at.y = highest(placed[i]);
      makeWay(i, -1);
    }
  }

  // The label of the thing that a yielding one belongs to, such as the name over the hero that a number pops up over:
  // the one label that does not yield under the nearest parent of it that has any.
  const auto ownerOf = [&](const Placed& yielding) -> const Placed* {
    for (const Transform* group = yielding.label->GetTransform().Parent(); group; group = group->Parent()) {
      const Placed* owner = nullptr;
      for (size_t j = 0; j < firstYielding; ++j) {
        if (!placed[j].label->GetTransform().IsChildOf(*group)) continue;
        if (owner) return nullptr;
        owner = &placed[j];
      }
      if (owner) return owner;
    }
    return nullptr;
  };
  for (size_t i = firstYielding; i < placed.size(); ++i) {
    Placed& label = placed[i];
    const Placed* owner = ownerOf(label);
    // It moves with the label of its thing where that has made way, and it is seen as its thing's where it is nearer
    // that thing's label, or the place of its yielding labels over it, than any other thing's.
    const Vec3 moved = owner ? owner->onScreen - owner->resting : Vec3();
    const Vec3 start = label.resting + moved;
    const Vec2 overOwner = owner ? Vec2(label.resting - owner->resting) : Vec2();
    const auto fromThing = [&](const Placed& thing, Vec3 at) {
      return DistanceToSegment(Vec2(at), Vec2(thing.onScreen), Vec2(thing.onScreen) + overOwner);
    };
    const auto isOwn = [&](Vec3 at) {
      if (!owner) return true;
      const float fromOwn = fromThing(*owner, at);
      for (size_t j = 0; j < firstYielding; ++j) {
        if (&placed[j] != owner && fromThing(placed[j], at) < fromOwn) return false;
      }
      return true;
    };
    const Vec2 size = label.footprint;
    const auto isOnScreen = [&](Vec3 at) {
      constexpr float kTolerance = 0.5f;  // pixels, for a label kept at a side
      return at.x - size.x / 2 >= view.min.x - kTolerance && at.x + size.x / 2 <= view.max.x + kTolerance &&
             at.y - size.y / 2 >= view.min.y && at.y <= highest(label);
    };
    const float farthest = kFarthestMove * size.y;
    Vec3& at = label.onScreen;
    bool fits = false;
    // Over its thing's label, in its own column first, then a step to the left, then one to the right.
    for (const float side : {0.0f, -1.0f, 1.0f}) {
      at = start;
      at.x += size.x * side;
      makeWay(i, 1);
      fits = at.y - start.y <= farthest && isOnScreen(at) && isOwn(at);
      if (fits) break;
    }
    // Then under that label, over the thing itself, as where the top bar leaves no room over it.
    if (!fits) {
      at = start;
      at.y = std::min(at.y, highest(label));
      makeWay(i, -1);
      fits = start.y - at.y <= farthest + label.rise + (owner ? owner->footprint.y : 0) && isOnScreen(at) && isOwn(at);
    }
    if (!fits) {
      label.footprint = Vec2();
      label.isDrawn = false;
    }
  }

  for (const Placed& label : placed) {
    Transform& transform = label.label->GetTransform();
    if (label.isDrawn) {
      transform.SetPosition(camera.ScreenToWorldPoint(label.onScreen));
    } else {
      transform.SetLocalScale(Vec3());
    }
  }
}

void HideScreenLabelsOnEnable::Describe(Type<HideScreenLabelsOnEnable>& type) { type.Extends<Component>(); }
REGISTER_TYPE(HideScreenLabelsOnEnable);

void PlaceUnderScreenRect::Describe(Type<PlaceUnderScreenRect>& type) {
  type.Extends<Component>().FIELD(rect).OPTIONAL(screenOffset);
}
REGISTER_TYPE(PlaceUnderScreenRect);

void PlaceUnderScreenRect::OnLateUpdate() {
  if (App().settings.showsNothing) return LeaveFrameHook(FrameHook::LateUpdate);
  constexpr Vec2 kDesignSize(1280, 720);
  if (!App().Find<GraphicsDevice>()) return;
  const Camera* camera = Camera::Main();
  if (!camera) return;
  const Vec2 scales = camera->PixelRect().Size() / kDesignSize;
  const Vec2 under = WorldRect(*rect).Center() + screenOffset * std::min(scales.x, scales.y);
  const float depth = camera->WorldToScreenPoint(GetTransform().Position()).z;
  GetTransform().SetPosition(camera->ScreenToWorldPoint({under, depth}));
}

}  // namespace tovake
