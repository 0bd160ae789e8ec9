/*
 * Lays out grids of children, fits images to a box, scrolls and turns things, and places the
 * labels that float over the world. Most of these components act alone, on their own object or on
 * one they refer to. The labels share one registry instead: each joins it while enabled, and the
 * first to be presented in a frame places them all. That pass puts the labels back at rest,
 * projects them to pixels, hands those in view to the solver and writes its answers back by index.
 */
#include "framework/ui/widgets/layout_components.h"

#include <algorithm>

#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tovake {
void FlexibleLayoutGroup::Describe(Type<FlexibleLayoutGroup>& type) {
  type.Extends<Component>().FIELD(fitType).FIELD(rows).FIELD(columns).FIELD(cellSize).FIELD(spacing).FIELD(padding);
  type.FIELD(fitX).FIELD(fitY).FIELD(autoCalculateChildLayout).METHOD(CalculateLayout);
}
REGISTER_TYPE(FlexibleLayoutGroup);

// CountCells has to come first: it leaves at least one row and one column, by which PlaceChildren
// divides. Nested groups come after this one, so a nested group that is a direct child fits its
// cells to the size it has just been given.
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
    // These modes write over the rows and columns that were set, and fit both axes. Five children
    // give ceil(√5) = 3 of each, which Uniform keeps as 3 by 3.
    rows = columns = CeilToInt(std::sqrt(static_cast<float>(count)));
    fitX = fitY = true;
  }
  // Rounds up, so a last row that is partly full still counts. With five children, Width keeps 3
  // columns and needs (5 + 2) / 3 = 2 rows, while Height keeps 3 rows and needs 2 columns.
  if (fitType == Width || fitType == FixedColumn) rows = (count + columns - 1) / columns;
  if (fitType == Height || fitType == FixedRow) columns = (count + rows - 1) / rows;
  return true;
}

