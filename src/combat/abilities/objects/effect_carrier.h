#pragma once

#include <string>

#include "combat/abilities/ability_definition.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class CameraShaker;
class GameEntity;
class PrefabSpawner;

// Whether something of `ownTeam` acts on an entity of `targetTeam`. A neutral entity is also an enemy of both teams.
bool TeamsInteract(TeamInteractionType flags, int ownTeam, int targetTeam);

// What projectiles and ability objects share: they carry an ability's damage or heal to whom they touch.
class EffectCarrier : public NetworkBehaviour {
 public:
  static void Describe(Type<EffectCarrier>& type);

  bool applyDamage = true;
  bool useCustomDamageStat = false;
  std::string customDamageStatId;
  bool applyHeal = false;
  bool useCustomHealStat = false;
  std::string customHealStatId;
  Ref<CameraShaker> camShaker;
  Ref<PrefabSpawner> hitFxSpawner;

 protected:
  // None for index 0, and for an entity that has gone.
  static GameEntity* FindEntity(uint8_t index);

  void TakeStatsFrom(const AbilityDefinition& definition);
  void DealDamage(GameEntity* attacker, GameEntity& target, Vec3 triggerPosition, Vec3 forceDirection) const;
  void ShowHit(Vec3 effectPosition, Vec3 shakePosition) const;

  std::string abilityId;
  DamageStats damageStats;
  HealStats healStats;

 private:
  TickPhase GetTickPhase() const override { return TickPhase::Projectiles; }
};

}  // namespace tovake
