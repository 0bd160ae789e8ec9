// Small components for laying out maps and effects.
#pragma once

#include "platform/data/dictionary.h"
#include "platform/data/named_enum.h"
#include "platform/scene/game_object.h"

namespace tovake {

class PrefabSpawner;

// Lays its children out on the ground in centred rows.
class GridPlacer : public Component {
 public:
  static void Describe(Type<GridPlacer>& type);

  void Place();
  void Spawn(int spawnCount);
  void ClearChildren();

  int columnSize = 10;
  float spacing = 1;
  Ref<GameObject> prefab;

 private:
  void OnLoaded() override;
};

// Shows and hides one object, which it spawns on first use.
class ObjectActivater : public Component {
 public:
  static void Describe(Type<ObjectActivater>& type);

  void Activate();
  void Deactivate();
  void SetActivation(bool set) { set ? Activate() : Deactivate(); }

  Ref<GameObject> obj;
  Ref<PrefabSpawner> spawner;
  bool assignToObjectOnSpawned = true;
  bool replayParticleSystemOnReactivate = false;
};

class ObjectActivaterController : public Component {
 public:
  static void Describe(Type<ObjectActivaterController>& type);

  void SetObjectActivation(const std::string& id, bool set);

  Dictionary<std::string, Ref<ObjectActivater>> activaterLookup;
};

class ObjectMover : public Component {
 public:
  NAMED_MEMBER_ENUM(MoveMode, ByOffset, ToDestination, ToAnotherObject);

  static void Describe(Type<ObjectMover>& type);
  void Move();

  Ref<Transform> target;
  MoveMode moveMode = MoveMode::ByOffset;
  Vec3 moveOffset;
  Vec3 destination;
  Ref<Transform> destinationObject;
};

}  // namespace tovake
