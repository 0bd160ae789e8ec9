// Small networked components for templates to combine.
#pragma once

#include "platform/data/named_enum.h"
#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"
#include "platform/scene/layers.h"

namespace tovake {

class AudioClip;
class Collider;

// Shows its object on every peer whenever the host plays it.
class NetworkEffect : public NetworkBehaviour {
 public:
  static void Describe(Type<NetworkEffect>& type);
  void Play() { TriggerIndex += 1; }

  EventList<> ActivatedEvent;
  Networked<uint8_t> TriggerIndex;

 private:
  void OnDisable() override;
  void ActiveEffect();

  uint8_t currentTriggerIndex = 0;
};

// An object that is spawned only to be seen and heard, and then despawns itself.
class NetworkEffectOneShot : public NetworkBehaviour {
 public:
  NAMED_MEMBER_ENUM(SoundMode, AtPoint, OneShot);
  static void Describe(Type<NetworkEffectOneShot>& type);

  bool playEffect = false;
  Ref<GameObject> effectObj;
  bool playSound = false;
  SoundMode soundMode = SoundMode::AtPoint;
  Ref<AudioClip> clip;
  float despawnDelay = 5;

 private:
  void Spawned() override;
  void OnTick() override;

  TickTimer despawnTimer;
};

// Goes back and forth between two points.
class NetworkAutoMove : public NetworkBehaviour {
 public:
  static void Describe(Type<NetworkAutoMove>& type);

  Ref<Transform> startPoint;
  Ref<Transform> endPoint;
  float speed = 0;  // paths per second
  bool useLocalPosition = true;

 private:
  void OnTick() override;

  float t = 0;
  bool isForward = false;
};

class NetworkScaleSync : public NetworkBehaviour {
 public:
  static void Describe(Type<NetworkScaleSync>& type);
  void Initialize(Vec3 scale);

  Networked<Vec3> Scale;
  float AverageOnPlanarScale = 0;  // known only to the peer that called Initialize

 private:
  void OnScaleChanged() { GetTransform().SetLocalScale(Scale); }
};

// Reports, each tick, the colliders within a radius.
class NetworkTrigger : public NetworkBehaviour {
 public:
  static void Describe(Type<NetworkTrigger>& type);

  float detectionRadius = 0.5f;  // before scaling
  int maxColliderDetection = 10;
  LayerMask targetLayer;
  bool autoDetect = true;
  Ref<NetworkScaleSync> scaleSource;  // else the one on this object, if any
  bool despawnOnTrigger = false;
  Ref<NetworkEffect> despawnEffect;
  Event<Collider&> TriggeredEvent;

 protected:
  void OnTick() override;
  virtual void OnTrigger(Collider& other);
  virtual void Despawn() { Runner().Despawn(GetNetworkObject()); }

  int lastHitCount = 0;

 private:
  void Spawned() override;

  float scaledRadius = 0;
  std::vector<Ref<Collider>> cols;
};

// Keeps to the nearest of what it has met, and thinks again once per cooldown.
class NetworkTargetDetector : public NetworkTrigger {
 public:
  static void Describe(Type<NetworkTargetDetector>& type);
  Transform* target() const { return nearestTarget; }

  float detectTargetCooldown = 1;
  bool removeTargetOnOutOfRange = true;

 private:
  void OnTick() override;
  void OnTrigger(Collider& other) override;

  Ref<Transform> nearestTarget;
  TickTimer detectCooldownTimer;
};

}  // namespace tovake
