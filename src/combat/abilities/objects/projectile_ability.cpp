/*
 * Fires an ability's projectiles at set ticks of its execution. The delays become ticks once, when
 * the ability spawns; while it executes, each tick compares them with the elapsed ticks and hands
 * a due shot to Fire, which spawns the prefab between two events. The spawn calls back into
 * InitializeProjectile first, so that owner, team, fire tick and homing target are in place when
 * the projectile's own spawning code runs.
 */
#include "combat/abilities/objects/projectile_ability.h"

#include "combat/abilities/entity_action_controller.h"
#include "combat/abilities/objects/projectile.h"
#include "combat/entities/game_entity.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/data/describe.h"

namespace tovake {

void ProjectileFireInfo::Describe(Type<ProjectileFireInfo>& type) {
  type.FIELD(enabled).OPTIONAL(projectilePrefab).FIELD(firePoint).FIELD(fireDelayTime).OPTIONAL(fireFxSpawner);
  type.FIELD(preFireNetworkEvent).FIELD(postFireNetworkEvent);
}

void AbilityAction_Projectile::Describe(Type<AbilityAction_Projectile>& type) {
  type.Extends<AbilityAction>().FIELD(fireInfos).FIELD(shouldPredictedSpawn).METHOD(FireWithIndex);
}
REGISTER_TYPE(AbilityAction_Projectile);

void AbilityAction_Projectile::InitializeFireTicks() {
  for (ProjectileFireInfo& info : fireInfos) info.calculatedFireTick = SecondsToTicks(info.fireDelayTime);
}

void AbilityAction_Projectile::OnTick() {
  AbilityAction::OnTick();
  if (!IsExecuting()) return;
  const int elapsedTicks = ElapsedTicks();
  for (size_t i = 0; i < fireInfos.size(); ++i) {
    const ProjectileFireInfo& info = fireInfos[i];
    if (!info.enabled) continue;
    // A shot is due on exactly one elapsed tick, and the search stops at the first enabled entry
    // still to come. With fire ticks 5 and 12, tick 5 fires only the first; listed as 12 and 5,
    // the second would never fire.
    if (info.calculatedFireTick > elapsedTicks) break;
    if (info.calculatedFireTick == elapsedTicks) Fire(info, static_cast<int>(i));
  }
}

void AbilityAction_Projectile::Fire(const ProjectileFireInfo& fireInfo, int fireIndex) {
  fireInfo.preFireNetworkEvent.Raise();
  const Vec3 position = fireInfo.firePoint->Position();
  const Quat rotation = fireInfo.firePoint->Rotation();
  if (fireInfo.projectilePrefab) {
    SpawnArgs args{.position = position, .rotation = rotation};
    args.onBeforeSpawned = [this](NetworkRunner&, NetworkObject& object) { InitializeProjectile(object); };
    // Each part is cut to a byte: tick 300 goes in as 44. The index keeps shots of the same tick
    // apart.
    if (shouldPredictedSpawn) {
      args.predictionKey = PredictionKey{static_cast<uint8_t>(InputAuthority().PlayerId()),
                                         static_cast<uint8_t>(Runner().Tick()), static_cast<uint8_t>(fireIndex)};
    }
    Runner().Spawn(*fireInfo.projectilePrefab, args);
  }
  fireInfo.postFireNetworkEvent.Raise();
  if (fireInfo.fireFxSpawner && Runner().IsForward() && Runner().IsPlayer())
    fireInfo.fireFxSpawner->Spawn(position, rotation);
}

void AbilityAction_Projectile::InitializeProjectile(NetworkObject& object) {
  Projectile& projectile = *object.GetComponent<Projectile>();
  projectile.Initialize(owner ? owner->EntityIndex.Get() : 0, owner ? owner->teamId : 0, Runner().Tick());
  if (auto* homing = dynamic_cast<HomingProjectile*>(&projectile)) InitializeHomingTarget(*homing);
}

void AbilityAction_Projectile::InitializeHomingTarget(HomingProjectile& homingProjectile) {
  const Transform* target = actionController->GetCurrentTarget();
  const GameEntity* entity = target ? target->GetComponent<GameEntity>() : nullptr;
  // Without a target, or with one that has no GameEntity, the index is 0.
  homingProjectile.TargetEntityIndex = entity ? entity->EntityIndex.Get() : uint8_t{0};
  homingProjectile.StartTime = Runner().SimulationTime();
}

}  // namespace tovake
