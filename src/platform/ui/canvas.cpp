/*
 * Lays out UI each frame and answers which object lies under a pointer. Enabled canvases register
 * with the CanvasSystem, and Rebuild walks down from each root canvas. On the way, a UiState is
 * passed by value from parent to child, and the elements on an object change it through Arrange
 * before it is stored with the object's items and handed on. The items are then sorted back to
 * front, and Raycast searches them in reverse, so its answers are as old as the last rebuild.
 */
#include "platform/ui/canvas.h"

#include <tuple>

#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace tovake {
namespace {

Rect ScreenRect() { return {{0, 0}, App().Get<Screen>().size}; }

}  // namespace

void UiElement::Describe(Type<UiElement>& type) { type.Extends<Component>(); }

void Canvas::Describe(Type<Canvas>& type) {
  type.Extends<UiElement>().FIELD(mode).FIELD(sortingOrder).FIELD(referenceSize).OPTIONAL(worldCamera);
}
REGISTER_TYPE(Canvas);

bool Canvas::IsRoot() const {
  const Transform* parent = GetTransform().Parent();
  return !parent || !parent->GetComponentInParent<Canvas>();
}

// A nested canvas defers to the one above it, so a whole tree shares the camera of its root,
// whatever the nested mode says.
Camera* Canvas::EventCamera() const {
  if (!IsRoot()) return GetTransform().Parent()->GetComponentInParent<Canvas>()->EventCamera();
  if (mode == Mode::Screen) return nullptr;
  return worldCamera ? worldCamera.Get() : Camera::Main();
}

// The smaller ratio keeps the whole reference size visible. A 1920x1440 screen with a 1280x720
// reference has ratios 1.5 and 2, so the scale is 1.5 and the canvas measures 1280x960 units.
float Canvas::ScaleFactor() const {
  const Vec2 ratio = ScreenRect().Size() / referenceSize;
  return std::min(ratio.x, ratio.y);
}

Rect Canvas::CoverScreen() {
  const Vec3 centre{ScreenRect().Center(), 0};
  const Vec3 scale{ScaleFactor()};
  Transform& transform = GetTransform();
  // The transform is written only when a value differs, so an unchanged screen causes no transform
  // changes.
  if (transform.LocalScale() != scale) transform.SetLocalScale(scale);
  if (transform.Position() != centre) transform.SetPosition(centre);
  // The rectangle is in canvas units around its centre: (-640, -480) to (640, 480) for the
  // 1920x1440 example.
  return {-centre / scale, centre / scale};
}

void Canvas::Arrange(UiState& state) {
  state.sortingOrder = sortingOrder;
  state.clip = ScreenRect();
}

void Canvas::OnEnable() {
  App().Get<CanvasSystem>().canvases.push_back(this);
  LocalRect(GetTransform());
}

void Canvas::OnDisable() { std::erase(App().Get<CanvasSystem>().canvases, this); }

void CanvasGroup::Describe(Type<CanvasGroup>& type) {
  type.Extends<UiElement>().FIELD(alpha).FIELD(interactable).FIELD(blocksRaycasts);
}
REGISTER_TYPE(CanvasGroup);

void CanvasGroup::Arrange(UiState& state) {
  // Multiplies, so nested groups at 0.5 and 0.5 show at 0.25. Likewise, once a group stops
  // blocking raycasts, no group below can turn that back on. The interactable flag does not travel
  // in the state; Selectable looks it up itself.
  state.tint.a *= Clamp01(alpha);
  state.catchesPointers &= blocksRaycasts;
}

void RectMask::Describe(Type<RectMask>& type) { type.Extends<UiElement>(); }
REGISTER_TYPE(RectMask);

void RectMask::Arrange(UiState& state) {
  const Camera* camera = state.canvas->EventCamera();
  // The clip is kept in screen pixels, so the corners are converted before intersecting. Nested
  // masks can therefore only shrink it.
  const Vec2 min = WorldToScreen(GetTransform().TransformPoint({state.rect.min, 0}), camera);
  const Vec2 max = WorldToScreen(GetTransform().TransformPoint({state.rect.max, 0}), camera);
  state.clip.min = {std::max(state.clip.min.x, min.x), std::max(state.clip.min.y, min.y)};
  state.clip.max = {std::min(state.clip.max.x, max.x), std::min(state.clip.max.y, max.y)};
}

