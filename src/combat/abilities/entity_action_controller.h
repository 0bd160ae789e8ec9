#pragma once

#include "combat/abilities/ability_action.h"
#include "framework/core/base/value_providers.h"

namespace tovake {

// Owns an entity's abilities, and is all that they know of the rest of it: its template wires the handlers and the
// providers to the entity's stats, movement, animation and statuses.
class EntityActionController : public NetworkBehaviour {
 public:
  static void Describe(Type<EntityActionController>& type);
  // The first with that id, or none.
  static AbilityDefinition* FindDefinition(const std::vector<Ref<AbilityDefinition>>& definitions, std::string_view id);

  // The abilities belong to `owner`, whichever entity is passed.
  virtual void Initialize(GameEntity& entity, const std::vector<Ref<AbilityDefinition>>& abilityDefinitions);
  virtual void RotateToTarget() { AutoRotateBodyHandler.Raise(); }
  void InitializeAbility(AbilityAction& ability, AbilityDefinition* definition);

  bool CanAction() const { return enableAction && actionableConditions.Value(); }
  void ExecuteAbility(Ref<AbilityAction> ability) { ability->Execute(); }
  void OnAbilityAnimationInvoked(const std::string& abilityId, int index);

  float GetCooldownMultiplier() const { return cooldownMultiplierProvider.Value(); }
  float GetCurrentMp() const { return currentMpProvider.Value(); }
  float GetCurrentUltimateCharge() const { return currentUltimateChargeProvider.Value(); }
  Transform* GetCurrentTarget() const { return dynamic_cast<Transform*>(currentTargetProvider.Value()); }

  void ConsumeAbilityCost(const AbilityActionStats& stats);
  void ChangeAnimation(int layer, int state, bool canSelfTransition) {
    AnimationChangingHandler.Raise(layer, state, canSelfTransition);
  }
  void ApplyAffector(const EntityAffectorInfo& affectorInfo) { AffectorApplingHandler.Raise(affectorInfo); }
  void SetMovementEnabled(bool set) { EntityMovementEnablingHandler.Raise(set); }
  void SetRotationEnabled(bool set) { EntityRotationEnablingHandler.Raise(set); }

  Ref<GameEntity> owner;
  bool enableAction = true;
  ConditionsProvider actionableConditions;
  Dictionary<std::string, Ref<AbilityAction>> abilityLookupById;
  FloatProvider cooldownMultiplierProvider;
  FloatProvider currentMpProvider;
  FloatProvider currentUltimateChargeProvider;
  ObjectProvider currentTargetProvider;

  EventList<int, int, bool> AnimationChangingHandler;
  EventList<float> MpConsumingHandler;
  EventList<> UltimateChargeConsumingHandler;
  EventList<> AutoRotateBodyHandler;
  EventList<bool> EntityMovementEnablingHandler;
  EventList<bool> EntityRotationEnablingHandler;
  EventList<const EntityAffectorInfo&> AffectorApplingHandler;
};

}  // namespace tovake
