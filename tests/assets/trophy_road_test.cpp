#include "combat/entities/heroes/character_definition.h"
#include "platform/files/files.h"
#include "service/content.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using TrophyRoad = EngineTest;

// A locked hero that the road never grants could not be played at all, and one granted twice or granted while free
// would be a wasted step.
TEST_F(TrophyRoad, GrantsEveryLockedHeroOnceAndNoFreeOne) {
  std::map<std::string, int> grants;
  for (const auto& [id, reward] : service::LoadRules(AssetsFolder()).rewards) {
    if (!reward.hero.empty()) ++grants[reward.hero];
  }
  for (const GameCharacterId id : EnumValues<GameCharacterId>()) {
    const CharacterDefinition& hero = *CharacterLibrary::instance()->GetCharacterDefinition(id);
    EXPECT_EQ(grants[EnumName(id)], hero.isLockedInitially ? 1 : 0) << EnumName(id);
    grants.erase(EnumName(id));
  }
  EXPECT_THAT(grants, testing::IsEmpty()) << "rewards of heroes that do not exist";
}

}  // namespace
}  // namespace tovake
