/*
 * Fills the in-match hero panels and keeps their lines current through events. BindCharacter on
 * the info panel hands the hero to each entry, which looks up its own stat or status object by
 * path below the hero, subscribes to it and writes the present value at once. From then on the
 * entries redraw themselves on each event, without the panel taking part. Subscriptions end only
 * through CancelBinding, so it has to run before an entry is bound to something else. The ability
 * panel is different: it is filled once from a definition and follows nothing.
 */
#include "combat/entities/display/character_info.h"

#include "combat/abilities/ability_definition.h"
#include "combat/abilities/ability_description.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "combat/entities/stats/entity_stat.h"
#include "combat/entities/stats/statuses.h"
#include "platform/data/describe.h"
#include "platform/text/format.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

// Null both when the path leads nowhere and when the object found there has no T, so callers need
// a single check.
template <class T>
T* FindPart(const GameCharacter& character, const std::string& path) {
  const Transform* part = character.GetTransform().Find(path);
  return part ? part->GetComponent<T>() : nullptr;
}

}  // namespace

void CharacterStatDisplayEntry::Describe(Type<CharacterStatDisplayEntry>& type) {
  type.Extends<Component>().FIELD(statType).FIELD(displayName).FIELD(contentText).FIELD(displayType);
}
REGISTER_TYPE(CharacterStatDisplayEntry);

// The stat's object is found by name: "Stat_" and the enum's name, below "StatsController/Stats".
// Renaming an enum value or an object in the template therefore breaks the link, and the only sign
// is a log line, while the entry keeps its former text.
void CharacterStatDisplayEntry::BindStatOnCharacterBySearching(const GameCharacter& character) {
  auto* stat = FindPart<EntityStatNetworked>(character, "StatsController/Stats/Stat_" + EnumName(statType));
  stat ? BindStat(*stat) : LogInfo("Character stat transform not found. Stat: {}", EnumName(statType));
}

// Does not drop an earlier subscription, so call CancelBinding first when moving to another stat;
// otherwise both stats would write to this line. The direct call at the end shows the present
// value, since the event only reports later changes.
void CharacterStatDisplayEntry::BindStat(EntityStatNetworked& stat) {
  bindedStat = stat;
  stat.ValueUpdatedVisualEvent.Subscribe(this, &CharacterStatDisplayEntry::OnValueUpdated);
  OnValueUpdated(stat.finalValue);
}

// Ends the subscription only: the text stays as last written.
void CharacterStatDisplayEntry::CancelBinding() {
  if (bindedStat) bindedStat->ValueUpdatedVisualEvent.Unsubscribe(this);
}

void CharacterStatDisplayEntry::OnValueUpdated(float finalValue) {
  const char* pattern = displayType == StatDisplayType::Percent ? "{0}   {1:P}" : "{0}   {1}";
  contentText->text = FormatText(pattern, displayName, finalValue);
}

void CharacterStatusDisplayEntry::Describe(Type<CharacterStatusDisplayEntry>& type) {
  type.Extends<Component>().FIELD(statusType).FIELD(displayName).FIELD(searchTransformName).FIELD(contentText);
  type.FIELD(displayType);
}
REGISTER_TYPE(CharacterStatusDisplayEntry);

void CharacterStatusDisplayEntry::BindStatusOnCharacterBySearching(const GameCharacter& character) {
  if (auto* status = FindPart<EntityStatusNetworked>(character, "StatusController/" + searchTransformName)) {
    return BindStatus(*status);
  }
  LogInfo("Character status transform not found. Status: {} | Search name: {}", EnumName(statusType),
          searchTransformName);
}

// Null unless the entry is set to Charge and the bound status really is of the charge class. An
// entry left on Default thus shows a charge status by its name alone.
EntityStatusNetworked_Charge* CharacterStatusDisplayEntry::ChargeStatus() const {
  if (displayType != StatusDisplayType::Charge) return nullptr;
  return dynamic_cast<EntityStatusNetworked_Charge*>(bindedStatus.Get());
}

// bindedStatus has to be set first, because ChargeStatus and the handlers called below read it.
void CharacterStatusDisplayEntry::BindStatus(EntityStatusNetworked& status) {
  bindedStatus = status;
  status.ActivatedVisualEvent.Subscribe(this, &CharacterStatusDisplayEntry::OnStatusActivated);
  status.DeactivatedVisualEvent.Subscribe(this, &CharacterStatusDisplayEntry::OnStatusDeactivated);
  // Brings the line in step with a status that was switched on or off before the binding.
  status.Activated ? OnStatusActivated() : OnStatusDeactivated();
  if (EntityStatusNetworked_Charge* charged = ChargeStatus()) {
    charged->CurrentChargeUpdatedVisualEvent.Subscribe(this, &CharacterStatusDisplayEntry::OnStatusChargedUpdated);
    // Runs after the activation handler, so its text is the one that stays. For a status that is
    // off, the text is written but the object remains hidden.
    OnStatusChargedUpdated(charged->currentCharge);
  }
}

