/*
 * Lets a player choose a hero and read about that hero's abilities. At start the manager hides the
 * picker from a non-player; otherwise it prepares the info panel, then the items, then selects the
 * item that matches the locally stored index. A selected item reports to the manager, which raises
 * an event that refreshes the panel and passes the index to the networking manager. The panel
 * hands the hero to the ability group, whose slots share one description area. That order matters,
 * because the panel hears about a selection only after it has subscribed.
 */
#include "devtools/launcher/hero_picker.h"

#include "combat/abilities/ability_definition.h"
#include "combat/abilities/ability_description.h"
#include "combat/entities/heroes/character_definition.h"
#include "framework/ui/widgets/selection.h"
#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/net/network_runner.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake::DebugRoom {

REGISTER_TYPE(AbilityInfoItem);
REGISTER_TYPE(AbilityInfoGroup);
REGISTER_TYPE(CharacterInfoUIController);
REGISTER_TYPE(CharacterSelectionItem);
REGISTER_TYPE(CharacterSelectionManager);

void AbilityInfoItem::Describe(Type<AbilityInfoItem>& type) {
  type.Extends<Component>().FIELD(abilityInfoGroup).FIELD(icon).METHOD(DisplayDescription).METHOD(HideDescription);
}

// Keeps the ability as well as its icon, because the description is looked up later, when the slot
// is asked to display it.
void AbilityInfoItem::UpdateInfo(AbilityDefinition& definition) {
  bindedDefinition = definition;
  icon->sprite = definition.displayInfo.icon;
}

// Dereferences the bound ability, so UpdateInfo must have run on this slot first. The group does
// that for the slots it makes active.
void AbilityInfoItem::DisplayDescription() { abilityInfoGroup->ShowDescription(*bindedDefinition); }
void AbilityInfoItem::HideDescription() { abilityInfoGroup->HideDescription(); }

void AbilityInfoGroup::Describe(Type<AbilityInfoGroup>& type) {
  type.Extends<Component>()
      .FIELD(items)
      .FIELD(abilityDetailNameText)
      .FIELD(abilityDetailDescText)
      .FIELD(abilityGroup)
      .FIELD(abilityDetailToggleButton)
      .METHOD(OnClickToggleAbilityDetails)
      .METHOD(OnCharacterSelectionUpdated);
}

// Slots and abilities are paired by position. With five slots and three abilities, slots 3 and 4
// are switched off; with more abilities than slots, the extra ones are not shown.
void AbilityInfoGroup::UpdateInfo(const CharacterDefinition& hero) {
  for (size_t i = 0; i < items.size(); ++i) {
    AbilityDefinition* ability = i < hero.abilityDefinitions.size() ? hero.abilityDefinitions[i].Get() : nullptr;
    // An ability that opts out of details leaves its slot inactive, and later abilities do not
    // move up. If ability 1 is hidden, ability 2 still uses slot 2.
    const bool isShown = ability && ability->shouldDisplayDetails;
    items[i]->GetGameObject().SetActive(isShown);
    if (isShown) items[i]->UpdateInfo(*ability);
  }
}

void AbilityInfoGroup::ShowDescription(AbilityDefinition& definition) {
  currentAbilityDefinition = definition;
  // A newly shown ability starts with its short description, even if the previous one was showing
  // details.
  isShowingDetails = false;
  abilityDetailNameText->text = definition.displayInfo.displayName;
  abilityDetailDescText->text = definition.displayInfo.description;
  abilityDetailToggleButton->SetActive(true);
}

void AbilityInfoGroup::HideDescription() {
  // The toggle handler dereferences the current ability, so the button is hidden whenever the
  // ability is cleared.
  currentAbilityDefinition = nullptr;
  abilityDetailNameText->text.clear();
  abilityDetailDescText->text.clear();
  abilityDetailToggleButton->SetActive(false);
}

void AbilityInfoGroup::OnClickToggleAbilityDetails() {
  isShowingDetails = !isShowingDetails;
  // Both branches need a current ability. The text is replaced as a whole, so toggling twice
  // brings the short description back.
  abilityDetailDescText->text = isShowingDetails ? Details() : currentAbilityDefinition->displayInfo.description;
}

