/*
 * Keeps each object's local placement and derives its world placement when asked. Setters change
 * the local values and mark the subtree stale; Placed then calls Place, which places the ancestors
 * first and combines their result with the local values. The tree itself is held as parent
 * pointers and child lists, with the World's root lists standing in where there is no parent.
 * SetParent changes both ends of that link and lets the World bring activity up to date.
 */
#include "platform/scene/transform.h"

#include <stdexcept>

#include "platform/data/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace tovake {
namespace {

// An axis scaled to nothing has lost its coordinate; 0 stands in for it.
Vec3 Unscaled(Vec3 value, Vec3 scale) {
  for (int axis = 0; axis < 3; ++axis) value[axis] = scale[axis] != 0 ? value[axis] / scale[axis] : 0;
  return value;
}

}  // namespace

void Transform::Describe(Type<Transform>& type) {
  type.Extends<Component>().METHOD(SetLocalPosition).METHOD(SetLocalRotation).METHOD(SetLocalScale);
  type.METHOD(SetAsFirstSibling).METHOD(SetAsLastSibling);
}
REGISTER_TYPE(Transform);

void Transform::SetLocalPosition(Vec3 value) {
  // Setting an equal value raises no event and leaves the cached placement valid.
  if (std::exchange(localPosition, value) != value) MarkStale();
}

void Transform::SetLocalRotation(Quat value) {
  if (std::exchange(localRotation, value) != value) MarkStale();
}

void Transform::SetLocalScale(Vec3 value) {
  if (std::exchange(localScale, value) != value) MarkStale();
}

void Transform::SetPosition(Vec3 value) { SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value); }

void Transform::SetRotation(Quat value) { SetLocalRotation(parent ? Inverse(parent->Rotation()) * value : value); }

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Goes down from the root, undoing one level at a time: the position first, then the rotation,
  // then the scale.
  const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  return Unscaled(Inverse(localRotation) * (inParent - localPosition), localScale);
}

void Transform::Place() const {
  placement = {ComposeMatrix(localPosition, localRotation, localScale), localRotation, localScale,
               placement.revision + 1, false};
  if (!parent) return;
  const Placement& outer = parent->Placed();
  placement.matrix = outer.matrix * placement.matrix;
  placement.rotation = outer.rotation * localRotation;
  placement.scale = outer.scale * localScale;
}

void Transform::MarkStale() {
  // Holds because Place also places every ancestor: a placed child never lies under a stale
  // parent.
  if (placement.stale) return;  // then so is everything below it
  placement.stale = true;
  MovedEvent.Raise();
  for (Transform* child : children) child->MarkStale();
}

Transform& Transform::Root() { return parent ? parent->Root() : *this; }

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  for (Transform* child : children) {
    if (child->GetName() != path.substr(0, slash)) continue;
    // Only the first child with a matching name is searched. For "Stats/Hp", a second child named
    // Stats is not tried if the first has no Hp.
    return slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1));
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  return this == &ancestor || (parent && parent->IsChildOf(ancestor));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPlacement) {
  if (newParent == parent) return;
  if (newParent && newParent->IsChildOf(*this)) throw std::logic_error(DebugName() + " cannot become its own ancestor");

  // A copy, since the cached placement is worked out anew once the parent changes.
  const Placement before = keepWorldPlacement ? Placed() : Placement();
  // Must happen while parent is still the old one, because Siblings picks the list by it.
  std::erase(Siblings(), this);
  parent = newParent;
  Siblings().push_back(this);
  MarkStale();
  if (keepWorldPlacement) {
    SetPositionAndRotation(Vec3(before.matrix[3]), before.rotation);
    // A world scale of 6 under a parent scaled by 2 gives a local scale of 3.
    SetLocalScale(parent ? Unscaled(before.scale, parent->WorldScale()) : before.scale);
  }
  App().GetWorld().Refresh(GetGameObject());
}

std::vector<Transform*>& Transform::Siblings() const {
  return parent ? parent->children : App().GetWorld().RootsBeside(GetGameObject());
}

int Transform::SiblingIndex() const {
  const std::vector<Transform*>& siblings = Siblings();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& siblings = Siblings();
  std::erase(siblings, this);
  // The index counts without the object itself. SetAsLastSibling among three passes 3, which is
  // clamped to the 2 that remain, and so lands at the end.
  siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

}  // namespace tovake
