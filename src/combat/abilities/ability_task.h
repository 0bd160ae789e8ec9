// What an ability's events can do. A task acts on every peer that raises the event, unless it says otherwise.
#pragma once

#include <string>

#include "combat/abilities/ability_definition.h"
#include "platform/scene/game_object.h"

namespace tovake {

class AbilityObject;
class Collider;
class DamageTrigger;
class EntityActionController;
class EntityBodyDamageTrigger;
class EntityShieldController;
class EntityStatsController;
class EntityStatusController;
class GameCharacter;
class GameEntity;

// A task is listed under its ability's `tasks`, which initializes it.
class AbilityActionTask : public Component {
 public:
  virtual void Initialize(AbilityDefinition& def, EntityActionController& controller, GameEntity& entity);

 protected:
  // Empty on a client, and for an owner that is no hero.
  std::vector<GameCharacter*> Server_FindEnemies() const;

  Ref<AbilityDefinition> abilityDefinition;
  Ref<EntityActionController> actionController;
  Ref<GameEntity> owner;
};

// Puts the owner just in front of its current target.
class AbilityActionTask_BlinkToTarget : public AbilityActionTask {
 public:
  static void Describe(Type<AbilityActionTask_BlinkToTarget>& type);

  void StartBlink();
  void EnableCharacterController(bool set);

  float destinationOffset = 1.2f;
  Ref<Collider> characterController;
  float recoverCharacterControllerDelay = 0.5f;  // for so long it can neither move nor be hit
};

// Marks an ability that hits with its owner's body.
class AbilityActionTask_BodyTrigger : public AbilityActionTask {};

// Hits without anything that flies.
class AbilityActionTask_Damaging : public AbilityActionTask {
 public:
  static void Describe(Type<AbilityActionTask_Damaging>& type);

  void Initialize(AbilityDefinition& def, EntityActionController& controller, GameEntity& entity) override;
  void ApplyDamageStatsToCurrentTarget();
  void ApplyDamageStatsToAllEnemies();

  Ref<DamageTrigger> damageTrigger;
  bool useCustomDamageStats = false;
  std::string customId;

 private:
  void Hit(const Transform& target);
};

// Hits every enemy hero that is down to half of its hit points, wherever it is.
class AbilityActionTask_Doom : public AbilityActionTask {
 public:
  static void Describe(Type<AbilityActionTask_Doom>& type);

  void Initialize(AbilityDefinition& def, EntityActionController& controller, GameEntity& entity) override;
  void ApplyDamageStatsToAllEnemies();

  DamageProfileInfo damageProfileInfo;
  bool useCustomDamageStats = false;
  std::string customId;
};

class AbilityActionTask_Recover : public AbilityActionTask {
 public:
  static void Describe(Type<AbilityActionTask_Recover>& type);

  void Initialize(AbilityDefinition& def, EntityActionController& controller, GameEntity& entity) override;
  void Recover();

  Ref<EntityStatsController> statsController;
  std::string customRecoverId;

 private:
  EntityRecoverInfo recoverInfo;
};

class AbilityActionTask_SelfAffector : public AbilityActionTask {
 public:
  static void Describe(Type<AbilityActionTask_SelfAffector>& type);

  void Initialize(AbilityDefinition& def, EntityActionController& controller, GameEntity& entity) override;
  void Apply();

  bool applyOnInitialized = false;
  Ref<EntityStatusController> statusController;
};

class AbilityActionTask_Shield : public AbilityActionTask {
 public:
  static void Describe(Type<AbilityActionTask_Shield>& type);

  void ApplyShield();

  Ref<EntityShieldController> shieldController;
};

// Leaves an ability object at its own place. Only the host's call makes one.
class AbilityActionTask_SpawnAbilityObject : public AbilityActionTask {
 public:
  static void Describe(Type<AbilityActionTask_SpawnAbilityObject>& type);

  void SpawnAbilityObject() { Spawn(); }
  // For as long as it lives, the object also hits whatever the owner's body runs into.
  void SpawnAbilityObjectWithBodyDamageTrigger();

  Ref<AbilityObject> abilityObjectPrefab;
  Ref<EntityBodyDamageTrigger> bodyDamageTrigger;

 private:
  AbilityObject* Spawn();
};

}  // namespace tovake
