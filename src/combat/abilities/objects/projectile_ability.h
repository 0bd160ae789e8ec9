#pragma once

#include "combat/abilities/ability_action.h"

namespace tovake {

class HomingProjectile;
class PrefabSpawner;
class Projectile;

struct ProjectileFireInfo {
  static void Describe(Type<ProjectileFireInfo>& type);

  bool enabled = true;
  Ref<Projectile> projectilePrefab;
  Ref<Transform> firePoint;
  float fireDelayTime = 0;
  Ref<PrefabSpawner> fireFxSpawner;
  EventList<> preFireNetworkEvent;
  EventList<> postFireNetworkEvent;
  int calculatedFireTick = 0;
};

// An ability that also fires projectiles, each a fixed time into the execution.
class AbilityAction_Projectile : public AbilityAction {
 public:
  static void Describe(Type<AbilityAction_Projectile>& type);

  void FireWithIndex(int fireIndex) { Fire(fireInfos.at(static_cast<size_t>(fireIndex)), fireIndex); }
  void Fire(const ProjectileFireInfo& fireInfo, int fireIndex);

  std::vector<ProjectileFireInfo> fireInfos;  // by rising delay; none makes an ability of its events alone
  bool shouldPredictedSpawn = true;           // the owning client shows its shots without waiting for the host

 protected:
  virtual void InitializeFireTicks();

 private:
  void Spawned() override { InitializeFireTicks(); }
  void OnTick() override;
  void InitializeProjectile(NetworkObject& object);
  void InitializeHomingTarget(HomingProjectile& homingProjectile);
};

}  // namespace tovake
