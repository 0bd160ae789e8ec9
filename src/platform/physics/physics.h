#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/collider.h"

struct btDbvt;
struct btDbvtNode;

namespace tovake {

struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

enum class Triggers { Include, Ignore };

// Answers questions about the enabled colliders: App().Get<Physics>(). Results are ordered by when each collider was
// first enabled, so they are the same on every run.
class Physics : public Object {
 public:
  Physics();
  ~Physics() override;

  // Each fills the start of `results` and gives the number filled.
  int Overlap(const ConvexShape& shape, std::span<Ref<Collider>> results, LayerMask layers,
              Triggers triggers = Triggers::Include);
  int OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> results, LayerMask layers) {
    return Overlap(ConvexShape::Sphere(center, radius), results, layers);
  }
  int OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::span<Ref<Collider>> results, LayerMask layers) {
    return Overlap(ConvexShape::Box(center, halfExtents, rotation), results, layers);
  }

  // Each gives the nearest hit, and passes through a collider inside which it starts.
  std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask layers,
                                       Triggers triggers = Triggers::Ignore);
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers,
                                    Triggers triggers = Triggers::Ignore) {
    return SphereCast(origin, 0, direction, maxDistance, layers, triggers);
  }
  std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, LayerMask layers, Triggers triggers = Triggers::Ignore) {
    return Raycast(from, to - from, Distance(from, to), layers, triggers);
  }

  // Tells each TriggerListener what has entered and left since the last call. The fixed update calls it, unless
  // `contactDriver` is set: a network session sets itself, and calls it once a tick.
  void UpdateContacts();
  Ref<Object> contactDriver;

 private:
  friend class Collider;
  friend class CharacterController;

  struct Contact {
    uint64_t order = 0;
    Ref<Collider> trigger;
    Ref<Collider> other;

    bool operator<(const Contact& contact) const { return order < contact.order; }
  };

  struct Slide {
    Vec3 motion;
    bool grounded = false;
  };

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void NoteMoved(Collider& collider);
  void CatchUp();
  // The colliders whose bounds meet the box; good until the next call.
  std::span<Collider* const> FindNear(Vec3 center, Vec3 extents, LayerMask layers, Triggers triggers);
  Slide SlideAlong(const Collider& mover, Vec3 motion);

  std::array<std::unique_ptr<btDbvt>, 32> trees;  // by layer
  LayerMask usedLayers;
  std::vector<Collider*> moved;
  std::vector<Collider*> triggerColliders;
  std::vector<Collider*> near;
  std::vector<const btDbvtNode*> pending;  // of a search in the trees
  std::vector<Contact> contacts;
  std::vector<Contact> earlierContacts;
  uint32_t lastOrder = 0;
};

}  // namespace tovake