const std::string& AbilityInfoGroup::Details() {
  // try_emplace adds an empty string for an ability seen for the first time and reports it as new,
  // so the text is generated once per ability. The returned reference stays valid when more
  // entries are added, because std::map does not move its elements.
  const auto [entry, isNew] = cachedDetails.try_emplace(currentAbilityDefinition);
  if (isNew) entry->second = AbilityActionDetailedDescriptionMapper::GetShownDescription(*currentAbilityDefinition);
  return entry->second;
}

void AbilityInfoGroup::OnCharacterSelectionUpdated() {
  abilityGroup->DeselectAll();
  isShowingDetails = false;
}

void CharacterInfoUIController::Describe(Type<CharacterInfoUIController>& type) {
  type.Extends<Component>().FIELD(characterNameText).FIELD(abilityInfoGroup);
}

// Has to run before the first selection, or the panel would miss that event and stay unfilled
// until another hero is chosen.
void CharacterInfoUIController::Initialize() {
  CharacterSelectionManager::instance()->SelectedCharacterUpdatedEvent.Subscribe(
      this, [this](const CharacterSelectionItem& item) { UpdateInfo(*item.characterDefinition); });
}

void CharacterInfoUIController::UpdateInfo(const CharacterDefinition& hero) {
  characterNameText->text = hero.displayInfo.displayName;
  abilityInfoGroup->UpdateInfo(hero);
}

void CharacterSelectionItem::Describe(Type<CharacterSelectionItem>& type) {
  type.Extends<Component>()
      .FIELD(index)
      .FIELD(selectableItem)
      .FIELD(characterIcon)
      .FIELD(displayCharacter)
      .METHOD(OnSelected)
      .METHOD(OnDeselected);
}

// Fills characterDefinition, which the info panel dereferences when this item is selected, so it
// must run before SetSelect.
void CharacterSelectionItem::Initialize() {
  characterDefinition = CharacterLibrary::instance()->GetCharacterDefinition(static_cast<GameCharacterId>(index));
  characterIcon->sprite = characterDefinition->displayInfo.icon;
  selectableItem->Initialize();
}

void CharacterSelectionItem::SetSelect(bool set) { selectableItem->SetSelect(set); }

void CharacterSelectionItem::OnSelected() {
  CharacterSelectionManager::instance()->SetSelectedCharacter(*this);
  displayCharacter->SetActive(true);
}

void CharacterSelectionManager::Describe(Type<CharacterSelectionManager>& type) {
  type.Extends<Component>()
      .FIELD(characterSelectionItems)
      .FIELD(characterInfoUI)
      .FIELD(selectionPanelObj)
      .FIELD(rotateCharacterButtonObj);
}

void CharacterSelectionManager::OnStart() {
  const NetworkingManager& manager = *NetworkingManager::instance();
  // A runner that is not a player gets no picker, and nothing is subscribed or selected for it.
  // Having no runner at all does not hide the picker.
  if (const NetworkRunner* runner = manager.Runner(); runner && !runner->IsPlayer()) {
    characterInfoUI->GetGameObject().SetActive(false);
    selectionPanelObj->SetActive(false);
    rotateCharacterButtonObj->SetActive(false);
    return;
  }
  characterInfoUI->Initialize();
  for (CharacterSelectionItem* item : characterSelectionItems) item->Initialize();
  // Selection waits for a second loop, so that each item already has its definition and an
  // initialised selectable when the events go out. If no item has the stored index, nothing is
  // selected here.
  for (CharacterSelectionItem* item : characterSelectionItems) {
    if (item->index == manager.playerLocalData->selectedCharacterIndex) item->SetSelect(true);
  }
}

void CharacterSelectionManager::SetSelectedCharacter(CharacterSelectionItem& item) {
  // exchange records the new item and yields the old one in a single step. Selecting the current
  // item again therefore stops here, with no events and no call to the networking manager.
  if (std::exchange(currentCharacterSelectionItem, &item) == &item) return;
  SelectedCharacterUpdatedEvent.Raise(item);
  NetworkingManager::instance()->SetSelectedCharacterIndex(item.index);
  // Raised last, after the networking manager has been given the index.
  SelectedCharacterIndexUpdatedEvent.Raise(item.index);
}

}  // namespace tovake::DebugRoom
