#include "platform/physics/physics.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <bit>
#include <glm/common.hpp>

namespace tovake {
namespace {

// A moving collider's bounds get this much room, so that it is not filed anew at every step.
constexpr float kBoundsSlack = 0.5f;
constexpr float kLevelEnough = 0.7f;  // the least upward part of a floor's normal
constexpr float kOverlapTolerance = 1e-4f;
// How far one move may go beyond its own length to get out of something that the character was placed in.
constexpr float kRecoveryPerMove = 0.05f;
constexpr int kMaxSubsteps = 64;
constexpr int kMaxPushPasses = 4;

btDbvtVolume VolumeOf(Vec3 center, Vec3 extents) {
  return btDbvtVolume::FromCE({center.x, center.y, center.z}, {extents.x, extents.y, extents.z});
}

void Notify(Collider& collider, void (TriggerListener::*notify)(Collider&), Collider& other) {
  const auto& components = collider.GetGameObject().Components();
  for (size_t i = 0; i < components.size(); ++i) {  // a listener may add components
    Component& component = *components[i];
    auto* listener = dynamic_cast<TriggerListener*>(&component);
    if (listener && component.IsActiveAndEnabled()) Guarded(&component, [&] { (listener->*notify)(other); });
  }
}

void NotifyBoth(Collider* trigger, Collider* other, void (TriggerListener::*notify)(Collider&)) {
  if (!trigger || !other) return;
  Notify(*trigger, notify, *other);
  Notify(*other, notify, *trigger);
}

// Floors lift straight up, so that nobody slips down them; walls push sideways, so that nobody climbs them.
Vec3 PushOut(const Separation& gap) {
  if (gap.normal.y >= kLevelEnough) return kUp * (-gap.distance / gap.normal.y);
  const Vec3 sideways(gap.normal.x, 0, gap.normal.z);
  return gap.normal.y > 0 ? sideways * (-gap.distance / SqrLength(sideways)) : gap.normal * -gap.distance;
}

}  // namespace

Physics::Physics() {
  App().Phase(FramePhase::FixedUpdate).Subscribe(this, [this] {
    if (!contactDriver) UpdateContacts();
  });
}

Physics::~Physics() = default;

int Physics::Overlap(const ConvexShape& shape, std::span<Ref<Collider>> results, LayerMask layers, Triggers triggers) {
  size_t count = 0;
  for (Collider* collider : FindNear(shape.center, shape.BoundsExtents(), layers, triggers)) {
    if (count < results.size() && Separate(shape, collider->body.shape).distance <= 0) results[count++] = collider;
  }
  return static_cast<int>(count);
}

std::optional<RaycastHit> Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                              LayerMask layers, Triggers triggers) {
  constexpr float kFarthest = 1e5f;
  direction = Normalized(direction);
  maxDistance = std::min(maxDistance, kFarthest);
  const Vec3 half = direction * (maxDistance / 2);
  std::optional<RaycastHit> nearest;
  for (Collider* collider : FindNear(origin + half, glm::abs(half) + radius, layers, triggers)) {
    const auto touch = Sweep(ConvexShape::Sphere(origin, radius), direction, maxDistance, collider->body.shape);
    if (!touch || (nearest && touch->distance >= maxDistance)) continue;
    maxDistance = touch->distance;
    nearest = {collider, origin + direction * maxDistance - touch->normal * radius, touch->normal, maxDistance};
  }
  return nearest;
}

void Physics::UpdateContacts() {
  CatchUp();
  std::swap(contacts, earlierContacts);
  contacts.clear();
  for (Collider* trigger : triggerColliders) {
    const ConvexShape& shape = trigger->body.shape;
    for (Collider* other : FindNear(shape.center, trigger->body.extents, trigger->touches, Triggers::Ignore)) {
      if (Separate(shape, other->body.shape).distance > 0) continue;
      contacts.push_back({uint64_t{trigger->body.order} << 32 | other->body.order, trigger, other});
    }
  }
  std::sort(contacts.begin(), contacts.end());

  for (const Contact& contact : earlierContacts) {
    if (std::binary_search(contacts.begin(), contacts.end(), contact)) continue;
    NotifyBoth(contact.trigger, contact.other, &TriggerListener::OnTriggerExit);
  }
  for (const Contact& contact : contacts) {
    if (std::binary_search(earlierContacts.begin(), earlierContacts.end(), contact)) continue;
    NotifyBoth(contact.trigger, contact.other, &TriggerListener::OnTriggerEnter);
  }
}