void FlexibleLayoutGroup::PlaceChildren() {
  const Vec2 counts(columns, rows);
  // What is left after the gaps and the padding is shared out. A width of 340 with 3 columns, gaps
  // of 10 and 20 of padding in all gives (340 - 20 - 20) / 3 = 100 for each cell.
  const Vec2 fitted = (LocalRect(GetTransform()).Size() - spacing * (counts - 1.0f) - padding.Size()) / counts;
  cellSize = {fitX ? fitted.x : cellSize.x, fitY ? fitted.y : cellSize.y};

  for (int i = 0; i < GetTransform().ChildCount(); ++i) {
    RectTransform* child = GetTransform().GetChild(i).GetComponent<RectTransform>();
    // A child without a RectTransform is passed over, but its cell stays empty, as the cell
    // follows from the child's index.
    if (!child) continue;
    // Cells fill row by row: with 3 columns, child 4 goes to column 1 of row 1, counted from 0.
    // The inset grows downwards, hence the minus sign where it becomes a position.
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
  // Without a sprite there is no size to fit, so the image keeps the one it had.
  if (!spr) return;
  if (!preferredWidth && !preferredHeight) return image->SetNativeSize();

  const Vec2 size = spr->size;
  // One factor for both axes keeps the sprite's proportions, and INFINITY takes a limit out of the
  // choice. A sprite of 200 by 100 in a box of 100 by 100 gets min(0.5, 1) = 0.5 and becomes 100
  // by 50. At least one side has a limit here, so the factor is not left infinite.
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
  // Dropping whole textures keeps the numbers small, so that a long scroll loses no precision. The
  // sign stays: 1.03 becomes 0.03, and -1.03 becomes -0.03.
  rawImage->uvPosition = {std::fmod(moved.x, 1.0f), std::fmod(moved.y, 1.0f)};
}

void HoldAndRotateUI::Describe(Type<HoldAndRotateUI>& type) {
  type.Extends<Component>().OPTIONAL(target).FIELD(rotateSpeed).FIELD(invertValue).METHOD(SetTarget);
}
REGISTER_TYPE(HoldAndRotateUI);

void HoldAndRotateUI::OnPointerDown(const PointerEvent&) {
  isHolding = true;
  // Measures the first turn from the press, not from where the pointer was at the last update.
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
  // Hiders are counted, since screens that hide the labels may overlap. With two of them the count
  // goes 1, 2, 1, 0, and the labels come back at the second stop.
  if (registry->hiders++ > 0) return;
  for (const Ref<ScreenLabelPlacement>& label : registry->labels) label->SetDrawn(false);
}

void ScreenLabelPlacement::StopHiding() {
  if (registry->hiders == 0 || --registry->hiders > 0) return;
  for (const Ref<ScreenLabelPlacement>& label : registry->labels) label->SetDrawn(true);
}

void ScreenLabelPlacement::SetDrawn(bool isDrawn) {
  // Switches the canvas and not the object, so that OnDisable does not run and the label stays in
  // the registry. Whatever else that canvas draws goes with it.
  if (Canvas* canvas = GetComponentInParent<Canvas>()) canvas->SetEnabled(isDrawn);
}

void ScreenLabelPlacement::OnCreate() {
  // Taken once. PlaceAll starts from these values, so a local move or scale given to the label
  // from elsewhere lasts until the next pass at most.
  restingPosition = GetTransform().LocalPosition();
  restingScale = GetTransform().LocalScale();
}

void ScreenLabelPlacement::OnEnable() {
  // A label that comes back counts as new, with no claim on the place it had before.
  lastOffset.reset();
  registry->labels.emplace_back(this);
  // StartHiding reached the labels that were enabled then, so one that comes later has to hide
  // itself.
  if (registry->hiders > 0) SetDrawn(false);
}

void ScreenLabelPlacement::OnDisable() {
  GetTransform().SetLocalPosition(restingPosition);
  GetTransform().SetLocalScale(restingScale);
  std::erase(registry->labels, Ref(this));
}

void ScreenLabelPlacement::OnPresent() {
  // Each active label gets this call, and the frame number lets the first one through for all.
  if (registry->laidOutFrame == App().clock.frameCount) return;
  registry->laidOutFrame = App().clock.frameCount;
  if (const Camera* camera = Camera::Main()) PlaceAll(*camera);
}

void ScreenLabelPlacement::PlaceAll(const Camera& camera) {
  constexpr Vec2 kDesignSize(1280, 720);  // as a screen canvas measures, which only grows from it
  const Rect view = camera.PixelRect();
  const Vec2 scales = view.Size() / kDesignSize;
  // The tighter side decides: a view of 2560 by 1080 gives 2 and 1.5, so a unit covers 1.5 pixels.
  const float pixelsPerUnit = std::min(scales.x, scales.y);

  Registry& labels = *registry;
  // The three lists are filled together, so that one index means the same label in each of them
  // and in the solver's answer.
  labels.inView.clear();
  labels.depths.clear();
  labels.toPlace.clear();
  for (ScreenLabelPlacement* label : labels.labels) {
    Transform& transform = label->GetTransform();
    // Last frame's move and scale have to go before anything is measured, or they would add up
    // from frame to frame.
    transform.SetLocalPosition(label->restingPosition);
    transform.SetLocalScale(label->restingScale);
    const Vec3 onScreen = camera.WorldToScreenPoint(transform.Position());
    // A point behind the camera has no true place on the screen.
    if (onScreen.z <= 0) {
      label->lastOffset.reset();
      continue;
    }
    // How many pixels one of its units covers there, measured upwards on the screen.
    const Vec3 unitAbove = transform.Position() + camera.GetTransform().Up() * transform.WorldScale().y;
    float pixelsPerOwnUnit = std::abs(camera.WorldToScreenPoint(unitAbove).y - onScreen.y);
    // A label further out than half its width at a side, or than its margin above the top, goes with a thing out of
    // view: it is left where it is, rather than brought in over what the screen shows.
    const Vec2 restingFootprint = label->footprint * pixelsPerOwnUnit;
    const float topMargin = label->topMargin * pixelsPerUnit;
    if (onScreen.x < view.min.x - restingFootprint.x / 2 || onScreen.x > view.max.x + restingFootprint.x / 2 ||
        onScreen.y > view.max.y + topMargin || onScreen.y < view.min.y) {
      label->lastOffset.reset();
      continue;
    }
    // Enlarges a far label and raises its pixel measure alike, so that the solver gets the
    // footprint that is drawn. With a smallest of 0.75 pixels a unit and 0.3 measured, the scale
    // grows 2.5 times.
    if (const float smallest = label->smallestScale * pixelsPerUnit;
        pixelsPerOwnUnit > 0 && pixelsPerOwnUnit < smallest) {
      transform.SetLocalScale(label->restingScale * (smallest / pixelsPerOwnUnit));
      pixelsPerOwnUnit = smallest;
    }
    labels.inView.push_back(label);
    labels.depths.push_back(onScreen.z);
    labels.toPlace.push_back({.at = Vec2(onScreen),
                              .footprint = label->footprint * pixelsPerOwnUnit,
                              .rise = label->rise * pixelsPerOwnUnit,
                              .highest = view.max.y - topMargin,
                              .yields = label->yields,
                              .shown = labels.toPlace.size(),
                              .lastOffset = label->lastOffset});
  }
  // Owners are indices into the finished list, so they wait until all labels in view are known.
  for (size_t i = 0; i < labels.inView.size(); ++i) {
    if (labels.inView[i]->yields) labels.toPlace[i].owner = labels.inView[i]->FindOwner(labels.inView);
  }

  const std::span<const PlacedLabel> placed = labels.solver.Place(view, labels.toPlace);
  for (size_t i = 0; i < placed.size(); ++i) {
    ScreenLabelPlacement& label = *labels.inView[i];
    if (placed[i].isDrawn) {
      // Goes back into the world at the label's own depth, so making way does not change its size
      // on the screen.
      label.GetTransform().SetPosition(camera.ScreenToWorldPoint({placed[i].at, labels.depths[i]}));
      if (placed[i].scale != 1) label.GetTransform().SetLocalScale(label.GetTransform().LocalScale() * placed[i].scale);
      label.lastOffset = placed[i].offset;
    } else {
      // A scale of zero hides it for this frame alone, as the next pass starts from the resting
      // scale. The canvas is left to StartHiding and StopHiding.
      label.GetTransform().SetLocalScale(Vec3());
      label.lastOffset.reset();
    }
  }
}

int ScreenLabelPlacement::FindOwner(const std::vector<ScreenLabelPlacement*>& inView) const {
  // Climbs from the parent until a group holds a label that does not yield, so a number under a
  // hero finds that hero's name before any other.
  for (const Transform* group = GetTransform().Parent(); group; group = group->Parent()) {
    int owner = -1;
    for (size_t i = 0; i < inView.size(); ++i) {
      if (inView[i]->yields || !inView[i]->GetTransform().IsChildOf(*group)) continue;
      // Two labels in one group leave the owner in doubt, and each wider group would hold both
      // again, so the search ends.
      if (owner >= 0) return -1;
      owner = static_cast<int>(i);
    }
    if (owner >= 0) return owner;
  }
  return -1;
}

void HideScreenLabelsOnEnable::Describe(Type<HideScreenLabelsOnEnable>& type) { type.Extends<Component>(); }
REGISTER_TYPE(HideScreenLabelsOnEnable);

void PlaceUnderScreenRect::Describe(Type<PlaceUnderScreenRect>& type) {
  type.Extends<Component>().FIELD(rect).OPTIONAL(screenOffset).With(OnlyShows{FrameHook::LateUpdate});
}
REGISTER_TYPE(PlaceUnderScreenRect);

void PlaceUnderScreenRect::OnLateUpdate() {
  constexpr Vec2 kDesignSize(1280, 720);
  const Camera* camera = Camera::Main();
  if (!camera) return;
  const Vec2 scales = camera->PixelRect().Size() / kDesignSize;
  // The offset is turned into pixels before it is added: at 1920 by 1080, 40 units are 60 pixels.
  const Vec2 under = WorldRect(*rect).Center() + screenOffset * std::min(scales.x, scales.y);
  // Keeping the present depth moves the object across the view, neither nearer nor further.
  const float depth = camera->WorldToScreenPoint(GetTransform().Position()).z;
  GetTransform().SetPosition(camera->ScreenToWorldPoint({under, depth}));
}

}  // namespace tovake
