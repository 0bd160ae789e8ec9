/*
 * Gives the abilities in the lookup their definitions, passes animation events on to them, and
 * turns the cost of an ability into events. Initialize sends the abilities one by one through
 * InitializeAbility, which ties them to this controller and its owner. Costs go the other way, out
 * to the handlers, so no stats are changed here.
 */
#include "combat/abilities/entity_action_controller.h"

#include "combat/entities/game_entity.h"
#include "platform/data/describe.h"

namespace tovake {

void EntityActionController::Describe(Type<EntityActionController>& type) {
  type.Extends<NetworkBehaviour>()
      .FIELD(owner)
      .FIELD(enableAction)
      .FIELD(actionableConditions)
      .FIELD(abilityLookupById);
  type.FIELD(cooldownMultiplierProvider).FIELD(currentMpProvider).FIELD(currentUltimateChargeProvider);
  type.FIELD(currentTargetProvider).FIELD(AnimationChangingHandler).FIELD(MpConsumingHandler);
  type.FIELD(UltimateChargeConsumingHandler).FIELD(AutoRotateBodyHandler).FIELD(EntityMovementEnablingHandler);
  type.FIELD(EntityRotationEnablingHandler).FIELD(AffectorApplingHandler);
  type.METHOD(CanAction).METHOD(ExecuteAbility).METHOD(RotateToTarget).METHOD(OnAbilityAnimationInvoked);
}
REGISTER_TYPE(EntityActionController);

AbilityDefinition* EntityActionController::FindDefinition(const std::vector<Ref<AbilityDefinition>>& definitions,
                                                          std::string_view id) {
  for (AbilityDefinition* definition : definitions) {
    if (definition && definition->id == id) return definition;
  }
  return nullptr;
}

// The definition is matched by the ability's own abilityId, not by its key in the lookup. An
// ability without a match is still initialized, with a null definition.
void EntityActionController::Initialize(GameEntity&, const std::vector<Ref<AbilityDefinition>>& abilityDefinitions) {
  for (const auto& [id, ability] : abilityLookupById) {
    InitializeAbility(*ability, FindDefinition(abilityDefinitions, ability->abilityId));
  }
}

void EntityActionController::InitializeAbility(AbilityAction& ability, AbilityDefinition* definition) {
  ability.Initialize(definition, *this, *owner);
}

// Here abilityId is a key of the lookup. An unknown one is logged and dropped.
void EntityActionController::OnAbilityAnimationInvoked(const std::string& abilityId, int index) {
  const Ref<AbilityAction>* ability = abilityLookupById.Find(abilityId);
  if (!ability) return LogInfo("Ability id is invalid. Type: {}", abilityId);
  (*ability)->InvokeAnimationEvent(index);
}

// A cost of 0 raises nothing. The charge event carries no amount, so what is taken is up to its
// listeners.
void EntityActionController::ConsumeAbilityCost(const AbilityActionStats& stats) {
  if (stats.mpCost > 0) MpConsumingHandler.Raise(stats.mpCost);
  if (stats.ultimateChargeRequired > 0) UltimateChargeConsumingHandler.Raise();
}

}  // namespace tovake
