/*
 * Sets up a map prop from whichever optional controllers it carries and hands damage events to its
 * damaging controller. Spawned prepares the controllers and then calls Respawn, while both damage
 * hooks act on the host alone and do nothing for a prop without that controller.
 */
#include "match/modes/map_object_entity.h"

#include "combat/abilities/ability_definition.h"
#include "combat/abilities/entity_action_controller.h"
#include "combat/entities/damage/damaging_controller.h"
#include "combat/entities/display/head_display.h"
#include "combat/entities/stats/stats_controller.h"
#include "platform/net/describe_network.h"

namespace tovake {

void MapObjectEntity::Describe(Type<MapObjectEntity>& type) {
  type.Extends<GameEntity>().OPTIONAL(actionController).OPTIONAL(statsController).OPTIONAL(headUIController);
  type.OPTIONAL(damagingController).FIELD(statDefinitionLookup).FIELD(initializeOnSpawned).FIELD(abilityDefinitions);
}
REGISTER_TYPE(MapObjectEntity);

void MapObjectEntity::Spawned() {
  GameEntity::Spawned();
  // Recorded ahead of the early return, so the host has the position even for a prop that is not
  // initialized here.
  if (HasStateAuthority()) spawnPosition = GetTransform().Position();
  if (!initializeOnSpawned) return;
  if (actionController) actionController->Initialize(*this, abilityDefinitions);
  if (statsController) statsController->Initialize(statDefinitionLookup);
  if (headUIController) headUIController->Initialize();
  // Comes last, so that the abilities, stats and head display are set up before the entity is
  // respawned.
  Respawn();
}

void MapObjectEntity::OnTakingDamage(GameEntity* attacker, const DamageProfileInfo& damagingProfile) {
  if (damagingController && HasStateAuthority()) damagingController->OnTakingDamage(attacker, damagingProfile);
}

void MapObjectEntity::OnDamagingStarted(GameEntity& receiver, const std::string& abilityId,
                                        const DamageStats& damageStats, Vec3 damageTriggerPos, Vec3 forceDirection) {
  if (!damagingController || !HasStateAuthority()) return;
  damagingController->OnDamagingStarted(receiver, abilityId, damageStats, damageTriggerPos, forceDirection);
}

}  // namespace tovake
