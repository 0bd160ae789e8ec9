#pragma once

#include "platform/net/session_types.h"
#include "platform/scene/game_object.h"

namespace tovake {

class NetworkRunner;
class Replica;

struct NetworkPose {
  Vec3 position{};
  Quat rotation;

  bool operator==(const NetworkPose&) const = default;
};

// Sits on the root of a template that a session can spawn, and ties together the NetworkBehaviours in and below it.
class NetworkObject final : public Component {
 public:
  static void Describe(Type<NetworkObject>& type);
  NetworkObject();
  ~NetworkObject() override;

  // In a session: from the before-spawned step until `Despawned` has run. Also true of a predicted copy.
  bool IsSpawned() const;
  // A client's own guess at a spawn, which the host has not confirmed yet.
  bool IsPredictedSpawn() const;
  // The same on every peer; 0 for a predicted copy.
  int Id() const;
  // Of its latest spawn. Throws before the first.
  NetworkRunner& Runner() const;

  PlayerRef InputAuthority() const;
  bool HasInputAuthority() const;
  bool HasStateAuthority() const;
  // This peer only shows the object; it neither decides nor predicts it.
  bool IsProxy() const;

  // For the networking itself.
  Replica& GetReplica();

  // After a despawn it waits for the next spawn of its template, and its components must reset what they keep
  // locally. Otherwise it is destroyed.
  bool pooled = false;

 private:
  void OnCreate() override { GetReplica(); }
  void OnDestroy() override;

  std::unique_ptr<Replica> replica;
};

// Keeps a session's despawned objects for reuse, by template.
class NetworkObjectPool final : public Component {
 public:
  // Inactive; null when there is none.
  NetworkObject* Take(const GameObject& prefab);
  void Keep(const GameObject& prefab, NetworkObject& object);
  void ClearPools();

 private:
  std::unordered_map<Ref<const GameObject>, std::vector<Ref<NetworkObject>>> pools;
};

}  // namespace tovake
