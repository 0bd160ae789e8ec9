// What a map carries. Every peer makes its own copy of the map; only the host spawns the networked things in it.
#pragma once

#include <vector>

#include "platform/scene/game_object.h"

namespace tovake {

class CapturableZone;
class GemGeneratorController;
class NetworkObject;

// Marks where a networked prop appears.
class MapEntitySpawner : public Component {
 public:
  static void Describe(Type<MapEntitySpawner>& type);
  void Initialize();

  Ref<NetworkObject> prefab;
};

// Spawns a map's props, one after another.
class GameMapController : public Component {
 public:
  static void Describe(Type<GameMapController>& type);
  void Initialize();

  std::vector<Ref<MapEntitySpawner>> mapEntitySpawners;  // by default all below it
  float initialSpawnDelay = 2;
  float spawnInterval = 0.25f;

 private:
  void OnLoaded() override;
  Routine SpawnMapEntities();
};

// On a map's root. A subclass sets up what its mode needs.
class GameModeController : public Component {
 public:
  static void Describe(Type<GameModeController>& type);
  virtual void Initialize();

  Ref<GameMapController> gameMapController;
};

class GameModeController_Deathmatch : public GameModeController {
 public:
  void Initialize() override;
};

class GameModeController_GemGrab : public GameModeController {
 public:
  static void Describe(Type<GameModeController_GemGrab>& type);
  void Initialize() override;

  Ref<GemGeneratorController> gemGeneratorPrefab;
};

class GameModeController_ZoneCapture : public GameModeController {
 public:
  static void Describe(Type<GameModeController_ZoneCapture>& type);
  void Initialize() override;

  std::vector<Vec3> zonePositions_Side;
  Vec3 zonePositionCenter;
  Ref<CapturableZone> zonePrefab_Side;
  Ref<CapturableZone> zonePrefab_Center;
};

}  // namespace tovake