void Physics::Add(Collider& collider) {
  Collider::Body& body = collider.body;
  body.physics = this;
  body.layer = collider.GetGameObject().layer;
  body.shape = collider.GetShape();
  body.extents = body.shape.BoundsExtents();
  if (body.order == 0) body.order = ++lastOrder;
  std::unique_ptr<btDbvt>& tree = trees.at(static_cast<size_t>(body.layer));
  if (!tree) tree = std::make_unique<btDbvt>();
  body.leaf = tree->insert(VolumeOf(body.shape.center, body.extents), &collider);
  usedLayers.bits |= LayerMask::Of(body.layer).bits;
  if (collider.isTrigger) triggerColliders.push_back(&collider);
}

void Physics::Remove(Collider& collider) {
  trees[static_cast<size_t>(collider.body.layer)]->remove(collider.body.leaf);
  std::erase(moved, &collider);
  std::erase(triggerColliders, &collider);
  collider.body = {.order = collider.body.order};
}

void Physics::NoteMoved(Collider& collider) {
  if (!std::exchange(collider.body.moved, true)) moved.push_back(&collider);
}

void Physics::CatchUp() {
  for (Collider* collider : moved) {
    Collider::Body& body = collider->body;
    body.moved = false;
    body.shape = collider->GetShape();
    body.extents = body.shape.BoundsExtents();
    btDbvtVolume volume = VolumeOf(body.shape.center, body.extents);
    trees[static_cast<size_t>(body.layer)]->update(body.leaf, volume, kBoundsSlack);
  }
  moved.clear();
}

std::span<Collider* const> Physics::FindNear(Vec3 center, Vec3 extents, LayerMask layers, Triggers triggers) {
  CatchUp();
  near.clear();
  const btDbvtVolume volume = VolumeOf(center, extents);
  // The order of the visit does not matter, since the result is sorted. A node is tested before it is put on the
  // list, so that most of a search never touches it.
  for (uint32_t bits = layers.bits & usedLayers.bits; bits != 0; bits &= bits - 1) {
    const btDbvtNode* root = trees[static_cast<size_t>(std::countr_zero(bits))]->m_root;
    if (root && Intersect(root->volume, volume)) pending.push_back(root);
  }
  while (!pending.empty()) {
    const btDbvtNode* node = pending.back();
    pending.pop_back();
    // Goes down while one child meets the box, and keeps the other for later where both do.
    while (node && node->isinternal()) {
      const bool first = Intersect(node->childs[0]->volume, volume);
      const bool second = Intersect(node->childs[1]->volume, volume);
      if (first && second) pending.push_back(node->childs[1]);
      node = first ? node->childs[0] : second ? node->childs[1] : nullptr;
    }
    if (!node) continue;
    if (auto* collider = static_cast<Collider*>(node->data); triggers == Triggers::Include || !collider->isTrigger) {
      near.push_back(collider);
    }
  }
  std::sort(near.begin(), near.end(), [](Collider* a, Collider* b) { return a->body.order < b->body.order; });
  return near;
}

// Goes in steps too short to pass through anything, and after each is pushed out of what it has entered.
Physics::Slide Physics::SlideAlong(const Collider& mover, Vec3 motion) {
  CatchUp();
  ConvexShape shape = mover.body.shape;
  const Vec3 start = shape.center;
  const float length = Length(motion);
  const float reach = length + kRecoveryPerMove;
  const auto obstacles = FindNear(start, mover.body.extents + reach, mover.touches, Triggers::Ignore);

  const float longestStep = std::max(shape.radius / 2, 0.01f);
  const int steps = std::max(CeilToInt(std::min(length / longestStep, float{kMaxSubsteps})), 1);
  const Vec3 step = ClampLength(motion / static_cast<float>(steps), longestStep);
  bool grounded = false;
  for (int i = 0; i < steps; ++i) {
    shape.center += step;
    bool pushed = true;
    for (int pass = 0; pushed && pass < kMaxPushPasses; ++pass) {
      pushed = false;
      for (const Collider* obstacle : obstacles) {
        if (obstacle == &mover) continue;
        const Separation gap = Separate(shape, obstacle->body.shape);
        if (gap.distance > -kOverlapTolerance) continue;
        shape.center += PushOut(gap);
        grounded = grounded || gap.normal.y >= kLevelEnough;
        pushed = pushed || gap.normal.y < 0.999f;  // a level floor cannot push it into anything else
      }
    }
  }

  // A character that was placed inside something comes out over several moves, so that it is not flung.
  const Vec3 travelled = shape.center - start;
  const Vec3 level = ClampLength(Vec3(travelled.x, 0, travelled.z), reach);
  return {{level.x, std::min(travelled.y, reach), level.z}, grounded};
}

}  // namespace tovake
