/*
 * Checks how ability descriptions are filled in, first on a made-up ability that covers each kind
 * of placeholder, then on the real heroes' abilities.
 */
#include "combat/abilities/ability_description.h"
#include "combat/entities/heroes/character_definition.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using namespace AbilityActionDetailedDescriptionMapper;
using AbilityDescriptions = EngineTest;

TEST_F(AbilityDescriptions, FillInPlaceholdersUpToTheFirstThatIsNotUnderstood) {
  // The id "hit" appears twice on purpose: the first entry, 120, is the one that counts.
  app.AddFile("spell", R"(
type: AbilityDefinition
shieldApplicationInfo: {amount: 250, duration: 3}
customValueInfos: [{id: hit, value: 120}, {id: hit, value: 7}, {id: slow, value: -0.125}, {id: time, value: 1.5}]
customRecoverInfos:
  - {id: sip, recoverInfo: {hpRecoverType: FixedAmount, hpRecoverValue: 25, ultimateChargeRecoverValue: 5}}
  - {id: gulp, recoverInfo: {hpRecoverType: RatioByMaximum, hpRecoverValue: 0.3, mpRecoverValue: 10}})");
  // A known placeholder without data becomes empty text, and an unknown value id becomes 0. A
  // malformed or unknown placeholder stops the work there, leaving the rest as written, even a
  // valid {value|hit}. The share -0.125 is -12.5%, shown as -12%.
  const std::pair<const char*, const char*> cases[] = {
      {"{value|hit}, {value|hit} in {value|time}s", "120, 120 in 1.5s"},
      {"{value|slow|%}", "-12%"},
      {"{shield}", "Shield : 250"},
      {"{recover|sip}", "Hp recover25 | UC recover5"},
      {"{recover|gulp}", "Hp recover+30% | Mp recover10"},
      {"{dmg}{heal}{base}{aff|self} Hits {value|x}", " Hits 0"},
      {"{foo} then {value|hit}", "{foo} then {value|hit}"},
      {"{value| } then {shield}", "{value| } then {shield}"},
      {"} {shield}", "} {shield}"},
      {"{shield", "{shield"},
      {"{}", "{}"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(GetFormattedDetailedDescription(*LoadAsset<AbilityDefinition>("spell"), text), expected);
  }
  EXPECT_TRUE(app.HasLogged("Custom value not found. Id: x"));
  EXPECT_EQ(GetStatusString({EntityStatusType::Stun, 1.5f}), "Stun 1.5s");
  EXPECT_EQ(GetStatModString({EntityStatType::CriticalRate, StatModifierApplyType::AdditionalValue, 0}),
            "Crit. Rate+0%");
}

TEST_F(AbilityDescriptions, OfEveryHeroAreComplete) {
  for (const auto& [id, hero] : CharacterLibrary::instance()->characterDefinitionLookup) {
    for (const Ref<AbilityDefinition>& ability : hero->abilityDefinitions) {
      if (!ability->shouldDisplayDetails) continue;
      // The whole text must match, so it may be neither empty nor hold a brace left by an unfilled
      // placeholder.
      EXPECT_THAT(GetShownDescription(*ability), testing::MatchesRegex("[^{}]+")) << ability->id;
    }
  }
  // A missing value still reads as a brace-free 0, so only the log gives it away.
  EXPECT_FALSE(app.HasLogged("not found"));
}

}  // namespace
}  // namespace tovake
