// Walking, dashing and being knocked back. All of it runs inside the tick, from the hero's input.
#pragma once

#include <optional>

#include "combat/entities/combat_types.h"
#include "framework/core/base/value_providers.h"
#include "platform/data/dictionary.h"
#include "platform/data/wiring.h"
#include "platform/math/curve.h"
#include "platform/net/network_transform.h"

namespace tovake {

class CharacterController;
class EntityDashController;
class GameEntity;
class PlayerInputHandler;

struct DashSetting {
  static void Describe(Type<DashSetting>& type);

  std::string id;
  float initialSpeed = 0;
  float accelaration = 0;
  float maxSpeed = 0;
  bool hasDynamicDuration = false;
  float fixedDuration = 0;
  float minDuration = 0;
  float maxDuration = 0;
  bool isAimable = false;
};

// The motor: accelerates, brakes and turns a hero, and moves its collider.
class NetworkCharacterControllerPrototype : public NetworkTransform {
 public:
  static void Describe(Type<NetworkCharacterControllerPrototype>& type);

  // One tick's step toward a direction of any length.
  void Move(Vec3 direction);
  void Jump(bool ignoreGrounded = false, std::optional<float> overrideImpulse = {});
  // A push that fades along the decay curve.
  void SetExternalForce(Vec3 force);
  void SetRotationToWorldAimingDirection();
  void SetRotationEnabled(bool set) { rotationEnabled = set; }
  void SetMovementEnabled(bool set) { movementEnabled = set; }

  Ref<EntityDashController> dashController;
  Ref<PlayerInputHandler> playerInputHandler;
  float gravity = -20;
  float jumpImpulse = 8;
  float acceleration = 10;
  float braking = 10;
  float maxSpeed = 2;
  float rotationSpeed = 15;
  Curve externalForceDecayCurve;  // by ticks since the push

  Networked<bool> IsGrounded;
  Networked<Vec3> Velocity;
  Networked<bool> rotationEnabled{true};
  Networked<bool> movementEnabled{true};
  Networked<Vec3> externalForce;
  Networked<int> externalForceStartTick;

 private:
  void OnCreate() override;
  Vec3 TakeExternalForce();

  Ref<CharacterController> Controller;
};

// Turns the stick into a direction in the world.
class EntityMovementController : public NetworkBehaviour {
 public:
  static void Describe(Type<EntityMovementController>& type);

  bool CanMove() const { return enableMovement && moveableConditions.Value(); }
  float MoveSpeed() const { return defaultMoveSpeed * moveSpeedMultiplier; }

  void ProcessMovement(Vec2 movement);
  void OnMoveSpeedMultiplierUpdated(float speedMultiplier) { moveSpeedMultiplier = speedMultiplier; }
  virtual void OnDeath() {}
  virtual void SetRotationEnable(bool /*set*/) {}
  virtual void SetMovementEnable(bool /*set*/) {}

  Ref<GameEntity> owner;
  bool enableMovement = true;
  float defaultMoveSpeed = 15;
  ConditionsProvider moveableConditions;

  Networked<Vec2> CurrentMovement;
  Networked<float> moveSpeedMultiplier{1};  // replicated so that it is rolled back with the stat that it follows

 protected:
  virtual void Move() {}

  Vec3 currentMoveDirection;
};

class CharacterMovementController : public EntityMovementController {
 public:
  static void Describe(Type<CharacterMovementController>& type);

  void OnMovementInput(Vec2 value);
  void OnDeath() override { Stop(); }
  void Stop();
  void SetRotationEnable(bool set) override { networkCharacterController->SetRotationEnabled(set); }
  void SetMovementEnable(bool set) override { networkCharacterController->SetMovementEnabled(set); }

  Ref<NetworkCharacterControllerPrototype> networkCharacterController;
  Ref<CharacterController> characterController;
  EventList<Vec2> movementInputValueNetworkEvent;

 private:
  void Move() override;
};

class EntityDashController : public NetworkBehaviour {
 public:
  static void Describe(Type<EntityDashController>& type);

  void StartDash(const std::string& dashId);
  void EndDash();
  // All zero for an unknown id.
  const DashSetting& GetDashSetting(std::string_view id) const;

  Ref<PlayerInputHandler> playerInputHandler;
  Dictionary<std::string, DashSetting> dashSettingLookup;

 private:
  void OnLoaded() override;
};

class EntityForceController : public NetworkBehaviour {
 public:
  virtual void SetForce(Vec3 /*force*/) {}
};

class CharacterForceController : public EntityForceController {
 public:
  static void Describe(Type<CharacterForceController>& type);

  void SetForce(Vec3 force) override { networkCharacterController->Velocity = force; }
  void ApplyDamageForce(const DamageProfileInfo& damageProfile);
  // A lunge, whose strength depends on how far away the target is.
  void SetForwardForce(float forceMultiplier);

  Ref<NetworkCharacterControllerPrototype> networkCharacterController;
  FloatProvider damageForceToleranceLevelProvider;
  FloatMapper damageDistanceToForceMultiplierMapper;
  FloatMapper forwardForceMapper;
  FloatProvider currentTargetSqrDistanceProvider;
  EventList<Vec3> externalForceApplicationHandler;
  EventList<> knockbackStartedHandler;
};

}  // namespace tovake
