/*
 * Declares the hero as a game entity assembled from separate controllers, which it reaches through
 * references, so movement, stats, targeting and damage each live in a component of their own.
 * Respawning, dealing damage, taking it and being healed arrive through overrides of the base
 * entity's methods. The second behaviour pairs a hero with a character definition and has its
 * entry point in the spawn step.
 */
#pragma once

#include <optional>

#include "combat/entities/entity_definition.h"
#include "combat/entities/game_entity.h"

namespace tovake {

// Forward declarations are enough while the hero only refers to these types; a source file that
// calls into one has to include its header.
class CharacterActionController;
class CharacterAnimationController;
class CharacterController;
class CharacterDefinition;
class CharacterForceController;
class CharacterHeadUIController;
class CharacterMovementController;
class CharacterStatsController;
class EntityDamagingController;
class EntityStatusController;
class TargetingController;

// A hero. Whoever owns it calls the three Initialize methods, in this order, on every peer.
class GameCharacter : public GameEntity {
 public:
  static void Describe(Type<GameCharacter>& type);

  void InitializeStatsController(const EntityStatDefinitionLookup& baseStatsLookup);
  // The name has no value when the seat was set up without a record.
  void InitializeHeadUI(bool isLocal, bool isTeammate, const std::optional<std::string>& playerName);
  void Initialize(CharacterDefinition& characterDefinition, bool isLocal, int team, Vec3 spawnPos);
  // PlayerController calls this after the three Initialize methods, and only on the peer that has
  // input authority over the hero.
  void SetupAsLocalCharacter();

  void Respawn() override;
  void OnDamagingStarted(GameEntity& receiver, const std::string& abilityId, const DamageStats& damageStats,
                         Vec3 damageTriggerPos, Vec3 forceDirection) override;
  void OnTakingDamage(GameEntity* attacker, const DamageProfileInfo& damagingProfile) override;
  void OnHealingStarted(GameEntity* healer, const std::string& abilityId, const HealStats& healStats) override;

  Ref<CharacterMovementController> movementController;
  Ref<CharacterAnimationController> animController;
  Ref<CharacterActionController> actionController;
  Ref<CharacterStatsController> statsController;
  Ref<EntityStatusController> statusController;
  Ref<CharacterForceController> forceController;
  Ref<CharacterHeadUIController> headUIController;
  Ref<TargetingController> targetingController;
  Ref<EntityDamagingController> damagingController;
  Ref<CharacterController> characterController;
  Ref<GameEntityPublicValues> PublicValues;
  Ref<CharacterDefinition> definition;
};

// Makes a hero a neutral opponent that nobody controls.
class EnemyController : public NetworkBehaviour {
 public:
  static void Describe(Type<EnemyController>& type);

  Ref<GameCharacter> gameCharacter;
  Ref<CharacterDefinition> characterDefinition;

 private:
  void Spawned() override;
};

}  // namespace tovake
