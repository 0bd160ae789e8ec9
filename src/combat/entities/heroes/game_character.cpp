/*
 * Joins a hero's controllers into one entity and hands each call to the controller that does the
 * work. Setup has an order, which EnemyController::Spawned shows: stats and head UI first, then
 * Initialize, which ends by respawning the hero and giving it its abilities. Hits are passed to
 * the damaging controllers of attacker and receiver, while healing goes straight to the stats of
 * the one healed.
 */
#include "combat/entities/heroes/game_character.h"

#include "combat/entities/damage/damaging_controller.h"
#include "combat/entities/display/head_display.h"
#include "combat/entities/heroes/character_action_controller.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/entity_animation.h"
#include "combat/entities/heroes/movement.h"
#include "combat/entities/heroes/player_input.h"
#include "combat/entities/stats/stats_controller.h"
#include "combat/entities/stats/statuses.h"
#include "combat/entities/targeting.h"
#include "platform/data/describe.h"
#include "platform/physics/collider.h"

namespace tovake {

void GameCharacter::Describe(Type<GameCharacter>& type) {
  type.Extends<GameEntity>().FIELD(movementController).FIELD(animController).FIELD(actionController);
  type.FIELD(statsController).FIELD(statusController).FIELD(forceController).FIELD(headUIController);
  type.FIELD(targetingController).FIELD(damagingController).FIELD(characterController).FIELD(PublicValues);
}
REGISTER_TYPE(GameCharacter);

void GameCharacter::InitializeStatsController(const EntityStatDefinitionLookup& baseStatsLookup) {
  statsController->Initialize(baseStatsLookup);
}

void GameCharacter::InitializeHeadUI(bool isLocal, bool isTeammate, const std::optional<std::string>& playerName) {
  headUIController->Initialize(isLocal, isTeammate, playerName);
}

void GameCharacter::Initialize(CharacterDefinition& characterDefinition, bool isLocal, int team, Vec3 spawnPos) {
  // Team, spawn position and definition are stored before Respawn is called, so that whatever runs
  // during it finds this character's values.
  teamId = team;
  spawnPosition = spawnPos;
  definition = characterDefinition;
  // The animator and the statuses have to be ready before Respawn, which clears the statuses and
  // sets an animation state. Without its animator the controller would only remember that state
  // and not show it.
  animController->Initialize();
  statusController->Initialize();
  targetingController->showCrosshairOnTarget = isLocal;
  Respawn();
  // Last, since an ability may give its owner a status straight away, and a respawn would clear it.
  actionController->Initialize(*this, characterDefinition.abilityDefinitions);
}

void GameCharacter::SetupAsLocalCharacter() {
  SetCameraFollow(true);
  // Without an input receiver only the camera is set up.
  if (InputReceiver* input = InputReceiver::instance()) input->targetingController = targetingController;
}

void GameCharacter::Respawn() {
  // A killing blow still pushes the body and applies its statuses. They have to end before the stats are reset, or
  // their modifiers would be taken off a second time.
  statusController->ClearAllStatuses();
  movementController->Stop();
  GameEntity::Respawn();
  // Takes layer 0 out of a state such as Death or Hurt; layer 1 keeps its id. ChangeState is used
  // and not ChangeStateFromAbility, which would do nothing when a tick is run again.
  animController->ChangeState(0, EntityAnimationStateId::Default, true);
}

void GameCharacter::OnDamagingStarted(GameEntity& receiver, const std::string& abilityId,
                                      const DamageStats& damageStats, Vec3 damageTriggerPos, Vec3 forceDirection) {
  // The authority is the attacker's, since this runs on the attacker. Without the test, each peer
  // that simulates the hit would start it for itself.
  if (!HasStateAuthority()) return;
  damagingController->OnDamagingStarted(receiver, abilityId, damageStats, damageTriggerPos, forceDirection);
}

void GameCharacter::OnTakingDamage(GameEntity* attacker, const DamageProfileInfo& damagingProfile) {
  // Has no authority test, unlike starting a hit or a heal, so that matter lies with the caller
  // and the damaging controller. The attacker may be null and is passed on as it is.
  damagingController->OnTakingDamage(attacker, damagingProfile);
}

void GameCharacter::OnHealingStarted(GameEntity* healer, const std::string&, const HealStats& healStats) {
  // Here the authority is that of the one being healed, whose hit points change.
  if (HasStateAuthority()) statsController->HealHp(healer, healStats);
}

void EnemyController::Describe(Type<EnemyController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(gameCharacter).FIELD(characterDefinition);
}
REGISTER_TYPE(EnemyController);

// An enemy sets itself up as soon as it is spawned: never local, on the neutral team, and with the
// place where it stands as its spawn position.
void EnemyController::Spawned() {
  gameCharacter->InitializeStatsController(characterDefinition->baseStatLookup);
  gameCharacter->InitializeHeadUI(false, false, "Enemy");
  gameCharacter->Initialize(*characterDefinition, false, kNeutralTeam, GetTransform().Position());
}

}  // namespace tovake
