// Ways for an ability to apply statuses other than by carrying them in a hit.
#pragma once

#include "combat/abilities/ability_task.h"
#include "combat/entities/combat_types.h"

namespace tovake {

class EntityStatusController;

// Applies one of its ability's affectors to a fixed entity, usually the ability's owner.
class EntityAffectorApplier : public AbilityActionTask {
 public:
  static void Describe(Type<EntityAffectorApplier>& type);
  void Apply();

  Ref<EntityStatusController> statusController;
  CustomAffector customAffector;
};

// Applies once for each victim that its ability hurts.
class ApplyAffectorOnDealingDamage : public AbilityActionTask {
 public:
  static void Describe(Type<ApplyAffectorOnDealingDamage>& type);

  void Initialize(AbilityDefinition& def, EntityActionController& controller, GameEntity& entity) override;
  void Apply() { applier->Apply(); }

  Ref<EntityAffectorApplier> applier;

 private:
  void OnDealingDamage(GameEntity* attacker, GameEntity* receiver, const DamageProfileInfo& damageProfileInfo);
};

// Applies for each of its owner's kills, while it is switched on.
class ApplyAffectorOnKilledEntity : public Component {
 public:
  static void Describe(Type<ApplyAffectorOnKilledEntity>& type);

  void OnActivated();
  void OnDeactivated();

  Ref<GameEntity> owner;
  Ref<EntityAffectorApplier> killEntityAffectorApplier;

 private:
  void OnKilledEntity() { killEntityAffectorApplier->Apply(); }
};

}  // namespace tovake
