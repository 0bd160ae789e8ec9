/*
 * Turns hero and ability definitions into the texts, numbers and icons of the detail panels. The
 * lookups at the top decide what may be shown and answer with null or an empty text when there is
 * nothing. The group panel writes the hero's stats and hands one ability slot to each of its four
 * sub-panels, which close themselves on null. The button remembers a hero and a group panel, and a
 * click brings the two together.
 */
#include "menus/heroes/ability_details.h"

#include "combat/abilities/ability_description.h"
#include "combat/entities/heroes/character_definition.h"
#include "platform/data/describe.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

void ShowNumber(Text& label, GameObject& group, float value) {
  // The group's visibility follows the raw value, not the text: 0.4 still shows its group, while 0
  // and negative values hide it.
  label.text = ToText(value, "F0");
  group.SetActive(value > 0);
}

}  // namespace

AbilityDefinition* ShownAbility(const CharacterDefinition& hero, size_t slot) {
  // The bounds test comes first, so a hero with three abilities gives null for slot 3 instead of
  // reading past the end. An empty reference within the list also ends as null.
  AbilityDefinition* ability = slot < hero.abilityDefinitions.size() ? hero.abilityDefinitions[slot].Get() : nullptr;
  return ability && ability->shouldDisplayDetails ? ability : nullptr;
}

std::string MaximumOf(const CharacterDefinition& hero, EntityStatType stat) {
  const EntityStatDefinition* definition = hero.baseStatLookup.Find(stat);
  // The defaults are consulted only when the hero has no entry of its own. A stat found in neither
  // place gives an empty text.
  if (!definition) definition = CharacterLibrary::instance()->characterDefaultStats->GetDefaultInfo(stat);
  return definition ? ToText(definition->maxValue) : "";
}

void AbilityDetailUIController::Describe(Type<AbilityDetailUIController>& type) {
  type.Extends<UIController>().FIELD(abilityNameText).FIELD(abilityDescText).FIELD(damageText).FIELD(mpText);
  type.FIELD(ucText).FIELD(cdText).FIELD(damageGroup).FIELD(mpGroup).FIELD(ucGroup).FIELD(cdGroup).FIELD(icon);
}
REGISTER_TYPE(AbilityDetailUIController);

void AbilityDetailUIController::Display(const AbilityDefinition* abilityDefinition) {
  if (!abilityDefinition) return Close();
  const AbilityDefinition& ability = *abilityDefinition;
  abilityNameText->text = ability.displayInfo.displayName;
  // A description of nothing but whitespace counts as missing and is replaced by the mapper's
  // text. Trim serves the test alone; a real description is shown with its spacing untouched.
  abilityDescText->text = Trim(ability.displayInfo.description).empty()
                              ? AbilityActionDetailedDescriptionMapper::GetShownDescription(ability)
                              : ability.displayInfo.description;
  ShowNumber(*damageText, *damageGroup, ability.damageStats.damage);
  ShowNumber(*mpText, *mpGroup, ability.stats.mpRequired);
  ShowNumber(*ucText, *ucGroup, ability.stats.ultimateChargeRequired);
  ShowNumber(*cdText, *cdGroup, ability.stats.cooldown);
  icon->sprite = ability.GetIcon();
  // Opened last, once the texts, numbers and icon belong to the new ability.
  Show();
}

void AbilityGroupDetailsUIController::Describe(Type<AbilityGroupDetailsUIController>& type) {
  type.Extends<UIController>().FIELD(hpText).FIELD(mpText).FIELD(rangeText).FIELD(speedText).FIELD(normalAbilityUI);
  type.FIELD(skillAbilityUI).FIELD(secondSkillAbilityUI).FIELD(ultimateAbilityUI);
}
REGISTER_TYPE(AbilityGroupDetailsUIController);

void AbilityGroupDetailsUIController::Display(const CharacterDefinition& characterDefinition) {
  rangeText->text = EnumName(characterDefinition.displayInfo.statsInfo.rangeType);
  speedText->text = EnumName(characterDefinition.displayInfo.statsInfo.speedType);
  hpText->text = MaximumOf(characterDefinition, EntityStatType::Hp);
  mpText->text = MaximumOf(characterDefinition, EntityStatType::Mp);
  size_t slot = 0;
  // The order here is the slot order of abilityDefinitions: 0 normal, 1 skill, 2 ultimate, 3
  // second skill. It differs from the order in which the panels are declared, so sorting this list
  // would put abilities into the wrong panels.
  for (const auto& panel : {normalAbilityUI, skillAbilityUI, ultimateAbilityUI, secondSkillAbilityUI}) {
    panel->Display(ShownAbility(characterDefinition, slot++));
  }
  Show();
}

void CharacterAbilityDetailButton::Describe(Type<CharacterAbilityDetailButton>& type) {
  type.Extends<Component>().FIELD(iconImage).FIELD(abilityNameText).METHOD(OnClickShowAbilityDetail);
}
REGISTER_TYPE(CharacterAbilityDetailButton);

void CharacterAbilityDetailButton::Display(CharacterDefinition& hero, const AbilityDefinition* ability,
                                           AbilityGroupDetailsUIController* details) {
  // Both references are stored even when there is no ability, so they always match the latest
  // call.
  characterDefinition = hero;
  abilityGroupDetailsUI = details;
  GetGameObject().SetActive(ability != nullptr);
  // The name and icon below are read through the pointer, so a null must leave here; the hidden
  // button keeps its old ones.
  if (!ability) return;
  abilityNameText->text = ability->displayInfo.displayName;
  iconImage->sprite = ability->GetIcon();
}

void CharacterAbilityDetailButton::OnClickShowAbilityDetail() {
  // Opens the details of the whole hero, not just of the ability on this button. Does nothing
  // before the first Display or when that was given no panel.
  if (characterDefinition && abilityGroupDetailsUI) abilityGroupDetailsUI->Display(*characterDefinition);
}

}  // namespace tovake
