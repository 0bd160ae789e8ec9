/*
 * Connects scene components to the physics world. Enabling a collider adds it to Physics and
 * disabling removes it, and body.physics tells whether it is registered. GetShape builds a
 * world-space shape from the current transform and the collider's own settings, and
 * CharacterController lets Physics work out how far it can go before moving its transform.
 */
#include "platform/physics/collider.h"

#include <glm/common.hpp>

#include "platform/data/describe.h"
#include "platform/physics/physics.h"

namespace tovake {

void Collider::Describe(Type<Collider>& type) {
  type.Extends<Component>().FIELD(center).FIELD(isTrigger).FIELD(touches);
}

// Removes and adds the collider again, so that Physics takes it in with its present settings. A
// collider that is not registered needs nothing.
void Collider::Refresh() {
  if (!body.physics) return;
  OnDisable();
  OnEnable();
}

void Collider::OnCreate() {
  GetTransform().MovedEvent.Subscribe(this, [this] {
    // The subscription lasts while the collider is disabled too, hence the check.
    if (body.physics) body.physics->NoteMoved(*this);
  });
}

void Collider::OnEnable() { App().Get<Physics>().Add(*this); }

void Collider::OnDisable() { body.physics->Remove(*this); }

void BoxCollider::Describe(Type<BoxCollider>& type) { type.Extends<Collider>().FIELD(size); }
REGISTER_TYPE(BoxCollider);

ConvexShape BoxCollider::GetShape() const {
  const Transform& transform = GetTransform();
  // The absolute value keeps a mirrored object's half extents positive: size 2 at scale -3 gives
  // 3.
  return ConvexShape::Box(transform.TransformPoint(center), glm::abs(size * transform.WorldScale()) / 2.0f,
                          transform.Rotation());
}

void SphereCollider::Describe(Type<SphereCollider>& type) { type.Extends<Collider>().FIELD(radius); }
REGISTER_TYPE(SphereCollider);

ConvexShape SphereCollider::GetShape() const {
  const Vec3 scale = glm::abs(GetTransform().WorldScale());
  // A sphere cannot stretch into an ellipsoid, so the largest axis decides: radius 0.5 at scale
  // (1, 2, 3) becomes 1.5.
  return ConvexShape::Sphere(GetTransform().TransformPoint(center), radius * std::max({scale.x, scale.y, scale.z}));
}

void CapsuleCollider::Describe(Type<CapsuleCollider>& type) { type.Extends<Collider>().FIELD(radius).FIELD(height); }
REGISTER_TYPE(CapsuleCollider);

ConvexShape CapsuleCollider::GetShape() const {
  const Transform& transform = GetTransform();
  const Vec3 scale = glm::abs(transform.WorldScale());
  // Only x and z widen the capsule, and y alone scales its height.
  return ConvexShape::Capsule(transform.TransformPoint(center), radius * std::max(scale.x, scale.z), height * scale.y,
                              transform.Rotation());
}

void CharacterController::Describe(Type<CharacterController>& type) { type.Extends<CapsuleCollider>(); }
REGISTER_TYPE(CharacterController);

void CharacterController::Move(Vec3 motion) {
  // A refused move leaves both the position and isGrounded from the last one.
  if (!body.physics || !IsFinite(motion)) return;
  const Physics::Slide slide = body.physics->SlideAlong(*this, motion);
  isGrounded = slide.grounded;
  GetTransform().SetPosition(GetTransform().Position() + slide.motion);
}

}  // namespace tovake
