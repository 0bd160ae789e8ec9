// The parts of a healer.
#pragma once

#include "combat/abilities/objects/ability_object.h"
#include "combat/abilities/objects/projectile_ability.h"
#include "combat/entities/targeting.h"
#include "framework/core/base/value_providers.h"

namespace tovake {

class GameCharacter;
class ReplicatedFxSpawner;

// Its first shot heals a teammate or hurts an enemy, whichever is the target. With no target it heals its user by half.
class AbilityAction_HealOrHurtProjectile : public AbilityAction_Projectile {
 public:
  static void Describe(Type<AbilityAction_HealOrHurtProjectile>& type);

  void Initialize(AbilityDefinition* def, EntityActionController& controller, GameEntity& entity) override;
  // Wire it to the start of the execution.
  void SetFireInfoOnExecutionStarted();

  Ref<TargetingController> targetingController;
  ProjectileFireInfo healFireInfo;
  ProjectileFireInfo damagingFireInfo;
  Ref<ReplicatedFxSpawner> healSelfFxSpawner;

 private:
  void InitializeFireTicks() override;

  HealStats selfHealStats;
};

// While its condition holds, heals its owner and the teammates nearby at each interval.
class HealingBoostController : public NetworkBehaviour {
 public:
  static void Describe(Type<HealingBoostController>& type);

  Ref<GameCharacter> owner;
  Ref<AbilityAction> associatedAbility;
  float healingInterval = 0;
  float healingMaxDistance = 0;
  ConditionsProvider healingActivated;

 private:
  void OnTick() override;

  TickTimer healingTimer;
};

// Heals the teammates in it, and hurts the enemies.
class MercyHaloAbilityObject : public AbilityObject {
 private:
  bool IsValidTarget(const GameEntity& target) const override;
  void OnContactDamageable(GameEntity& target) override;
};

// Picks the target with the fewest hit points in place of the nearest.
class MercyTargetDetector : public TargetDetector {
 private:
  void OnUpdate() override;
};

}  // namespace tovake
