#pragma once

#include <vector>

#include "framework/core/base/singleton.h"

namespace tovake {

// Where the heroes of a match scene start.
class EnvironmentQuerySystem : public Singleton<EnvironmentQuerySystem> {
 public:
  static void Describe(Type<EnvironmentQuerySystem>& type);

  // Player indexes count from 1. One without a point of its own gets the default.
  Transform& GetSpawnPointByPlayerIndex(int playerIndex) const;

  std::vector<Ref<Transform>> spawnPointsByPlayerIndex;
  Ref<Transform> defaultSpawnPoint;
};

}  // namespace tovake