// Asks ChargeStatus again to find what to unsubscribe, so displayType must not change while bound,
// or the charge subscription would be left behind.
void CharacterStatusDisplayEntry::CancelBinding() {
  if (!bindedStatus) return;
  bindedStatus->ActivatedVisualEvent.Unsubscribe(this);
  bindedStatus->DeactivatedVisualEvent.Unsubscribe(this);
  if (EntityStatusNetworked_Charge* charged = ChargeStatus())
    charged->CurrentChargeUpdatedVisualEvent.Unsubscribe(this);
}

void CharacterStatusDisplayEntry::OnStatusActivated() {
  const EntityStatusNetworked_Charge* charged = ChargeStatus();
  contentText->text = charged ? FormatText("{0} - {1}", displayName, charged->currentCharge.Get()) : displayName;
  GetGameObject().SetActive(true);
}

// Hides the whole object but keeps the subscriptions, so a later activation can bring the line
// back.
void CharacterStatusDisplayEntry::OnStatusDeactivated() {
  contentText->text.clear();
  GetGameObject().SetActive(false);
}

// Changes the text and never the visibility, which follows activation alone. A charge of 3 gives
// the name and "- 3"; zero empties the line.
void CharacterStatusDisplayEntry::OnStatusChargedUpdated(int charge) {
  contentText->text = charge > 0 ? FormatText("{0} - {1}", displayName, charge) : "";
}

void InGameCharacterAbilityDetailItem::Describe(Type<InGameCharacterAbilityDetailItem>& type) {
  type.Extends<Component>().FIELD(abilityNameText).FIELD(abilityDescText);
}
REGISTER_TYPE(InGameCharacterAbilityDetailItem);

void InGameCharacterAbilityDetailItem::Display(const AbilityDefinition* abilityDefinition) {
  GetGameObject().SetActive(abilityDefinition != nullptr);
  if (!abilityDefinition) return;
  abilityNameText->text = abilityDefinition->displayInfo.displayName;
  abilityDescText->text = AbilityActionDetailedDescriptionMapper::GetShownDescription(*abilityDefinition);
}

void InGameCharacterAbilitiesInfoUIController::Describe(Type<InGameCharacterAbilitiesInfoUIController>& type) {
  type.Extends<UIController>().FIELD(characterNameText).FIELD(abilityItems);
}
REGISTER_TYPE(InGameCharacterAbilitiesInfoUIController);

void InGameCharacterAbilitiesInfoUIController::Display(const CharacterDefinition* characterDefinition) {
  if (!characterDefinition) return Close();
  characterNameText->text = characterDefinition->displayInfo.displayName;
  const auto& abilities = characterDefinition->abilityDefinitions;
  // Runs over the items, not the abilities. With four items and three abilities the fourth gets
  // null and hides itself; abilities beyond the last item are not shown.
  for (size_t i = 0; i < abilityItems.size(); ++i) {
    abilityItems[i]->Display(i < abilities.size() ? abilities[i].Get() : nullptr);
  }
  Show();
}

void InGameCharacterInfoUIController::Describe(Type<InGameCharacterInfoUIController>& type) {
  type.Extends<UIController>().FIELD(autoBindToLocalPlayer).FIELD(characterNameText).FIELD(characterStatDisplayEntries);
  type.FIELD(characterStatusDisplayEntries).FIELD(abilitiesInfoUI).METHOD(OnClickShowCharacterAbilityInfos);
}
REGISTER_TYPE(InGameCharacterInfoUIController);

void InGameCharacterInfoUIController::OnPreShow() {
  UIController::OnPreShow();
  // A hero already bound is kept. If there is no local player or it has no hero yet, nothing is
  // bound, and the next showing tries again.
  if (bindedCharacter || !autoBindToLocalPlayer) return;
  if (const PlayerController* player = GameCore::Current().gameplayManager->localPlayer)
    BindCharacter(player->gameCharacter);
}

// Null leaves the present hero bound; it is not a way to unbind. The old subscriptions are
// cancelled before the new ones are made, so that two heroes never feed the same lines.
void InGameCharacterInfoUIController::BindCharacter(GameCharacter* character) {
  if (!character) return;
  CancelBinding();
  bindedCharacter = character;
  characterNameText->text = character->definition->displayInfo.displayName;
  for (const auto& entry : characterStatDisplayEntries) entry->BindStatOnCharacterBySearching(*character);
  for (const auto& entry : characterStatusDisplayEntries) entry->BindStatusOnCharacterBySearching(*character);
}

// bindedCharacter stays set, so showing the panel again does not bind the local player by itself.
void InGameCharacterInfoUIController::CancelBinding() {
  for (const auto& entry : characterStatDisplayEntries) entry->CancelBinding();
  for (const auto& entry : characterStatusDisplayEntries) entry->CancelBinding();
}

void InGameCharacterInfoUIController::OnClickShowCharacterAbilityInfos() {
  if (bindedCharacter) abilitiesInfoUI->Display(bindedCharacter->definition);
}

}  // namespace tovake
