#include "framework/ui/widgets/layout_components.h"

#include <algorithm>

#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics_device.h"

namespace tovake {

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

void KeepBelowScreenTop::Describe(Type<KeepBelowScreenTop>& type) { type.Extends<Component>().FIELD(topMargin); }
REGISTER_TYPE(KeepBelowScreenTop);

void KeepBelowScreenTop::OnCreate() { restingPosition = GetTransform().LocalPosition(); }

// Where nothing is drawn, as on a dedicated server, there is nothing to keep in view.
void KeepBelowScreenTop::OnLateUpdate() {
  constexpr Vec2 kDesignSize(1280, 720);  // as a screen canvas measures, which only grows from it
  if (!App().Find<GraphicsDevice>()) return;
  Transform& transform = GetTransform();
  transform.SetLocalPosition(restingPosition);
  const Camera* camera = Camera::Main();
  if (!camera) return;
  const Rect view = camera->PixelRect();
  const Vec2 scales = view.Size() / kDesignSize;
  const float lowest = view.max.y - topMargin * std::min(scales.x, scales.y);
  const Vec3 onScreen = camera->WorldToScreenPoint(transform.Position());
  if (onScreen.z <= 0 || onScreen.y <= lowest) return;
  transform.SetPosition(camera->ScreenToWorldPoint({onScreen.x, lowest, onScreen.z}));
}

}  // namespace tovake
