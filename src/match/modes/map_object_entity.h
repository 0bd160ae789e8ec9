/*
 * Declares a networked entity for map props, whose abilities, stats, head display and damage
 * handling are optional parts that the damage hooks and the spawn step work through.
 */
#pragma once

#include <vector>

#include "combat/entities/entity_definition.h"
#include "combat/entities/game_entity.h"

namespace tovake {

class EntityActionController;
class EntityDamagingController;
class EntityHeadUIController;
class EntityStatsController;

// A prop that can be hit, or can hit.
class MapObjectEntity : public GameEntity {
 public:
  static void Describe(Type<MapObjectEntity>& type);

  void OnTakingDamage(GameEntity* attacker, const DamageProfileInfo& damagingProfile) override;
  void OnDamagingStarted(GameEntity& receiver, const std::string& abilityId, const DamageStats& damageStats,
                         Vec3 damageTriggerPos, Vec3 forceDirection) override;

  // This and the next three references may be null, so test them before use.
  Ref<EntityActionController> actionController;
  Ref<EntityStatsController> statsController;
  Ref<EntityHeadUIController> headUIController;
  Ref<EntityDamagingController> damagingController;
  EntityStatDefinitionLookup statDefinitionLookup;
  // When false, Spawned neither initializes the controllers nor calls Respawn.
  bool initializeOnSpawned = false;
  // Handed to actionController during Spawned; without that controller the list is not used there.
  std::vector<Ref<AbilityDefinition>> abilityDefinitions;

 private:
  void Spawned() override;
};

}  // namespace tovake
