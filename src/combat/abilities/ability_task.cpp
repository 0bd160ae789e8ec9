/*
 * Carries out what an ability does when it fires: blinking, damaging, recovering, applying
 * affectors, shielding and spawning objects. Initialize hands a task its definition, controller
 * and owner and has to run before the task acts. Damage and recover numbers are looked up at that
 * moment, while shield and self affector numbers are read from the definition when they are
 * applied. Hits on all enemies start from Server_FindEnemies, which limits them to the peer with
 * authority over the owner.
 */
#include "combat/abilities/ability_task.h"

#include "combat/abilities/entity_action_controller.h"
#include "combat/abilities/objects/ability_object.h"
#include "combat/entities/damage/damage_trigger.h"
#include "combat/entities/damage/shield.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/stats/stats_controller.h"
#include "combat/entities/stats/statuses.h"
#include "framework/core/helpers/math_helpers.h"
#include "platform/data/describe.h"
#include "platform/net/network_transform.h"
#include "platform/scene/timers.h"

namespace tovake {

void AbilityActionTask::Initialize(AbilityDefinition& def, EntityActionController& controller, GameEntity& entity) {
  abilityDefinition = def;
  actionController = controller;
  owner = entity;
}

// Returns an empty list instead of failing, so callers can loop over it without asking for
// authority themselves.
std::vector<GameCharacter*> AbilityActionTask::Server_FindEnemies() const {
  const auto* hero = dynamic_cast<GameCharacter*>(owner.Get());
  if (!hero || !hero->HasStateAuthority()) return {};
  return GameCore::Current().gameplayManager->GetAllEnemyCharacters(*hero);
}

void AbilityActionTask_BlinkToTarget::Describe(Type<AbilityActionTask_BlinkToTarget>& type) {
  type.Extends<AbilityActionTask>().FIELD(destinationOffset).OPTIONAL(characterController);
  type.FIELD(recoverCharacterControllerDelay).METHOD(StartBlink).METHOD(EnableCharacterController);
}
REGISTER_TYPE(AbilityActionTask_BlinkToTarget);

void AbilityActionTask_BlinkToTarget::StartBlink() {
  const Transform* target = actionController->GetCurrentTarget();
  if (!target) return;
  // Where the host has the target, which a client draws a little in the past.
  const Vec3 targetPosition = NetworkTransform::SimulatedPositionOf(*target);
  const Vec3 direction = Vector3Helper::GetPlanarDirection(owner->GetCenterPos(), targetPosition);
  // Steps back from the target along the line between the two: an owner at x = 0 with a target at
  // x = 5 and an offset of 1.2 lands at x = 3.8. The owner keeps its own height, so a target on
  // higher ground doesn't lift it.
  Vec3 destination = targetPosition - direction * destinationOffset;
  destination.y = owner->GetTransform().Position().y;

  // The collider goes off before the position changes, and the timer below decides about turning
  // it on again.
  EnableCharacterController(false);
  owner->GetTransform().SetPosition(destination);
  // An owner that has died meanwhile gets its collider back when it respawns.
  StartTimer(this, recoverCharacterControllerDelay, [this] { EnableCharacterController(owner->IsAlive()); });
}

void AbilityActionTask_BlinkToTarget::EnableCharacterController(bool set) {
  if (characterController) characterController->SetEnabled(set);
}

REGISTER_TYPE(AbilityActionTask_BodyTrigger);

void AbilityActionTask_Damaging::Describe(Type<AbilityActionTask_Damaging>& type) {
  type.Extends<AbilityActionTask>().FIELD(damageTrigger).FIELD(useCustomDamageStats).FIELD(customId);
  type.METHOD(ApplyDamageStatsToCurrentTarget).METHOD(ApplyDamageStatsToAllEnemies);
}
REGISTER_TYPE(AbilityActionTask_Damaging);

void AbilityActionTask_Damaging::Initialize(AbilityDefinition& def, EntityActionController& controller,
                                            GameEntity& entity) {
  AbilityActionTask::Initialize(def, controller, entity);
  // The trigger gets its numbers here, so a later change of customId or useCustomDamageStats has
  // no effect until Initialize runs again. An unknown customId falls back on the plain damage
  // stats.
  damageTrigger->SetDamageStats(def.id, def.GetDamageStats(useCustomDamageStats, customId), &entity);
}

void AbilityActionTask_Damaging::ApplyDamageStatsToCurrentTarget() {
  if (const Transform* target = actionController->GetCurrentTarget()) Hit(*target);
}

void AbilityActionTask_Damaging::ApplyDamageStatsToAllEnemies() {
  for (const GameCharacter* enemy : Server_FindEnemies()) Hit(enemy->GetTransform());
}

void AbilityActionTask_Damaging::Hit(const Transform& target) {
  // A target without a collider is passed over in silence.
  if (Collider* collider = target.GetComponent<Collider>())
    damageTrigger->ManualTriggerDamaging(*collider, target.Position());
}

void AbilityActionTask_Doom::Describe(Type<AbilityActionTask_Doom>& type) {
  type.Extends<AbilityActionTask>().FIELD(damageProfileInfo).FIELD(useCustomDamageStats).FIELD(customId);
  type.METHOD(ApplyDamageStatsToAllEnemies);
}
REGISTER_TYPE(AbilityActionTask_Doom);

void AbilityActionTask_Doom::Initialize(AbilityDefinition& def, EntityActionController& controller,
                                        GameEntity& entity) {
  AbilityActionTask::Initialize(def, controller, entity);
  // Overwrites nothing but the damage stats; abilityId and the rest of the profile stay as they
  // were set on the task. AbilityActionNetworkEvents compares a profile's abilityId with that of
  // its ability.
  damageProfileInfo.damageStats = def.GetDamageStats(useCustomDamageStats, customId);
}

void AbilityActionTask_Doom::ApplyDamageStatsToAllEnemies() {
  constexpr float kDoomedHpRatio = 0.5f;
  for (GameCharacter* enemy : Server_FindEnemies()) {
    // An enemy without public values is skipped. The limit itself counts: a ratio of 0.5 is hit,
    // 0.51 is not.
    const GameEntityPublicValues* values = enemy->PublicValues;
    if (values && values->currentHpRatio.Value() <= kDoomedHpRatio) enemy->OnTakingDamage(owner, damageProfileInfo);
  }
}

void AbilityActionTask_Recover::Describe(Type<AbilityActionTask_Recover>& type) {
  type.Extends<AbilityActionTask>().FIELD(statsController).FIELD(customRecoverId).METHOD(Recover);
}
REGISTER_TYPE(AbilityActionTask_Recover);

void AbilityActionTask_Recover::Initialize(AbilityDefinition& def, EntityActionController& controller,
                                           GameEntity& entity) {
  AbilityActionTask::Initialize(def, controller, entity);
  recoverInfo = def.GetCustomRecoverInfo(customRecoverId);
}

void AbilityActionTask_Recover::Recover() {
  // The three parts are independent, so one call can restore any mix of them. Hp takes its type
  // along, while mp and ultimate charge are passed as plain amounts.
  if (recoverInfo.HasRecoverHp())
    statsController->RecoverHpValue(recoverInfo.hpRecoverType, recoverInfo.hpRecoverValue);
  if (recoverInfo.HasRecoverMp()) statsController->AddMp(recoverInfo.mpRecoverValue);
  if (recoverInfo.HasRecoverUltimateCharge())
    statsController->AddUltimateCharge(recoverInfo.ultimateChargeRecoverValue);
}

void AbilityActionTask_SelfAffector::Describe(Type<AbilityActionTask_SelfAffector>& type) {
  type.Extends<AbilityActionTask>().FIELD(applyOnInitialized).OPTIONAL(statusController).METHOD(Apply);
}
REGISTER_TYPE(AbilityActionTask_SelfAffector);

void AbilityActionTask_SelfAffector::Initialize(AbilityDefinition& def, EntityActionController& controller,
                                                GameEntity& entity) {
  AbilityActionTask::Initialize(def, controller, entity);
  // Has to follow the base call, because Apply reads abilityDefinition.
  if (applyOnInitialized) Apply();
}

void AbilityActionTask_SelfAffector::Apply() {
  // statusController is optional, so its absence is logged and the affector is dropped.
  if (!statusController) return LogInfo("StatusController is null.");
  statusController->ApplyAffector(abilityDefinition->selfAffectorInfo);
}

void AbilityActionTask_Shield::Describe(Type<AbilityActionTask_Shield>& type) {
  type.Extends<AbilityActionTask>().FIELD(shieldController).METHOD(ApplyShield);
}
REGISTER_TYPE(AbilityActionTask_Shield);

void AbilityActionTask_Shield::ApplyShield() {
  const ShieldApplicationInfo& shield = abilityDefinition->shieldApplicationInfo;
  shieldController->AddShield(shield.amount, shield.duration);
}

void AbilityActionTask_SpawnAbilityObject::Describe(Type<AbilityActionTask_SpawnAbilityObject>& type) {
  type.Extends<AbilityActionTask>().FIELD(abilityObjectPrefab).OPTIONAL(bodyDamageTrigger);
  type.METHOD(SpawnAbilityObject).METHOD(SpawnAbilityObjectWithBodyDamageTrigger);
}
REGISTER_TYPE(AbilityActionTask_SpawnAbilityObject);

void AbilityActionTask_SpawnAbilityObject::SpawnAbilityObjectWithBodyDamageTrigger() {
  // Spawn can give null, and then there is nothing to bind. bodyDamageTrigger is optional for the
  // task but is dereferenced here, so this method needs it set.
  if (AbilityObject* object = Spawn()) object->BindBodyTrigger(*bodyDamageTrigger);
}

// Position and rotation come from the task's own object, so moving that object shifts where the
// ability object appears.
AbilityObject* AbilityActionTask_SpawnAbilityObject::Spawn() {
  return AbilityObject::Spawn(owner->Runner(), *abilityObjectPrefab, GetTransform().Position(),
                              GetTransform().Rotation(), *abilityDefinition, owner);
}

}  // namespace tovake
