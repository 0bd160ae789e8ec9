#pragma once

#include "platform/physics/convex_shape.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"

struct btDbvtNode;

namespace tovake {

class Collider;
class Physics;

// Implemented by a component that wants to hear of the trigger contacts of the colliders on its own object.
class TriggerListener {
 public:
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  // Also called when `other` is switched off while inside.
  virtual void OnTriggerExit(Collider& /*other*/) {}

 protected:
  ~TriggerListener() = default;
};

// Gives its object a shape on the object's layer, for as long as it is enabled. The shape follows the transform at
// once; after changing any other setting, or the layer, call Refresh.
class Collider : public Component {
 public:
  static void Describe(Type<Collider>& type);

  virtual ConvexShape GetShape() const = 0;
  Vec3 ClosestPoint(Vec3 point) const { return GetShape().ClosestPoint(point); }
  void Refresh();

  Vec3 center;
  bool isTrigger = false;                // it blocks nothing, and reports the solid colliders that enter it
  LayerMask touches = LayerMask::All();  // the layers that a trigger reports, or that stop a character controller

 private:
  friend class CharacterController;
  friend class Physics;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Kept by Physics while the collider is enabled.
  struct Body {
    Physics* physics = nullptr;
    btDbvtNode* leaf = nullptr;
    ConvexShape shape;
    Vec3 extents;  // of the shape's bounds
    uint32_t order = 0;
    int layer = 0;
    bool moved = false;
  } body;
};

class BoxCollider : public Collider {
 public:
  static void Describe(Type<BoxCollider>& type);
  ConvexShape GetShape() const override;

  Vec3 size{1};
};

class SphereCollider : public Collider {
 public:
  static void Describe(Type<SphereCollider>& type);
  ConvexShape GetShape() const override;

  float radius = 0.5f;
};

// Stands along its own y axis.
class CapsuleCollider : public Collider {
 public:
  static void Describe(Type<CapsuleCollider>& type);
  ConvexShape GetShape() const override;

  float radius = 0.5f;
  float height = 2;
};

// A capsule that walks: it slides along what it meets. It keeps no state between moves but `isGrounded`, so it can be
// placed anywhere through its transform, and the same move from the same place always ends the same.
class CharacterController : public CapsuleCollider {
 public:
  static void Describe(Type<CharacterController>& type);

  void Move(Vec3 motion);

  bool isGrounded = false;  // the last move pressed it onto something level enough to stand on
};

}  // namespace tovake
