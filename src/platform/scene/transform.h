#pragma once

#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tovake {

// An object's place in the tree and in space. Every GameObject has one. What is not called local is in world space.
class Transform final : public Component {
 public:
  static void Describe(Type<Transform>& type);

  Vec3 LocalPosition() const { return localPosition; }
  Quat LocalRotation() const { return localRotation; }
  Vec3 LocalScale() const { return localScale; }
  void SetLocalPosition(Vec3 value);
  void SetLocalRotation(Quat value);
  void SetLocalScale(Vec3 value);

  // A root's own position and rotation are its world ones, and are read without working out the rest.
  Vec3 Position() const { return parent ? Vec3(LocalToWorld()[3]) : localPosition; }
  Quat Rotation() const { return parent ? Placed().rotation : localRotation; }
  // Exact unless a rotated object lies under an unevenly scaled one.
  Vec3 WorldScale() const { return Placed().scale; }
  void SetPosition(Vec3 value);
  void SetRotation(Quat value);
  void SetPositionAndRotation(Vec3 position, Quat rotation);

  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  void LookAt(Vec3 point, Vec3 up = kUp) { SetRotation(LookRotation(point - Position(), up)); }

  const Mat4& LocalToWorld() const { return Placed().matrix; }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // Differs from an earlier reading if the object, or an ancestor, has been moved since.
  uint32_t Revision() const { return Placed().revision; }
  // Raised when it or an ancestor moves, once until its placement is next worked out (which a root's Position and
  // Rotation do not need). A handler must not read it.
  Event<> MovedEvent;

  Transform* Parent() const { return parent; }
  Transform& Root();
  // Copy the list before a loop that moves children to another parent.
  const std::vector<Transform*>& Children() const { return children; }
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform& GetChild(int index) const { return *children.at(static_cast<size_t>(index)); }
  // A descendant by its path of names, such as "Stats/Hp", active or not.
  Transform* Find(std::string_view path) const;
  // True for the object itself too.
  bool IsChildOf(const Transform& ancestor) const;

  // None is the scene's root. The object becomes the last child.
  void SetParent(Transform* newParent, bool keepWorldPlacement = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class World;

  struct Placement {
    Mat4 matrix;
    Quat rotation;
    Vec3 scale;
    uint32_t revision = 0;
    bool stale = true;
  };

  const Placement& Placed() const {
    if (placement.stale) Place();
    return placement;
  }
  void Place() const;
  void MarkStale();
  std::vector<Transform*>& Siblings() const;

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1};
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  mutable Placement placement;
};

}  // namespace tovake
