#pragma once

#include "combat/entities/combat_types.h"
#include "framework/core/base/value_providers.h"
#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class EntityShieldController;
class GameEntity;

// An entity's two steps of a hit. As attacker: its multiplier, then the critical roll. As receiver: its multiplier,
// its shield, and then the handlers, which take the hit points, knock back and apply statuses.
class EntityDamagingController : public NetworkBehaviour {
 public:
  static void Describe(Type<EntityDamagingController>& type);

  void OnDamagingStarted(GameEntity& target, const std::string& abilityId, const DamageStats& damageStats,
                         Vec3 damageTriggerPos, Vec3 forceDirection);
  void OnTakingDamage(GameEntity* attacker, DamageProfileInfo damagingProfile);

  Ref<GameEntity> owner;
  Ref<EntityShieldController> shieldController;
  FloatProvider damageDealtMultiplierProvider;
  FloatProvider damageReceivedMultiplierProvider;
  FloatProvider criticalRateProvider;
  FloatProvider criticalAdditionalDamageMultiplierProvider;
  EventList<GameEntity*, const DamageProfileInfo&> DamageAmountReceivedHandler;
  EventList<const DamageProfileInfo&, Vec3> DamageForceReceivedHandler;
  EventList<const EntityAffectorInfo&> AffectorReceivedHandler;
  EventList<const EntityDamageVisualInfo&> DamageAmountReceivedVisualHandler;
  // Every hit that reaches the entity, a shielded one too, where the host decides it; for those who watch a match.
  Event<const DamageProfileInfo&> HitTakenEvent;

 private:
  void OnChanged_LastTakenDamageVisualInfo();

  Networked<EntityDamageVisualInfo> lastTakenDamageVisualInfo;
  int lastDamageVisualTick = 0;
};

// Charges a hero's ultimate from the damage that it deals and takes.
class DamagingUltimateChargeController : public Component {
 public:
  static void Describe(Type<DamagingUltimateChargeController>& type);

  void OnFinalDamageDealt(GameEntity* attacker, GameEntity* receiver, const DamageProfileInfo& profile);
  void OnFinalDamageReceived(GameEntity* attacker, GameEntity* receiver, const DamageProfileInfo& profile);

  FloatProvider damageDealtUltimateChargeMultiplierProvider;
  FloatProvider damageReceivedUltimateChargeMultiplierProvider;
  EventList<float> ultimateChargeRecoverHandler;

 private:
  void Charge(const DamageProfileInfo& profile, const FloatProvider& multiplier);
};

}  // namespace tovake
