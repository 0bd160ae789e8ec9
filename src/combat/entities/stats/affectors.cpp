/*
 * Turns combat events into status applications. An applier looks up its ability's affector and
 * hands it to a status controller. The other two types listen to an entity's damage or kill events
 * and call such an applier.
 */
#include "combat/entities/stats/affectors.h"

#include "combat/abilities/ability_definition.h"
#include "combat/entities/game_entity.h"
#include "combat/entities/stats/statuses.h"
#include "platform/data/describe.h"

namespace tovake {

void EntityAffectorApplier::Describe(Type<EntityAffectorApplier>& type) {
  type.Extends<AbilityActionTask>().FIELD(statusController).FIELD(customAffector).METHOD(Apply);
}
REGISTER_TYPE(EntityAffectorApplier);

void EntityAffectorApplier::Apply() {
  statusController->ApplyAffector(abilityDefinition->GetCustomAffectorInfo(customAffector));
}

void ApplyAffectorOnDealingDamage::Describe(Type<ApplyAffectorOnDealingDamage>& type) {
  type.Extends<AbilityActionTask>().FIELD(applier).METHOD(Apply);
}
REGISTER_TYPE(ApplyAffectorOnDealingDamage);

void ApplyAffectorOnDealingDamage::Initialize(AbilityDefinition& def, EntityActionController& controller,
                                              GameEntity& entity) {
  AbilityActionTask::Initialize(def, controller, entity);
  // Dropping an earlier subscription first keeps a repeated Initialize on the same entity from
  // applying the affector twice for one hit.
  entity.DamageDealtNetworkEvent.Unsubscribe(this);
  entity.DamageDealtNetworkEvent.Subscribe(this, &ApplyAffectorOnDealingDamage::OnDealingDamage);
}

void ApplyAffectorOnDealingDamage::OnDealingDamage(GameEntity*, GameEntity*,
                                                   const DamageProfileInfo& damageProfileInfo) {
  // The event belongs to the entity, so hits from its other abilities arrive here too and are told
  // apart by id.
  if (damageProfileInfo.abilityId == abilityDefinition->id) Apply();
}

void ApplyAffectorOnKilledEntity::Describe(Type<ApplyAffectorOnKilledEntity>& type) {
  type.Extends<Component>().FIELD(owner).FIELD(killEntityAffectorApplier).METHOD(OnActivated).METHOD(OnDeactivated);
}
REGISTER_TYPE(ApplyAffectorOnKilledEntity);

void ApplyAffectorOnKilledEntity::OnActivated() {
  // Activating twice in a row must still leave one subscription, or a single kill would count
  // twice.
  OnDeactivated();
  owner->KilledEntityNetworkEvent.Subscribe(this, &ApplyAffectorOnKilledEntity::OnKilledEntity);
}

void ApplyAffectorOnKilledEntity::OnDeactivated() { owner->KilledEntityNetworkEvent.Unsubscribe(this); }

}  // namespace tovake
