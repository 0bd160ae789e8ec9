// Parts of heroes that answer to their statuses and to the hits that they deal or take. Their templates wire them up.
#pragma once

#include "combat/abilities/ability_task.h"
#include "framework/core/base/value_providers.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class EntityStatusNetworked;
class PrefabSpawner;
class ReplicatedFxSpawner;

// While its condition holds, the hero hits itself for a fifth of its remaining hit points at each interval.
class DoomController : public NetworkBehaviour {
 public:
  static void Describe(Type<DoomController>& type);

  void ApplyDamage();

  Ref<GameEntity> owner;
  float damageInterval = 0;
  DamageProfileInfo damageProfileInfo;
  ConditionsProvider damagingActivated;
  FloatProvider currentHpProvider;
  Ref<PrefabSpawner> doomHitFxSpawner;

 private:
  void OnTick() override;
  void OnChanged_DoomHitFxSpawnTrigger();

  TickTimer damageTimer;
  Networked<bool> doomHitFxTrigger;
};

// Each stack gives a hit a chance of one in three to call down lightning on its victim.
class AbilityActionTask_SpawnLightningBoltOnDealDamage : public AbilityActionTask {
 public:
  static void Describe(Type<AbilityActionTask_SpawnLightningBoltOnDealDamage>& type);

  void OnDealedDamage(GameEntity* attacker, GameEntity* receiver, const DamageProfileInfo& damageProfileInfo);
  void SpawnAbilityObject(Vec3 position);

  bool checkAbilityId = false;
  std::string abilityId;
  Ref<AbilityObject> abilityObjectPrefab;
  Ref<AbilityDefinition> spawnedObjAbilityDefinition;
  IntProvider killingSpreeStackProvider;
};

// Heals its owner by a share of the damage that the owner deals.
class LifeStealController : public NetworkBehaviour {
 public:
  static void Describe(Type<LifeStealController>& type);

  Ref<GameEntity> owner;
  float recoverRatio;
  Networked<bool> isActivated;

 protected:
  explicit LifeStealController(float defaultRatio) : recoverRatio(defaultRatio) {}
  void Steal(const DamageProfileInfo& hit, float ratio) const;
};

// Steals life while it is activated, and with the axe's back swing always.
class LycanBloodyController : public LifeStealController {
 public:
  static void Describe(Type<LycanBloodyController>& type);
  LycanBloodyController() : LifeStealController(0.2f) {}

  void OnActivated(bool set) { isActivated = set; }
  void OnDamageDealt(GameEntity* attacker, GameEntity* receiver, const DamageProfileInfo& damageProfileInfo);
  void OnSwingAxeSecondHitDamageDealt(const DamageProfileInfo& damageProfileInfo);
};

// Steals life with a few hits, and then ends its status.
class BloodSeekController : public LifeStealController {
 public:
  static void Describe(Type<BloodSeekController>& type);
  BloodSeekController() : LifeStealController(0.35f) {}

  void OnActivated(bool set);
  void OnDamageDealt(GameEntity* attacker, GameEntity* receiver, const DamageProfileInfo& damageProfileInfo);

  Ref<EntityStatusNetworked> status;
  int maxCharge = 3;
  Networked<int> currentCharge;
};

// Heals when its status runs out, unless a hit has broken it off.
class AbilityActionTask_EmergencyRecovery : public AbilityActionTask {
 public:
  static void Describe(Type<AbilityActionTask_EmergencyRecovery>& type);

  void OnStatusStarted() { isStatusOnGoing = true; }
  void OnTakenDamage() { CancelHeal(); }
  void OnStatusEnded();
  void CancelHeal();
  void Heal();

  Ref<EntityStatusNetworked> recoveryStatus;
  Ref<ReplicatedFxSpawner> healingFxSpawner;

 private:
  bool isStatusOnGoing = false;
};

}  // namespace tovake
