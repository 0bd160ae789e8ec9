/*
 * Spawns gems on a repeating interval or when a hero drops them, and carries each one from its
 * launch to its pick-up. The generator passes start, end and dropper to Initialize before the
 * spawn; Spawned then starts the host's timers, and OnTick moves the gem. A pick-up on the host
 * runs through Collect, whose change of isAlive reaches OnIsAliveUpdated and switches the visuals
 * and the trigger. The gameplay manager's activeGems list is shared state: Initialize adds a gem,
 * and the host takes it out when it stops being alive.
 */
#include "match/modes/gems.h"

#include "combat/entities/game_core.h"
#include "combat/entities/heroes/player_controller.h"
#include "framework/core/helpers/math_helpers.h"
#include "platform/net/describe_network.h"
#include "platform/scene/timers.h"

namespace tovake {
namespace {

constexpr float kGemHeight = 0.5f;
constexpr float kDropperExclusionSeconds = 1;
// How long a client trusts its own view of a pick-up before it shows the gem again.
constexpr float kConfirmationSeconds = 0.6f;
// A gem comes this long before the end of each interval.
constexpr float kSpawnLeadSeconds = 0.1f;

}  // namespace

void NetworkGem::Describe(Type<NetworkGem>& type) {
  type.Extends<NetworkBehaviour>().FIELD(main).FIELD(pickUpTrigger).FIELD(despawnDelay).FIELD(collectedFx);
  type.FIELD(spawnBounceCurve).FIELD(curveMultiplier).FIELD(moveDurationTick).FIELD(aliveDelay);
  type.NETWORKED(startTick).NETWORKED(startPosition).NETWORKED(endPosition).NETWORKED(isAlive, OnIsAliveUpdated);
  type.NETWORKED(dropFromPlayerIndex);
}
REGISTER_TYPE(NetworkGem);

// The gem joins activeGems before it is alive, so a reader of that list can meet gems that cannot
// be picked up yet.
void NetworkGem::Initialize(int tick, Vec3 from, Vec3 to, int playerIndex) {
  startTick = tick;
  startPosition = from;
  endPosition = to;
  dropFromPlayerIndex = playerIndex;
  GameCore::Current().gameplayManager->activeGems.push_back(this);
}

void NetworkGem::Spawned() {
  if (!HasStateAuthority()) return;
  // This delay is separate from moveDurationTick, so a gem can become collectable while it is
  // still in flight.
  StartTimer(this, aliveDelay, [this] { SetAlive(true); });
  StartTimer(this, kDropperExclusionSeconds, [this] { dropFromPlayerIndex = kNoPlayer; });
}

void NetworkGem::OnTick() {
  // Zero means that Initialize has not supplied a flight yet. With a start at tick 100 and a
  // duration of 30, tick 115 gives t = 0.5. After the flight t grows past 1, so the resting place
  // depends on how Lerp and the curve treat such values.
  if (startTick == 0) return;
  const float t = static_cast<float>(Runner().Tick() - startTick) / static_cast<float>(moveDurationTick);
  Vec3 position = Lerp(startPosition.Get(), endPosition.Get(), t);
  // The curve replaces the interpolated height, so the y of both end points has no effect on the
  // flight.
  position.y = spawnBounceCurve.Evaluate(t) * curveMultiplier + kGemHeight;
  GetTransform().SetPosition(position);
}

void NetworkGem::OnTriggerEnter(Collider& other) {
  PlayerController* player = other.GetComponent<PlayerController>();
  if (!IsSpawned() || !isAlive || !player || player->playerIndex == dropFromPlayerIndex) return;
  if (HasStateAuthority()) return Collect(*player);
  // A client hides the gem at once but leaves isAlive alone. When the timer fires,
  // OnIsAliveUpdated draws the replicated value again: the gem reappears if the host did not grant
  // the pick-up, and stays hidden if it did.
  ShowAsCollected();
  StartTimer(this, kConfirmationSeconds, [this] { OnIsAliveUpdated(); });
}

void NetworkGem::Collect(PlayerController& player) {
  // This must precede the delayed despawn: the object stays in the scene for despawnDelay, and
  // isAlive is what turns away a second hero in that time.
  SetAlive(false);
  player.GemCollected();
  StartTimer(this, despawnDelay, [this] { Runner().Despawn(GetNetworkObject()); });
}

void NetworkGem::ShowAsCollected() {
  main->SetActive(false);
  collectedFx->SetActive(true);
}

void NetworkGem::OnIsAliveUpdated() {
  pickUpTrigger->SetEnabled(isAlive);
  if (isAlive) {
    main->SetActive(true);
    collectedFx->SetActive(false);
    return;
  }
  ShowAsCollected();
  // std::erase does nothing when the gem is not in the list, so a repeated call does no harm.
  if (HasStateAuthority()) std::erase(GameCore::Current().gameplayManager->activeGems, this);
}

// Leaves a disabled gem neither visible nor collectable; OnIsAliveUpdated turns the body and
// trigger on again once isAlive is true.
void NetworkGem::OnDisable() {
  main->SetActive(false);
  collectedFx->SetActive(false);
  pickUpTrigger->SetEnabled(false);
}

void GemGeneratorController::Describe(Type<GemGeneratorController>& type) {
  type.Extends<NetworkBehaviour>()
      .FIELD(generateInterval)
      .FIELD(spawningIndicator)
      .FIELD(showSpawningIndicatorDuration);
  type.FIELD(gemPrefab).FIELD(spawnOffsetRadius).FIELD(droppingRadiusInterval).FIELD(droppingAngleInterval);
  type.NETWORKED(StartTime);
}
REGISTER_TYPE(GemGeneratorController);

void GemGeneratorController::Server_Initialize() {
  StartTime = Runner().SimulationTime();
  GameCore::Current().gameplayManager->gemGenerator = this;
}

void GemGeneratorController::OnTick() {
  const float previous = spawnCountdown;
  // Counts down from generateInterval and wraps around. With an interval of 10, 23.5 seconds after
  // StartTime leaves a remainder of 3.5 and a countdown of 6.5.
  spawnCountdown = generateInterval - std::fmod(Runner().SimulationTime() - StartTime, generateInterval);
  // True on the one tick that crosses the mark, even if no tick lands on it: a fall from 0.12 to
  // 0.08 crosses 0.1. The initial countdown of 0 keeps the first tick from firing. The mark must
  // lie more than a tick above zero, or the countdown could wrap without being seen below it.
  const auto justFellTo = [&](float mark) { return spawnCountdown <= mark && mark < previous; };
  if (justFellTo(showSpawningIndicatorDuration)) SetIndicatorDisplay(true);
  if (justFellTo(kSpawnLeadSeconds) && HasStateAuthority()) Server_SpawnGem();
  if (spawnCountdown > generateInterval - 1) SetIndicatorDisplay(false);
}

void GemGeneratorController::Server_SpawnGem() {
  const Vec3 here = GetTransform().Position();
  const Vec2 offset = App().random.InsideUnitCircle() * spawnOffsetRadius;
  const Vec3 start(here.x, kGemHeight, here.z);
  SpawnGem(start, start, here + Vec3(offset.x, kGemHeight, offset.y), NetworkGem::kNoPlayer);
}

void GemGeneratorController::DropGems(int count, Vec3 centerPos, int playerIndex) {
  if (!IsSpawned() || !HasStateAuthority()) return;
  for (int i = 0; i < count; ++i) {
    const auto step = static_cast<float>(i);
    // Gem i lies i radius steps out and is turned by i angle steps, so the first lands on the
    // centre. With steps of 0.5 and 90 degrees, the third lies 1 unit out, turned by 180.
    const Vec3 offset = Vector3Helper::RotatePointAroundPivotOnAxisY(kRight * (droppingRadiusInterval * step), {},
                                                                     droppingAngleInterval * step);
    const Vec3 position(centerPos.x + offset.x, kGemHeight, centerPos.z + offset.z);
    SpawnGem(position, centerPos, position, playerIndex);
  }
}

void GemGeneratorController::SpawnGem(Vec3 position, Vec3 from, Vec3 to, int playerIndex) {
  // The lambda refers to this call's parameters, so it must not be kept beyond the spawn.
  const auto initialize = [&](NetworkRunner& runner, NetworkObject& object) {
    object.GetComponent<NetworkGem>()->Initialize(runner.Tick(), from, to, playerIndex);
  };
  Runner().Spawn(*gemPrefab, {.position = position, .rotation = Quat(), .onBeforeSpawned = initialize});
}

}  // namespace tovake
