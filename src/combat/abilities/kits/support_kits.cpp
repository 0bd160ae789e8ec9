/*
 * Brings an ability's heal stats to entities in three ways: a projectile action that heals or
 * hurts, a controller that heals nearby heroes on a timer, and an area that heals its owner's team
 * and damages the rest. The projectile action rewrites its first fire slot whenever an execution
 * starts, so Initialize has to find a slot there and InitializeFireTicks has to prepare both
 * candidates beforehand. The target detector reorders what its base has found by current hit
 * points.
 */
#include "combat/abilities/kits/support_kits.h"

#include <limits>

#include "combat/abilities/entity_action_controller.h"
#include "combat/abilities/kits/replicated_fx_spawner.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/game_character.h"
#include "framework/core/helpers/math_helpers.h"
#include "platform/data/describe.h"

namespace tovake {

void AbilityAction_HealOrHurtProjectile::Describe(Type<AbilityAction_HealOrHurtProjectile>& type) {
  type.Extends<AbilityAction_Projectile>().FIELD(targetingController).FIELD(healFireInfo).FIELD(damagingFireInfo);
  type.OPTIONAL(healSelfFxSpawner).METHOD(SetFireInfoOnExecutionStarted);
}
REGISTER_TYPE(AbilityAction_HealOrHurtProjectile);

void AbilityAction_HealOrHurtProjectile::Initialize(AbilityDefinition* def, EntityActionController& controller,
                                                    GameEntity& entity) {
  AbilityAction_Projectile::Initialize(def, controller, entity);
  // Each execution puts its shot in the first slot.
  if (fireInfos.empty()) Refuse("fire infos");
  // An ability that heals 100 heals its user by 50 here. Without a definition the stats keep their
  // defaults.
  if (def) selfHealStats = {def->healStats.healType, def->healStats.healAmount / 2};
}

void AbilityAction_HealOrHurtProjectile::InitializeFireTicks() {
  AbilityAction_Projectile::InitializeFireTicks();
  // These two lie outside fireInfos and are later copied whole into its first slot, so each must
  // already carry its own tick by then.
  for (ProjectileFireInfo* info : {&healFireInfo, &damagingFireInfo})
    info->calculatedFireTick = SecondsToTicks(info->fireDelayTime);
}

void AbilityAction_HealOrHurtProjectile::SetFireInfoOnExecutionStarted() {
  if (!IsUsable()) return;
  const Transform* target = targetingController->GetCurrentTarget();
  if (target) {
    actionController->ChangeAnimation(executionSettings.animationStateLayer, executionSettings.animationStateId, true);
    const GameEntity* entity = target->GetComponent<GameEntity>();
    // A target that has no GameEntity gets the damaging shot.
    fireInfos[0] = entity && entity->teamId == owner->teamId ? healFireInfo : damagingFireInfo;
  } else {
    owner->OnHealingStarted(owner, abilityId, selfHealStats);
    if (healSelfFxSpawner) healSelfFxSpawner->Spawn();
  }
  // Comes after the copy, which brings its own enabled flag. Without a target the slot is switched
  // off, and the next execution with a target switches it on again.
  fireInfos[0].enabled = target != nullptr;
}

void HealingBoostController::Describe(Type<HealingBoostController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(owner).FIELD(associatedAbility).FIELD(healingInterval);
  type.FIELD(healingMaxDistance).FIELD(healingActivated);
}
REGISTER_TYPE(HealingBoostController);

void HealingBoostController::OnTick() {
  // A timer that is not running counts as ready, so the first heal comes on the first tick on
  // which the condition holds. Turning the condition off and on again leaves the timer running, so
  // it wins no early heal.
  if (!HasStateAuthority() || !healingActivated.Value() || !healingTimer.ExpiredOrNotRunning(Runner())) return;
  const AbilityDefinition* definition = associatedAbility->definition;
  if (!definition) return;
  healingTimer = TickTimer::CreateFromSeconds(Runner(), healingInterval);
  for (GameCharacter* hero :
       GameCore::Current().gameplayManager->GetNearbyTeammateCharacters(*owner, healingMaxDistance, true)) {
    if (hero->IsAlive()) hero->OnHealingStarted(owner, associatedAbility->abilityId, definition->healStats);
  }
}

REGISTER_TYPE(MercyHaloAbilityObject);

bool MercyHaloAbilityObject::IsValidTarget(const GameEntity& target) const {
  // InteractsWith must come first: it fails without an owner, whose team is read next. Teammates
  // pass even when they cannot take damage.
  return InteractsWith(target) && (target.teamId == owner->teamId || target.CanTakeDamage());
}

void MercyHaloAbilityObject::OnContactDamageable(GameEntity& target) {
  if (target.teamId == owner->teamId) {
    target.OnHealingStarted(owner, abilityId, healStats);
    return SetHitPosition(target.GetTransform().Position());
  }
  const Vec3 position = GetTransform().Position();
  DealDamage(owner, target, position, Vector3Helper::GetPlanarDirection(position, target.GetCenterPos()));
  SetHitPosition(position);
}

REGISTER_TYPE(MercyTargetDetector);

void MercyTargetDetector::OnUpdate() {
  TargetDetector::OnUpdate();
  nearestTarget = nullptr;
  // The first target with readable values beats infinity, and on a tie the earlier one stays: of
  // 40, 25 and 25 the second is picked. If none has values, nearestTarget stays null.
  float lowestHp = std::numeric_limits<float>::infinity();
  for (Transform* target : detectedTargets) {
    const auto* values = target ? target->GetComponent<GameEntityPublicValues>() : nullptr;
    if (!values || values->currentHp.Value() >= lowestHp) continue;
    lowestHp = values->currentHp.Value();
    nearestTarget = target;
  }
}

}  // namespace tovake
