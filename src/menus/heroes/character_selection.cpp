/*
 * Pages through the heroes by one index, displayedCharacterIndex, from which DisplayCharacter
 * redraws the model, the select button, the locked hint and the texts. The hero actually chosen is
 * kept apart, in the networking manager's playerLocalData, so browsing alone does not change it.
 * RequestSelectCharacter writes the choice there, stores it for later sessions and tells an idle
 * team's lobby about it.
 */
#include "menus/heroes/character_selection.h"

#include "backend/holders/data_holders.h"
#include "combat/entities/heroes/character_definition.h"
#include "framework/core/helpers/math_helpers.h"
#include "menus/heroes/ability_details.h"
#include "menus/heroes/character_displayer.h"
#include "menus/heroes/remembered_hero.h"
#include "menus/shell/main_menu_manager.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "menus/team/team_panel.h"
#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake {
namespace {

PlayerData& LocalChoices() { return *NetworkingManager::instance()->playerLocalData; }

}  // namespace

void CharacterSelectionUIController::Describe(Type<CharacterSelectionUIController>& type) {
  type.Extends<UIController>().FIELD(abilityGroupDetailsUI).FIELD(bgObj).FIELD(characterDisplay).FIELD(selectButton);
  type.FIELD(lockedHint).FIELD(characterNameText).FIELD(roleNameText).FIELD(hpText).FIELD(abilityButtons);
  type.FIELD(displaySelectionAnimation).FIELD(playerProfileDataSO).OPTIONAL(selectLook).OPTIONAL(selectedLook);
  type.METHOD(OnClickNavigateDisplay).METHOD(OnClickSelectCurrentCharacter).METHOD(TryCharacter);
}
REGISTER_TYPE(CharacterSelectionUIController);

void CharacterSelectionUIController::Initialize() {
  UIController::Initialize();
  // Read here and not in OnPreShow, which is what lets a reopened screen keep its page.
  displayedCharacterIndex = GetCurrentSelectedIndex();
}

void CharacterSelectionUIController::OnPreShow() {
  bgObj->SetActive(true);
  // Redraws on every opening, so that a selection or an unlock made while the screen was closed
  // shows up.
  DisplayCharacter();
}

void CharacterSelectionUIController::OnPostClosed() {
  bgObj->SetActive(false);
  characterDisplay->Hide();
}

void CharacterSelectionUIController::OnUpdate() {
  if (App().Get<Input>().GetKeyDown(KeyCode::Z)) characterDisplay->DisplaySelectedAnimation();
}

// Judged from the profile record held at this moment. This class does not subscribe to the holder,
// so a newer record counts from the next DisplayCharacter.
bool CharacterSelectionUIController::IsUnlocked(const CharacterDefinition& hero) const {
  return hero.IsUnlockedBy(playerProfileDataSO->holder.currentData.unlockedCharacterIds);
}

void CharacterSelectionUIController::DisplayCharacter() {
  characterDisplay->Display(displayedCharacterIndex);
  CharacterDefinition& hero = HeroAt(displayedCharacterIndex);
  const bool isUnlocked = IsUnlocked(hero);
  const bool isSelected = displayedCharacterIndex == GetCurrentSelectedIndex();
  selectButton->interactable = isUnlocked && !isSelected;
  // Being selected is tested first: a selected hero that is not unlocked reads "Selected", though
  // the locked hint shows as well.
  selectButton->GetComponentInChildren<Text>(true)->text = isSelected ? "Selected" : isUnlocked ? "Select" : "Locked";
  ShowAsSelected(isSelected);
  lockedHint->SetActive(!isUnlocked);
  DisplayCharacterInfo(hero);
}

void CharacterSelectionUIController::DisplayCharacterInfo(CharacterDefinition& hero) {
  characterNameText->text = hero.displayInfo.displayName;
  roleNameText->text = hero.displayInfo.roleName;
  hpText->text = MaximumOf(hero, EntityStatType::Hp);
  for (size_t slot = 0; slot < abilityButtons.size(); ++slot) {
    abilityButtons[slot]->Display(hero, ShownAbility(hero, slot), abilityGroupDetailsUI);
  }
}

void CharacterSelectionUIController::OnClickNavigateDisplay(int direction) {
  // Wrapping must come before the draw: a step back from 0 gives -1, which the displayer would
  // take for the player's own hero.
  displayedCharacterIndex = MathHelper::Wrap(displayedCharacterIndex + direction, 0, CharacterLibrary::CharacterCount);
  DisplayCharacter();
}

void CharacterSelectionUIController::OnClickSelectCurrentCharacter() {
  RequestSelectCharacter(displayedCharacterIndex);
  selectButton->interactable = false;
  if (displaySelectionAnimation) characterDisplay->DisplaySelectedAnimation();
}

void CharacterSelectionUIController::ShowAsSelected(bool isSelected) {
  selectButton->greyWhenDisabled = !isSelected;
  Image* image = selectButton->GetGameObject().GetComponent<Image>();
  // Both looks are optional, and without a look or an Image the sprite stays as it is. Set both or
  // neither, since only the other look replaces one already put in.
  if (Sprite* look = isSelected ? selectedLook.Get() : selectLook.Get(); look && image) image->sprite = look;
}

void CharacterSelectionUIController::TryCharacter() {
  // Kept in its own field, so that a trial leaves the selected hero alone.
  LocalChoices().tryCharacterIndex = displayedCharacterIndex;
  MainMenu::LeaveForTutorial();
}

int CharacterSelectionUIController::GetCurrentSelectedIndex() const { return LocalChoices().selectedCharacterIndex; }

void CharacterSelectionUIController::RequestSelectCharacter(int characterIndex) {
  LocalChoices().selectedCharacterIndex = characterIndex;
  RememberedHero::Store(characterIndex);
  MenuTeamUIController& team = *MainMenu::Shell()->menuTeamUI;
  // In any other team state the choice is still made and stored, but the lobby is not marked.
  if (team.currentTeamData.state == CloudTeamState::Idle) team.SetLobbyDirty();
}

}  // namespace tovake
