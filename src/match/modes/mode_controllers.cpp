/*
 * Brings a map to life for its mode: the base Initialize starts the timed spawning of props, and
 * each subclass then adds its own objects or scoring rule. Spawning goes through HostRunner, so
 * the same Initialize calls can be made on a client without creating networked objects there. A
 * subclass must call the base version, or the map's props never appear.
 */
#include "match/modes/mode_controllers.h"

#include "combat/entities/game_core.h"
#include "match/modes/capturable_zone.h"
#include "match/modes/gems.h"
#include "platform/data/describe.h"
#include "session/networking_manager.h"

namespace tovake {
namespace {

// None on a client.
NetworkRunner* HostRunner() {
  // The result is also null while there is no runner at all, so callers need one test for both
  // cases.
  NetworkRunner* runner = NetworkingManager::instance()->Runner();
  return runner && runner->IsServer() ? runner : nullptr;
}

template <class T>
void SpawnModeObject(const T& prefab, Vec3 position) {
  NetworkRunner* runner = HostRunner();
  if (!runner) return;
  // T must offer Server_Initialize. It runs before the spawn completes, so the object's networked
  // fields already hold their first values when it appears.
  const auto initialize = [](NetworkRunner&, NetworkObject& object) { object.GetComponent<T>()->Server_Initialize(); };
  runner->Spawn(prefab, {.position = position, .rotation = Quat(), .onBeforeSpawned = initialize});
}

}  // namespace

void MapEntitySpawner::Describe(Type<MapEntitySpawner>& type) { type.Extends<Component>().FIELD(prefab); }
REGISTER_TYPE(MapEntitySpawner);

void MapEntitySpawner::Initialize() {
  // The runner is looked up again for each prop, because the session can end during the routine's
  // waits.
  if (NetworkRunner* runner = HostRunner()) {
    runner->Spawn(*prefab, {.position = GetTransform().Position(), .rotation = GetTransform().Rotation()});
  }
}

void GameMapController::Describe(Type<GameMapController>& type) {
  type.Extends<Component>().FIELD(mapEntitySpawners).FIELD(initialSpawnDelay).FIELD(spawnInterval);
}
REGISTER_TYPE(GameMapController);

void GameMapController::OnLoaded() {
  // A list filled in on the map takes precedence; the search below runs only for an empty one.
  if (!mapEntitySpawners.empty()) return;
  for (MapEntitySpawner* spawner : GetComponentsInChildren<MapEntitySpawner>(true))
    mapEntitySpawners.push_back(spawner);
}

void GameMapController::Initialize() {
  if (HostRunner()) StartRoutine(SpawnMapEntities());
}

Routine GameMapController::SpawnMapEntities() {
  // With the defaults of 2 and 0.25 seconds, the first prop appears after 2 seconds, the second
  // after 2.25 and the fifth after 3, in list order.
  co_await WaitSeconds(initialSpawnDelay);
  for (const Ref<MapEntitySpawner>& spawner : mapEntitySpawners) {
    spawner->Initialize();
    co_await WaitSeconds(spawnInterval);
  }
}

void GameModeController::Describe(Type<GameModeController>& type) {
  type.Extends<Component>().OPTIONAL(gameMapController);
}
REGISTER_TYPE(GameModeController);

void GameModeController::Initialize() {
  if (gameMapController) gameMapController->Initialize();
}

REGISTER_TYPE(GameModeController_Deathmatch);

void GameModeController_Deathmatch::Initialize() {
  GameModeController::Initialize();
  // PlayerRoundDataNetworked reads this flag on a kill and then gives the killer's side a point.
  GameCore::Current().gameplayManager->addScoreOnKillPlayer = true;
}

void GameModeController_GemGrab::Describe(Type<GameModeController_GemGrab>& type) {
  type.Extends<GameModeController>().FIELD(gemGeneratorPrefab);
}
REGISTER_TYPE(GameModeController_GemGrab);

void GameModeController_GemGrab::Initialize() {
  GameModeController::Initialize();
  // The generator takes a default position, not one from the map.
  SpawnModeObject(*gemGeneratorPrefab, {});
}

void GameModeController_ZoneCapture::Describe(Type<GameModeController_ZoneCapture>& type) {
  type.Extends<GameModeController>().FIELD(zonePositions_Side).FIELD(zonePositionCenter);
  type.FIELD(zonePrefab_Side).FIELD(zonePrefab_Center);
}
REGISTER_TYPE(GameModeController_ZoneCapture);

void GameModeController_ZoneCapture::Initialize() {
  GameModeController::Initialize();
  // An empty side list is fine and leaves just the centre zone.
  for (const Vec3 position : zonePositions_Side) SpawnModeObject(*zonePrefab_Side, position);
  SpawnModeObject(*zonePrefab_Center, zonePositionCenter);
}

}  // namespace tovake