void CanvasSystem::Start() {
  // A second start would subscribe the same handlers again.
  if (std::exchange(started, true)) return;
  App().Get<Input>();  // first, so that it takes in a frame's events before they are delivered
  App().Phase(FramePhase::Input).Subscribe(&App().Get<EventSystem>(), &EventSystem::DeliverInput);
  App().Phase(FramePhase::Layout).Subscribe(this, &CanvasSystem::Rebuild);
}

void CanvasSystem::Rebuild() {
  items.clear();
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas& canvas = *canvases[i];
    // Nested canvases are reached through their root; visiting them here too would list their
    // objects twice.
    if (canvas.IsRoot()) Visit(canvas.GetTransform(), {.rect = LocalRect(canvas.GetTransform()), .canvas = canvas});
  }
  // False sorts before true, so world canvases come first, which is behind. Within equal sorting
  // orders the sequence follows the walk, putting children in front of their parents. It differs
  // for every item, so an unstable sort still gives one definite order.
  const auto depth = [](const Item& item) {
    return std::tuple(item.state.canvas->mode == Canvas::Mode::Screen, item.state.sortingOrder, item.sequence);
  };
  const auto isBehind = [&](const Item& a, const Item& b) { return depth(a) < depth(b); };
  if (!std::is_sorted(items.begin(), items.end(), isBehind)) std::sort(items.begin(), items.end(), isBehind);
}

// Goes by index throughout, since arranging may activate objects.
void CanvasSystem::Visit(Transform& object, UiState state) {
  const auto& components = object.GetGameObject().Components();
  const size_t firstItem = items.size();
  bool isPointerTarget = false;
  for (size_t i = 1; i < components.size(); ++i) {
    Component& component = *components[i];
    if (!component.IsEnabled()) continue;
    isPointerTarget |= dynamic_cast<PointerListener*>(&component) != nullptr;
    auto* element = dynamic_cast<UiElement*>(&component);
    if (!element) continue;
    Guarded(element, [&] { element->Arrange(state); });
    if (auto* graphic = dynamic_cast<Graphic*>(element)) {
      // Only the graphic is noted for now. The rest is filled in after the loop, because a later
      // component on the same object may still change the state.
      items.push_back({.graphic = graphic});
      isPointerTarget |= graphic->raycastTarget;
    }
  }
  isPointerTarget &= state.catchesPointers;
  // An object that listens for pointers but draws nothing gets an item without a graphic, so that
  // Raycast can find it.
  if (isPointerTarget && items.size() == firstItem) items.emplace_back();
  for (size_t i = firstItem; i < items.size(); ++i) {
    items[i] = {object.GetGameObject(), items[i].graphic, state, isPointerTarget, i};
  }

  // Copied because state.rect is overwritten for each child, while every child must be placed in
  // the rectangle of this object.
  const Rect rect = state.rect;
  for (int i = 0; i < object.ChildCount(); ++i) {
    Transform& child = object.GetChild(i);
    if (!child.GetGameObject().IsActiveSelf()) continue;
    RectTransform* childRect = child.GetComponent<RectTransform>();
    state.rect = childRect ? childRect->PlaceIn(rect) : rect;
    Visit(child, state);
  }
}

const CanvasSystem::Item* CanvasSystem::Raycast(Vec2 screen, bool (*ignored)(const GameObject&)) const {
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    // Objects may have been destroyed or switched off since the rebuild, so the references are
    // checked again.
    if (!item->isPointerTarget || !item->object || !item->object->IsActiveInHierarchy()) continue;
    if (!item->state.canvas || !item->state.clip.Contains(screen)) continue;
    // The clip is tested in screen pixels, but the rectangle in the object's own space, which
    // takes its rotation and scale into account.
    const Vec2 local = ScreenToLocal(item->object->GetTransform(), screen, item->state.canvas->EventCamera());
    if (item->state.rect.Contains(local) && !(ignored && ignored(*item->object))) return &*item;
  }
  return nullptr;
}

}  // namespace tovake
