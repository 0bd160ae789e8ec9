#pragma once

#include "combat/entities/combat_types.h"
#include "framework/core/base/value_providers.h"
#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class Collider;
class GameEntity;
class PrefabSpawner;

// Attacker or healer, who may be absent; then the receiver.
using EntityDamageDelegate = Event<GameEntity*, GameEntity*, const DamageProfileInfo&>;
using EntityDeathDelegate = EntityDamageDelegate;
using EntityHealDelegate = Event<GameEntity*, GameEntity*, float>;

// Anything in a match that lives, takes damage and dies.
//
// Its events come in pairs: the network one is raised wherever the change is simulated, and the visual one only the
// first time that its tick is run.
class GameEntity : public NetworkBehaviour {
 public:
  static void Describe(Type<GameEntity>& type);

  bool IsAlive() const { return isAlive; }
  bool CanTargeted() const { return canTargetedProvider.Value(); }
  bool CanDealDamage() const { return canDealDamageProvider.Value(); }
  bool CanTakeDamage() const { return canTakeDamageProvider.Value(); }
  // The yaw of this team's camera, which turns stick directions into world directions.
  float CamAngle() const { return teamId == kTeamB ? 135 : -45; }
  Vec3 GetCenterPos() const;
  float GetRespawnCountdown() const;
  Transform& CameraFollowTarget() const { return mainDisplay->GetTransform(); }
  void SetCameraFollow(bool set) const;

  virtual void Respawn();
  // A hit starts on its attacker, who passes it on to OnTakingDamage of the receiver.
  virtual void OnDamagingStarted(GameEntity& /*receiver*/, const std::string& /*abilityId*/,
                                 const DamageStats& /*damageStats*/, Vec3 /*damageTriggerPos*/,
                                 Vec3 /*damageForceDirection*/) {}
  virtual void OnTakingDamage(GameEntity* /*attacker*/, const DamageProfileInfo& /*damagingProfile*/) {}
  // Called on the one being healed.
  virtual void OnHealingStarted(GameEntity* /*healer*/, const std::string& /*abilityId*/,
                                const HealStats& /*healStats*/) {}
  virtual void OnDeath(GameEntity* attacker, const DamageProfileInfo& damageProfileInfo);

  // What the stats report once hit points have changed.
  void OnFinalDamageDealt(GameEntity& receiver, const DamageProfileInfo& profile);
  void OnFinalDamageReceived(GameEntity* attacker, const DamageProfileInfo& profile);
  void OnKillEntity(GameEntity& target, const DamageProfileInfo& profile);
  void OnEntityHeal(GameEntity* healer, float healAmount);
  void OnHealProvided(GameEntity* healer, GameEntity* receiver, float finalHealAmount);

  Ref<Transform> body;
  Ref<Transform> entityCenter;
  bool canRespawn = false;
  float respawnDelay = 5;
  float despawnDelayAfterDeath = 5;
  Ref<GameObject> mainDisplay;  // shown, like the collider, only while alive
  Ref<Collider> mainCollider;
  Ref<PrefabSpawner> deathEffectSpawner;
  ConditionsProvider canTargetedProvider;
  ConditionsProvider canDealDamageProvider;
  ConditionsProvider canTakeDamageProvider;

  Networked<bool> isAlive;
  Networked<Vec3> spawnPosition;
  Networked<TickTimer> respawnTimer;
  Networked<uint8_t> EntityIndex;
  int teamId = kNeutralTeam;

  Event<> RespawnResetEvent;  // comes first, so that what the respawn events apply is not wiped by a reset
  Event<> RespawnNetworkEvent;
  Event<> RespawnVisualEvent;
  EntityDamageDelegate DamageDealtNetworkEvent;
  EntityDamageDelegate DamageDealtVisualEvent;
  EntityDamageDelegate DamageReceiveNetworkEvent;
  EntityDamageDelegate DamageReceiveVisualEvent;
  EntityDeathDelegate EntityDeathNetworkEvent;
  EntityDeathDelegate EntityDeathVisualEvent;
  EntityDeathDelegate KilledEntityNetworkEvent;
  EntityDeathDelegate KilledEntityVisualEvent;
  EntityHealDelegate EntityHealedNetworkEvent;
  EntityHealDelegate EntityHealedVisualEvent;
  EntityHealDelegate EntityHealProvidedNetworkEvent;

 protected:
  void Spawned() override;
  void OnTick() override;
  virtual void OnAliveStateChanged();

 private:
  void OnChanged_IsAlive() { OnAliveStateChanged(); }
  void OnChanged_EntityIndex();
  void SetRespawnPosAndRot();
  void WaitOutOwnDeath();
};

// What abilities may know about any entity.
class GameEntityPublicValues : public Component {
 public:
  static void Describe(Type<GameEntityPublicValues>& type);

  FloatProvider currentHp;
  FloatProvider currentHpRatio;
};

}  // namespace tovake
