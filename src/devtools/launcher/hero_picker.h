// The debug room's hero picker, with the chosen hero's abilities explained.
#pragma once

#include <map>

#include "framework/core/base/singleton.h"
#include "session/rooms/room.h"

namespace tovake {

class AbilityDefinition;
class CharacterDefinition;
class Image;
class SelectableItem;
class SelectableItemGroup;

namespace DebugRoom {

class AbilityInfoGroup;

// One ability slot. It shows the icon itself but leaves the text to the group, since the slots
// share a single description area.
class AbilityInfoItem : public Component {
 public:
  static void Describe(Type<AbilityInfoItem>& type);

  void UpdateInfo(AbilityDefinition& definition);
  void DisplayDescription();
  void HideDescription();

  Ref<AbilityInfoGroup> abilityInfoGroup;
  Ref<Image> icon;

 private:
  Ref<AbilityDefinition> bindedDefinition;
};

// Runs the shared description area. The name, the text and the toggle button follow
// currentAbilityDefinition: they are filled and shown when it is set, and emptied and hidden when
// it is cleared.
class AbilityInfoGroup : public Component {
 public:
  static void Describe(Type<AbilityInfoGroup>& type);

  void UpdateInfo(const CharacterDefinition& hero);
  void ShowDescription(AbilityDefinition& definition);
  void HideDescription();
  void OnClickToggleAbilityDetails();
  void OnCharacterSelectionUpdated();

  // The order matters, because slot i shows the hero's ability i.
  std::vector<Ref<AbilityInfoItem>> items;
  Ref<Text> abilityDetailNameText;
  Ref<Text> abilityDetailDescText;
  Ref<SelectableItemGroup> abilityGroup;
  Ref<GameObject> abilityDetailToggleButton;

 private:
  // Starts with an empty description and a hidden toggle button, as no ability has been picked
  // yet.
  void OnCreate() override { HideDescription(); }
  const std::string& Details();

  Ref<AbilityDefinition> currentAbilityDefinition;
  bool isShowingDetails = false;
  // Generated texts, kept as long as this component. An entry is not rebuilt if its ability
  // changes later.
  std::map<Ref<AbilityDefinition>, std::string> cachedDetails;
};

class CharacterInfoUIController : public Component {
 public:
  static void Describe(Type<CharacterInfoUIController>& type);

  void Initialize();
  void UpdateInfo(const CharacterDefinition& hero);

  Ref<Text> characterNameText;
  Ref<AbilityInfoGroup> abilityInfoGroup;
};

class CharacterSelectionItem : public Component {
 public:
  static void Describe(Type<CharacterSelectionItem>& type);

  void Initialize();
  void SetSelect(bool set);
  void OnSelected();
  void OnDeselected() { displayCharacter->SetActive(false); }

  // Used both as the GameCharacterId for the library lookup and for matching the player's stored
  // selectedCharacterIndex, so both must share one numbering.
  int index = 0;
  Ref<SelectableItem> selectableItem;
  Ref<Image> characterIcon;
  Ref<GameObject> displayCharacter;
  Ref<CharacterDefinition> characterDefinition;  // the library's for `index`, once initialised
};

// Holds the current item and announces changes to it. Items report here rather than calling the
// info panel themselves.
class CharacterSelectionManager : public Singleton<CharacterSelectionManager>, public HeroPicker {
 public:
  static void Describe(Type<CharacterSelectionManager>& type);

  void SetSelectedCharacter(CharacterSelectionItem& item);

  std::vector<Ref<CharacterSelectionItem>> characterSelectionItems;
  Ref<CharacterInfoUIController> characterInfoUI;
  Ref<GameObject> selectionPanelObj;
  Ref<GameObject> rotateCharacterButtonObj;
  // Carries the whole item, whose characterDefinition must already be set because the info panel
  // reads it.
  Event<CharacterSelectionItem&> SelectedCharacterUpdatedEvent;

 private:
  void OnStart() override;

  // Empty until the first selection, so that one always counts as a change.
  Ref<CharacterSelectionItem> currentCharacterSelectionItem;
};

}  // namespace DebugRoom
}  // namespace tovake
