/*
 * Walks the game's libraries and asks each entry for the pictures, prefabs and effects it names,
 * so that a missing file fails here. Enum values drive the hero and status checks, which also
 * catches a value without a definition. The other checks go through the entries that the libraries
 * list.
 */
#include "backend/holders/icon_libraries.h"
#include "combat/abilities/ability_definition.h"
#include "combat/entities/display/damage_visuals.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/player_controller.h"
#include "combat/entities/stats/status_library.h"
#include "menus/rewards/reward_libraries.h"
#include "platform/graphics/images/sprite.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

// A path that the code puts together gives nothing, and no error, when its file is missing.
using ResourcePaths = EngineTest;

TEST_F(ResourcePaths, OfEveryHeroResolve) {
  using Hero = CharacterDefinition;
  for (const GameCharacterId id : EnumValues<GameCharacterId>()) {
    SCOPED_TRACE(EnumName(id));
    const Ref<Hero> hero = CharacterLibrary::instance()->GetCharacterDefinition(id);
    // The prefab must point back to the hero it was reached from, so one that still carries
    // another hero's definition fails.
    EXPECT_EQ(Ref(hero->GetInGamePrefab())->GetComponent<PlayerController>()->characterDefinition, hero);
    // The pictures' getters are listed as member pointers, so one loop calls each of them on the
    // hero.
    for (const auto picture : {&Hero::GetMatchStartPortrait, &Hero::GetMatchEndPortrait, &Hero::GetInGameIcon,
                               &Hero::GetRoundIcon, &Hero::GetBattleLogIcon}) {
      EXPECT_TRUE((*hero.*picture)());
    }
    int models = 0;
    // A null model adds nothing, so the total reaches 2 only if both requests below deliver one.
    // The frames run before the check give the answers time to arrive.
    const auto count = [&models](GameCharacterId, GameObject* model) { models += model != nullptr; };
    hero->GetDefaultSkinDisplayPrefabAsync(*hero, count);
    hero->GetMatchEndDefaultSkinDisplayPrefabAsync(*hero, count);
    app.RunFrames(5);
    EXPECT_EQ(models, 2);
    for (const Ref<AbilityDefinition>& ability : hero->abilityDefinitions) {
      // An ability may lack an icon only if its details are not displayed.
      EXPECT_TRUE(ability->GetIcon() || !ability->shouldDisplayDetails) << ability->id;
    }
  }
}

TEST_F(ResourcePaths, OfEveryStatusAndHitEffectResolve) {
  for (const EntityStatusType type : EnumValues<EntityStatusType>()) {
    if (type == EntityStatusType::Undefined) continue;
    const EntityStatusDefinition* status = EntityStatusLibrary::instance()->GetStatusDefinition(type);
    // The definition is tested first, so a status without one fails the check instead of being
    // dereferenced.
    EXPECT_TRUE(status && status->GetIcon() && status->GetPrefab()) << EnumName(type);
  }
  for (const auto& [id, visual] :
       LoadAsset<GameCombatVisualManager>("templates/match/combat_visuals")->damageVisualLookup) {
    EXPECT_TRUE(Resources::Load<GameObject>(visual.hitFxPathName)) << id;
  }
}

TEST_F(ResourcePaths, OfEveryRewardRankAndAvatarResolve) {
  const RewardLibrary& looks = *Resources::Load<RewardLibrary>("RewardLibrary");
  for (const TrophyRoadRewardDefinition& step :
       Resources::Load<TrophyRoadRewardLibrary>("TrophyRoadRewardLibrary")->rewards) {
    // A marker step needs no reward definition. For the others the trophy count in the message
    // tells which step failed.
    EXPECT_TRUE(step.IsMarker() || looks.GetRewardDefinition(step.rewardEntryInfo.detailType)) << step.targetTrophy;
  }
  for (const RewardDefinition& reward : looks.rewards) {
    // The background is required only of rewards that set useSpecialBG.
    EXPECT_TRUE(reward.GetIcon() && (reward.GetBG() || !reward.useSpecialBG)) << EnumName(reward.detailType);
  }
  for (const auto& rank : RankLibrary::instance()->rankDefinitions) EXPECT_TRUE(rank.GetIcon()) << rank.iconFileName;
  EXPECT_THAT(AvatarLibrary::instance()->GetAllAvatars(), testing::Not(testing::Contains(nullptr)));
}

}  // namespace
}  // namespace tovake
