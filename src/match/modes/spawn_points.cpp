/*
 * Looks up a hero's start point by player index and falls back to a shared default.
 */
#include "match/modes/spawn_points.h"

#include "platform/data/describe.h"

namespace tovake {

void EnvironmentQuerySystem::Describe(Type<EnvironmentQuerySystem>& type) {
  type.Extends<Component>().FIELD(spawnPointsByPlayerIndex).FIELD(defaultSpawnPoint);
}
REGISTER_TYPE(EnvironmentQuerySystem);

Transform& EnvironmentQuerySystem::GetSpawnPointByPlayerIndex(int playerIndex) const {
  // With six points, index 6 takes element 5, while 0 and 7 take the default, which must therefore
  // be set.
  const bool isListed = playerIndex >= 1 && playerIndex <= std::ssize(spawnPointsByPlayerIndex);
  return isListed ? *spawnPointsByPlayerIndex[playerIndex - 1] : *defaultSpawnPoint;
}

}  // namespace tovake
