/*
 * Resets, turns and empties transforms, and converts layer masks to and from numbers and names.
 * The mask functions build on one another: names are merged by AddToMask, and names and text are
 * read back through MaskToLayerNumbers, so both come out in ascending layer order. Masks are
 * passed by value, so callers must use the returned one.
 */
#include "framework/core/helpers/transform_helpers.h"

#include <bit>

#include "framework/core/pooling/object_pool.h"
#include "platform/text/strings.h"

namespace tovake {
namespace {

constexpr int kLayerCount = 32;

bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Returns a copy, so that a loop can detach children while it walks them.
std::vector<Transform*> ChildrenFromLast(const Transform& transform) {
  return {transform.Children().rbegin(), transform.Children().rend()};
}

}  // namespace

void TransformExtensions::Reset(Transform& transform) {
  transform.SetLocalPosition({});
  transform.SetLocalRotation({});
  transform.SetLocalScale(Vec3(1));
}

void TransformExtensions::LookAtPlanar(Transform& transform, Vec3 position) {
  position.y = transform.Position().y;
  // A point straight above or below leaves no direction once the heights match, so the rotation is
  // then kept.
  if (Normalized(position - transform.Position()) != Vec3()) transform.LookAt(position);
}

void TransformExtensions::ClearChildren(Transform& transform, bool immediate) {
  for (Transform* child : immediate ? ChildrenFromLast(transform) : transform.Children()) {
    // Destruction takes effect at the end of the frame, which is why the child can still be
    // switched off and detached after this call.
    Destroy(child->GetGameObject());
    if (!immediate) continue;
    child->GetGameObject().SetActive(false);
    child->SetParent(nullptr);
  }
}

void TransformExtensions::RecycleChildren(Transform& transform) {
  for (Transform* child : ChildrenFromLast(transform)) ObjectPool::Recycle(child->GetGameObject());
}

void LayerHelper::SetLayerRecursively(GameObject& target, int layer) {
  if (!IsLayer(layer)) return;
  target.layer = layer;
  for (Transform* child : target.GetTransform().Children()) SetLayerRecursively(child->GetGameObject(), layer);
}

void LayerHelper::SetLayerRecursively(GameObject& target, LayerMask layerMask) {
  // Counting trailing zeros gives the lowest set bit: layers 2 and 3 give 2. An empty mask gives
  // the full bit width, which IsLayer rejects, so nothing changes.
  SetLayerRecursively(target, std::countr_zero(layerMask.bits));
}

// The range test comes first, so Contains is asked only about layers 0 to 31.
bool LayerHelper::ContainsLayer(LayerMask mask, int layer) { return IsLayer(layer) && mask.Contains(layer); }

LayerMask LayerHelper::LayerNamesToMask(const std::vector<std::string>& layerNames) {
  return AddToMask({}, layerNames);
}

LayerMask LayerHelper::LayerNumbersToMask(const std::vector<int>& layerNumbers) {
  LayerMask mask;
  for (const int layer : layerNumbers) {
    if (IsLayer(layer)) mask = mask | LayerMask::Of(layer);
  }
  return mask;
}

LayerMask LayerHelper::AddToMask(LayerMask mask, const std::vector<std::string>& layerNames) {
  for (const std::string& name : layerNames) mask = mask | LayerMask::Named(name);
  return mask;
}

LayerMask LayerHelper::RemoveFromMask(LayerMask mask, const std::vector<std::string>& layerNames) {
  // Adding to the inverse clears the bits in the original. Removing layer 2 from {1, 2}: the
  // inverse lacks 1 and 2, gains 2, and inverts back to {1}. Layers that were not in the mask stay
  // out.
  return Inverse(AddToMask(Inverse(mask), layerNames));
}

std::vector<int> LayerHelper::MaskToLayerNumbers(LayerMask mask) {
  std::vector<int> layers;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (mask.Contains(layer)) layers.push_back(layer);
  }
  return layers;
}

std::vector<std::string> LayerHelper::MaskToLayerNames(LayerMask mask) {
  std::vector<std::string> names;
  for (const int layer : MaskToLayerNumbers(mask)) names.push_back(LayerName(layer));
  return names;
}

std::string LayerHelper::MaskToString(LayerMask mask, std::string_view delimiter) {
  return Join(MaskToLayerNames(mask), delimiter);
}

}  // namespace tovake
