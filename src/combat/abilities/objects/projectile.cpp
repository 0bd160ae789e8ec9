/*
 * Flies shots tick by tick, finds what they touch and shows their life and hits. Initialize stores
 * owner, team and last tick in networked state; OnTick moves the shot, checks its time and lets
 * ProjectileTrigger report contacts back to it. EndLife turns the networked alive flag off and
 * leaves the despawn to a timer, while ShowLifeState compares that flag with what is on screen and
 * switches the look. Hit positions pass through a networked value to a change handler in the same
 * way. Subclasses change the flight in Move and add an ending in OnLifeEnding.
 */
#include "combat/abilities/objects/projectile.h"

#include "combat/abilities/objects/ability_object.h"
#include "combat/entities/game_entity.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/graphics/particle_system.h"
#include "platform/net/describe_network.h"
#include "platform/physics/physics.h"

namespace tovake {
namespace {

// Hits nearer to each other than this count as one.
constexpr float kSameHitDistance = 0.1f;
constexpr float kLongestLead = 0.25f;  // in seconds of flight

}  // namespace

void CustomLifeEndHandler::Describe(Type<CustomLifeEndHandler>& type) {
  type.Extends<Component>().FIELD(duration).FIELD(stopParticles).FIELD(particles);
}
REGISTER_TYPE(CustomLifeEndHandler);

void CustomLifeEndHandler::OnLoaded() {
  // A list that was filled in beforehand is kept; the search is only for an empty one.
  if (particles.empty()) Setup_FindParticles();
}

void CustomLifeEndHandler::Setup_FindParticles() {
  const std::vector<ParticleSystem*> found = GetComponentsInChildren<ParticleSystem>(true);
  particles.assign(found.begin(), found.end());
}

void CustomLifeEndHandler::EndLife() {
  if (!stopParticles) return;
  for (const Ref<ParticleSystem>& system : particles) system->Stop(false);
}

void Projectile::Describe(Type<Projectile>& type) {
  type.Extends<EffectCarrier>().FIELD(speed).FIELD(maxLifeTime).FIELD(despawnDelay);
  type.FIELD(endLifeOnContactDamagable).FIELD(endLifeOnContactObstacle).OPTIONAL(despawnFxSpawner);
  type.FIELD(main).FIELD(trigger).FIELD(abilityDefinition).OPTIONAL(customLifeEndHandler);
  type.FIELD(setForceDirectionWithStartPosition).FIELD(setForceDirectionWithTargetPosition);
  type.FIELD(continuousDamage).FIELD(minHitIntervalOnTarget);
  type.NETWORKED(networkedFireState).NETWORKED(networkedIsAlive, OnNetworkedIsAliveChanged);
  type.NETWORKED(networkedLastHitPos, OnLastHitPosChanged);
}
REGISTER_TYPE(Projectile);

void Projectile::Initialize(int ownerEntityIndex, int teamId, int fireTick) {
  const int lifeTicks = static_cast<int>(maxLifeTime * kTickRate);
  // The end is stored as a tick: at 30 ticks a second, a life of 1.5 seconds fired on tick 100
  // ends on tick 145. Index and team are narrowed to a byte, so both must lie between 0 and 255.
  networkedFireState = {static_cast<uint8_t>(ownerEntityIndex), static_cast<uint8_t>(teamId), fireTick + lifeTicks};
  networkedIsAlive = true;
}

void Projectile::Spawned() {
  startPosition = shownPosition = GetTransform().Position();
  // Takes back the lead that OnRender may have given the look in an earlier life.
  main->GetTransform().SetLocalPosition({});
  ShowLifeState();
}

void Projectile::OnDisable() {
  main->SetActive(false);
  lastHitTimeOnTargetLookup.clear();
  // Marked as not shown, so that the next Spawned sees a living shot as a change and turns the
  // look on.
  shownAlive = false;
  shownHitPos = {};
}

void Projectile::OnTick() {
  if (!IsAlive()) return;
  Move();
  // Checked between the move and the detection, so a shot whose time is up touches nothing on that
  // tick.
  if (HasExpired()) return EndLife();
  trigger->Detect(*this);
}

// A proxy is placed a few ticks in the past, but hears of its firing and its end at once. Its look flies on ahead, so
// that it neither hangs at the muzzle nor vanishes short of what it hits.
void Projectile::OnRender() {
  ShowLifeState();
  if (!IsProxy() || !IsAlive()) return;
  const float caughtUp = Distance(std::exchange(shownPosition, GetTransform().Position()), GetTransform().Position());
  Transform& look = main->GetTransform();
  // The lead grows by what the shot should fly in this frame and shrinks by what the object really
  // moved. At speed 20 and a frame of 0.02 seconds, 0.4 is added; if the object moved 0.3, the
  // lead grows by 0.1. It is held between 0 and 5 units.
  const float lead = look.LocalPosition().z + speed * App().clock.deltaTime - caughtUp;
  look.SetLocalPosition(kForward * std::clamp(lead, 0.0f, speed * kLongestLead));
}

void Projectile::Move() {
  Transform& transform = GetTransform();
  transform.SetPosition(transform.Position() + transform.Forward() * (speed * NetworkRunner::DeltaTime()));
}

void Projectile::EndLife() {
  if (!IsAlive()) return;
  // Falls before OnLifeEnding, so that a second call returns at the check above and the ending
  // does not run twice. The object itself stays spawned for despawnDelay.
  networkedIsAlive = false;
  OnLifeEnding();
  if (HasStateAuthority()) StartTimer(this, despawnDelay, [this] { DespawnProjectile(false); });
}

void Projectile::OnContactDamageable(GameEntity& target) {
  const float now = Runner().SimulationTime();
  if (continuousDamage) {
    // A tick that is run again comes before the hit, and must find the target again.
    const float* last = lastHitTimeOnTargetLookup.Find(&target);
    // With an interval of 0.5 and a hit at 2.0, a contact at 2.3 is passed over and one at 2.5
    // counts.
    if (last && now > *last && now - *last < minHitIntervalOnTarget) return;
    lastHitTimeOnTargetLookup[target] = now;
  }

  GameEntity* owner = FindEntity(networkedFireState->ownerEntityIndex);
  if (applyDamage) {
    DealDamage(owner, target, GetTransform().Position(), ForceDirectionOn(target));
    SetHitPosition(GetTransform().Position());
  }
  if (applyHeal) {
    target.OnHealingStarted(owner, abilityId, healStats);
    SetHitPosition(target.GetTransform().Position());
  }
  if (endLifeOnContactDamagable) EndLife();
}

void Projectile::OnContactObstacle() {
  SetHitPosition(GetTransform().Position());
  if (endLifeOnContactObstacle) EndLife();
}

Vec3 Projectile::ForceDirectionOn(const GameEntity& target) const {
  const Transform& transform = GetTransform();
  // This vector is as long as the distance flown, 6 after 6 units, while the other two have length
  // one. If both flags are set, the start position wins.
  if (setForceDirectionWithStartPosition) return transform.Forward() * Distance(startPosition, transform.Position());
  if (setForceDirectionWithTargetPosition) return Normalized(target.GetTransform().Position() - transform.Position());
  return transform.Forward();
}

void Projectile::SetHitPosition(Vec3 position) {
  // Leaving the value alone raises no change, so a shot that keeps touching the same spot does not
  // repeat its effect.
  if (Distance(position, networkedLastHitPos) < kSameHitDistance) return;
  networkedLastHitPos = position;
  if (IsPredictedSpawn()) OnLastHitPosChanged();  // no change handler runs on a predicted copy
}

void Projectile::OnLastHitPosChanged() {
  const Vec3 position = networkedLastHitPos;
  // The zero default means that nothing has been hit yet. The bound is on the squared length, so
  // it covers about 0.32 units around the origin.
  const bool isUnset = SqrLength(position) < 0.1f;
  if (isUnset || Distance(position, shownHitPos) < kSameHitDistance) return;
  shownHitPos = position;
  ShowHit(position, position);
}

// A client's guess that the life is over may be taken back.
void Projectile::ShowLifeState() {
  // The exchange stores the new state and returns the old one, so the rest runs only when the two
  // differ.
  if (!Runner().IsPlayer() || std::exchange(shownAlive, IsAlive()) == IsAlive()) return;
  if (!shownAlive) return OnLifeEnded();
  // A hide may still be pending from an end that was taken back, and would switch off a living
  // shot.
  hideTimer.Cancel();
  main->SetActive(true);
}

void Projectile::OnLifeEnded() {
  // Belongs to a life that ran out of time; one that a contact cut short goes without it.
  if (despawnFxSpawner && HasExpired()) despawnFxSpawner->Spawn();
  if (!customLifeEndHandler) return main->SetActive(false);
  customLifeEndHandler->EndLife();
  // The look stays active for the handler's duration, so that what it leaves behind can fade.
  hideTimer = StartTimer(this, customLifeEndHandler->duration, [this] { main->SetActive(false); });
}

void Projectile::PredictedSpawnFailed() {
  LogInfo("PredictedSpawnFailed - Object:{}", GetNetworkObject().DebugName());
  DespawnProjectile(true);
}

void Projectile::DespawnProjectile(bool allowPredicted) {
  // Hidden before the check, so the look goes even if the object is no longer spawned, as can
  // happen when the delayed call arrives late.
  main->SetActive(false);
  if (!IsSpawned()) return LogInfo("Despawn - Object is null.");
  Runner().Despawn(GetNetworkObject(), allowPredicted);
}

void HomingProjectile::Describe(Type<HomingProjectile>& type) {
  type.Extends<Projectile>().FIELD(maxRotateAngle).FIELD(withinTargetDistance).FIELD(startHomingDelay);
  type.NETWORKED(TargetEntityIndex).NETWORKED(StartTime);
}
REGISTER_TYPE(HomingProjectile);

void HomingProjectile::Spawned() {
  Projectile::Spawned();
  // Looked up once, so TargetEntityIndex must be set before the spawn.
  target = FindEntity(TargetEntityIndex);
}

void HomingProjectile::Move() {
  Transform& transform = GetTransform();
  if (target && startHomingDelay < Runner().SimulationTime() - StartTime) {
    const Vec3 toTarget = target->GetTransform().Position() - transform.Position();
    if (Length(toTarget) < withinTargetDistance) {
      // Level, since it flies above the target's feet and would otherwise swerve when aimed dead on.
      const float angle = SignedAngle(transform.Forward(), ProjectOnPlane(toTarget, kUp), kUp);
      // The limit holds for one tick: with a maximum of 5, an angle of 30 turns the shot by 5 and
      // an angle of -3 by the full -3.
      transform.SetRotation(transform.Rotation() * AngleAxis(std::clamp(angle, -maxRotateAngle, maxRotateAngle), kUp));
    }
  }
  Projectile::Move();
}

void BombProjectile::Describe(Type<BombProjectile>& type) { type.Extends<Projectile>().FIELD(abilityObjectPrefab); }
REGISTER_TYPE(BombProjectile);

void BombProjectile::OnLifeEnding() {
  // Runs for any end of life, by time or by contact. The shot's own owner index is used, so the
  // area belongs to whoever fired.
  AbilityObject::Spawn(Runner(), *abilityObjectPrefab, GetTransform().Position(), GetTransform().Rotation(),
                       *abilityDefinition, FindEntity(FireState().ownerEntityIndex));
}

void ProjectileTrigger::Describe(Type<ProjectileTrigger>& type) {
  type.Extends<Component>().FIELD(damageDetectionRadius).FIELD(obstacleDetectionRadius).FIELD(maxColliderDetection);
  type.FIELD(damagingLayer).FIELD(obstacleLayer).FIELD(teamInteractionType);
}
REGISTER_TYPE(ProjectileTrigger);

// Everything found is touched, even when the first of them ends the life.
void ProjectileTrigger::Detect(Projectile& projectile) {
  for (const Ref<Collider>& collider : Overlap(damageDetectionRadius, damagingLayer)) {
    GameEntity* target = collider->GetComponent<GameEntity>();
    // The team comes from the fire state and not from the owner, so the shot keeps its side even
    // after the owner has gone.
    if (!target || !TeamsInteract(teamInteractionType, projectile.FireState().teamId, target->teamId)) continue;
    if (target->CanTakeDamage()) projectile.OnContactDamageable(*target);
  }
  // Obstacles come last, so a target standing against a wall is still hit on the tick in which the
  // wall ends the shot.
  if (!Overlap(obstacleDetectionRadius, obstacleLayer).empty()) projectile.OnContactObstacle();
}

// The result points into cols, which the next call overwrites, so a caller must finish with one
// result before asking for another.
std::span<const Ref<Collider>> ProjectileTrigger::Overlap(float radius, LayerMask layers) {
  cols.resize(static_cast<size_t>(std::max(maxColliderDetection, 0)));
  const int count = App().Get<Physics>().OverlapSphere(GetTransform().Position(), radius, cols, layers);
  return std::span(cols).first(static_cast<size_t>(count));
}

}  // namespace tovake
