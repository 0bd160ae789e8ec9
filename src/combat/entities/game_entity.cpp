/*
 * Runs an entity's life in a networked match, from registration through damage and healing to
 * death and respawn. OnDeath clears isAlive, then either starts respawnTimer, which OnTick watches
 * until it calls Respawn, or plans a despawn. OnAliveStateChanged brings collider and display into
 * line and lets the controlling player wait out the death. Network events are raised whenever the
 * code runs, while visual ones wait for the runner to go forward, so effects do not repeat when
 * ticks are simulated again.
 */
#include "combat/entities/game_entity.h"

#include "combat/entities/display/camera_manager.h"
#include "combat/entities/game_core.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "match/screens/game_ui_manager.h"
#include "match/tutorial.h"
#include "platform/net/describe_network.h"
#include "platform/physics/collider.h"
#include "platform/scene/timers.h"
#include "platform/ui/canvas.h"

namespace tovake {
namespace {

// In seconds: the hidden body goes home soon after death, the camera finds it there just before the respawn, and the
// controls come back just after.
constexpr float kTeleportAfterDeath = 0.5f;
constexpr float kCameraBeforeRespawn = 0.5f;
constexpr float kControlsAfterRespawn = 0.2f;

// How a team faces where it spawns. The body is held there every tick until the respawn, so it is worked out once.
Quat SpawnRotation(int teamId) {
  static const Quat kFacingA = Euler(0, 0, 0);
  static const Quat kFacingB = Euler(0, 180, 0);
  return teamId == kTeamB ? kFacingB : kFacingA;
}

void SetControlsEnabled(bool enabled) {
  if (CanvasGroup* controls = GameCore::Current().gameplayManager->controlPanelRaycaster)
    controls->blocksRaycasts = enabled;
}

}  // namespace

void GameEntity::Describe(Type<GameEntity>& type) {
  type.Extends<NetworkBehaviour>().FIELD(body).OPTIONAL(entityCenter).FIELD(canRespawn).FIELD(respawnDelay);
  type.FIELD(despawnDelayAfterDeath).OPTIONAL(mainDisplay).OPTIONAL(mainCollider).OPTIONAL(deathEffectSpawner);
  type.FIELD(canTargetedProvider).FIELD(canDealDamageProvider).FIELD(canTakeDamageProvider);
  type.NETWORKED(isAlive, OnChanged_IsAlive).NETWORKED(spawnPosition).NETWORKED(respawnTimer);
  type.NETWORKED(EntityIndex, OnChanged_EntityIndex);
  type.METHOD(IsAlive).METHOD(CanTargeted).METHOD(CanDealDamage).METHOD(CanTakeDamage).METHOD(OnHealProvided);
}

Vec3 GameEntity::GetCenterPos() const { return (entityCenter ? *entityCenter : GetTransform()).Position(); }

float GameEntity::GetRespawnCountdown() const { return respawnTimer->RemainingTime(Runner()); }

void GameEntity::SetCameraFollow(bool set) const {
  GameCore::Current().cameraManager->SetTarget(set ? &CameraFollowTarget() : nullptr);
}

void GameEntity::Spawned() {
  // Only the state authority asks for an index. Writing it to the networked EntityIndex passes it
  // to the other machines, which register the entity in OnChanged_EntityIndex.
  if (HasStateAuthority()) EntityIndex = GameCore::Current().gameplayManager->Server_RegisterNetworkEntity(*this);
}

void GameEntity::OnChanged_EntityIndex() {
  if (!HasStateAuthority()) GameCore::Current().gameplayManager->Client_RegisterNetworkEntity(*this, EntityIndex);
}

// With a respawnDelay of 5, the body is put at the spawn point in each tick from 4.5 seconds left,
// and Respawn follows at 0. For a delay below 0.5 the limit is 0, so the move comes just before
// Respawn in the same tick.
void GameEntity::OnTick() {
  if (!respawnTimer->IsRunning()) return;
  // By ticks, so that the hero's own client foresees the move.
  if (GetRespawnCountdown() <= std::max(respawnDelay - kTeleportAfterDeath, 0.0f)) SetRespawnPosAndRot();
  if (!respawnTimer->Expired(Runner())) return;
  Respawn();
  // An empty timer is not running, so the next tick returns at the top instead of respawning
  // again.
  respawnTimer = TickTimer();
}

void GameEntity::Respawn() {
  // Set before the events, so that listeners meet a living entity. RespawnResetEvent goes first,
  // so state is reset before the others hear of the respawn.
  isAlive = true;
  RespawnResetEvent.Raise();
  RespawnNetworkEvent.Raise();
  if (Runner().IsForward()) RespawnVisualEvent.Raise();
}

void GameEntity::OnDeath(GameEntity* attacker, const DamageProfileInfo& damageProfileInfo) {
  // A second deadly hit stops here, so one life gives one death event and one timer.
  if (!isAlive) return;
  isAlive = false;
  EntityDeathNetworkEvent.Raise(attacker, this, damageProfileInfo);
  if (*TutorialManager::InTutorial) TutorialManager::instance()->OnDefeatedEntity();
  if (Runner().IsForward()) EntityDeathVisualEvent.Raise(attacker, this, damageProfileInfo);

  if (canRespawn) {
    respawnTimer = TickTimer::CreateFromSeconds(Runner(), respawnDelay);
  } else {
    // respawnTimer is not started on this path, so OnTick has nothing to do while the entity waits
    // to be removed.
    StartTimer(this, despawnDelayAfterDeath, [this] { Runner().Despawn(GetNetworkObject()); });
  }
}

void GameEntity::SetRespawnPosAndRot() { GetTransform().SetPositionAndRotation(spawnPosition, SpawnRotation(teamId)); }

void GameEntity::OnAliveStateChanged() {
  // Collider and display follow isAlive both ways, so a respawn undoes what the death did. The
  // steps after the return belong to death alone.
  if (mainCollider) mainCollider->SetEnabled(isAlive);
  if (mainDisplay) mainDisplay->SetActive(isAlive);
  if (isAlive) return;

  if (deathEffectSpawner) deathEffectSpawner->Spawn();
  if (HasInputAuthority()) WaitOutOwnDeath();
}

// With a respawnDelay of 5, the camera lets go at once and returns after 4.5 seconds, when the
// body has been at the spawn point since 0.5; the controls come back at 5.2. These timers run
// beside the networked respawnTimer, so both must start from the same respawnDelay.
void GameEntity::WaitOutOwnDeath() {
  SetCameraFollow(false);
  GameCore::Current().gameUIManager->StartRespawnCountdown(respawnDelay);
  StartTimer(this, respawnDelay - kCameraBeforeRespawn, [this] { SetCameraFollow(true); });
  SetControlsEnabled(false);
  StartTimer(this, respawnDelay + kControlsAfterRespawn, [] { SetControlsEnabled(true); });
}

void GameEntity::OnFinalDamageDealt(GameEntity& receiver, const DamageProfileInfo& profile) {
  DamageDealtNetworkEvent.Raise(this, &receiver, profile);
  if (Runner().IsForward()) DamageDealtVisualEvent.Raise(this, &receiver, profile);
}

// The attacker comes first and the receiver second, as in OnFinalDamageDealt, so one listener can
// serve both sides. Here the attacker is a pointer and may be null.
void GameEntity::OnFinalDamageReceived(GameEntity* attacker, const DamageProfileInfo& profile) {
  DamageReceiveNetworkEvent.Raise(attacker, this, profile);
  if (Runner().IsForward()) DamageReceiveVisualEvent.Raise(attacker, this, profile);
}

void GameEntity::OnKillEntity(GameEntity& target, const DamageProfileInfo& profile) {
  KilledEntityNetworkEvent.Raise(this, &target, profile);
  if (Runner().IsForward()) KilledEntityVisualEvent.Raise(this, &target, profile);
}

void GameEntity::OnEntityHeal(GameEntity* healer, float healAmount) {
  EntityHealedNetworkEvent.Raise(healer, this, healAmount);
  // The receiver tells the healer, so one call covers both sides. Without a healer this step is
  // skipped, but the healed events still go out with a null first argument.
  if (healer) healer->OnHealProvided(healer, this, healAmount);
  if (Runner().IsForward()) EntityHealedVisualEvent.Raise(healer, this, healAmount);
}

void GameEntity::OnHealProvided(GameEntity* healer, GameEntity* receiver, float finalHealAmount) {
  EntityHealProvidedNetworkEvent.Raise(healer, receiver, finalHealAmount);
}

void GameEntityPublicValues::Describe(Type<GameEntityPublicValues>& type) {
  type.Extends<Component>().FIELD(currentHp).FIELD(currentHpRatio);
}
REGISTER_TYPE(GameEntityPublicValues);

}  // namespace tovake
