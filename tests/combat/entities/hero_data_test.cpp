#include "combat/abilities/ability_action.h"
#include "combat/abilities/ability_definition.h"
#include "combat/entities/entity_definition.h"
#include "combat/entities/heroes/character_definition.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

// A stat travels in thousandths, which a float holds exactly only up to this. Above it a full charge can fall a
// thousandth short of its requirement for good.
constexpr float kLargestStoredValue = 8388;

using HeroData = EngineTest;

TEST_F(HeroData, EveryStatAndRequirementFitsWhatAStatHolds) {
  const auto expectFits = [](const EntityStatDefinitionLookup& stats, const std::string& whose) {
    for (const auto& [type, stat] : stats) {
      for (const float value : {stat.minValue, stat.maxValue, stat.DefaultValue()}) {
        EXPECT_LE(std::abs(value), kLargestStoredValue) << whose << ": " << EnumName(type);
      }
    }
  };
  const CharacterLibrary& library = *CharacterLibrary::instance();
  expectFits(library.characterDefaultStats->statDefaultDefinitionLookup, "the default");
  for (const auto& [id, hero] : library.characterDefinitionLookup) {
    expectFits(hero->baseStatLookup, EnumName(id));
    for (const Ref<AbilityDefinition>& ability : hero->abilityDefinitions) {
      const AbilityActionStats& needs = ability->stats;
      for (const float value : {needs.mpCost, needs.mpRequired, needs.ultimateChargeRequired}) {
        EXPECT_LE(value, kLargestStoredValue) << ability->id;
      }
    }
  }
}

// An execution walks its events in order and stops at the first that lies ahead, so one listed after a later one
// would never fire.
TEST_F(HeroData, EveryAbilityListsItsEventsInTheOrderOfTheirTimes) {
  for (const auto& [id, hero] : CharacterLibrary::instance()->characterDefinitionLookup) {
    for (const AbilityAction* ability :
         hero->GetInGamePrefab()->GetTransform().GetComponentsInChildren<AbilityAction>(true)) {
      float latest = 0;
      for (const NetworkEvent& event : ability->networkExecutionEvents) {
        if (!event.enabled) continue;
        EXPECT_GE(event.delayTime, latest) << EnumName(id) << " " << ability->abilityId;
        latest = std::max(latest, event.delayTime);
      }
    }
  }
}

}  // namespace
}  // namespace tovake
