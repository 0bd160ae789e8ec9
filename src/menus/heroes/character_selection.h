#pragma once

#include <vector>

#include "framework/ui/ui_controller.h"

namespace tovake {

class AbilityGroupDetailsUIController;
class Button;
class CharacterAbilityDetailButton;
class CharacterDefinition;
class CharacterDisplayer;
class PlayerProfileDataSO;
class Sprite;
class Text;

// Pages through the heroes, to pick one for the next match or to try one in the tutorial. It first opens on the hero
// that the player plays, and reopens where it was left.
class CharacterSelectionUIController : public UIController {
 public:
  static void Describe(Type<CharacterSelectionUIController>& type);

  void OnClickNavigateDisplay(int direction);
  void OnClickSelectCurrentCharacter();
  void TryCharacter();
  int GetCurrentSelectedIndex() const;
  void RequestSelectCharacter(int characterIndex);

  Ref<AbilityGroupDetailsUIController> abilityGroupDetailsUI;
  Ref<GameObject> bgObj;
  Ref<CharacterDisplayer> characterDisplay;
  Ref<Button> selectButton;  // with a label among its children
  Ref<GameObject> lockedHint;
  // The select button's look, and its look for the hero already chosen, which is not greyed like a locked one.
  Ref<Sprite> selectLook;
  Ref<Sprite> selectedLook;
  Ref<Text> characterNameText;
  Ref<Text> roleNameText;
  Ref<Text> hpText;
  std::vector<Ref<CharacterAbilityDetailButton>> abilityButtons;  // by ability slot
  bool displaySelectionAnimation = true;
  Ref<PlayerProfileDataSO> playerProfileDataSO;

 private:
  void Initialize() override;
  void OnPreShow() override;
  void OnPostClosed() override;
  void OnUpdate() override;
  void DisplayCharacter();
  void DisplayCharacterInfo(CharacterDefinition& hero);
  bool IsUnlocked(const CharacterDefinition& hero) const;
  void ShowAsSelected(bool isSelected);

  int displayedCharacterIndex = 0;
};

}  // namespace tovake
