// What the hero selection tells of a hero's abilities.
#pragma once

#include "framework/ui/ui_controller.h"

namespace tovake {

class AbilityDefinition;
class CharacterDefinition;
class Image;
class Text;
enum class EntityStatType;

// None for a slot that the hero lacks, or whose details are not for showing.
AbilityDefinition* ShownAbility(const CharacterDefinition& hero, size_t slot);
// As text. A stat that the hero does not give is the one that it will fight with: the default.
std::string MaximumOf(const CharacterDefinition& hero, EntityStatType stat);

// One ability: its texts, and those of its numbers that are above 0.
class AbilityDetailUIController : public UIController {
 public:
  static void Describe(Type<AbilityDetailUIController>& type);
  // None closes the panel.
  void Display(const AbilityDefinition* abilityDefinition);

  Ref<Text> abilityNameText;
  Ref<Text> abilityDescText;
  Ref<Text> damageText;
  Ref<Text> mpText;
  Ref<Text> ucText;
  Ref<Text> cdText;
  Ref<GameObject> damageGroup;
  Ref<GameObject> mpGroup;
  Ref<GameObject> ucGroup;
  Ref<GameObject> cdGroup;
  Ref<Image> icon;
};

// A hero's stats and all of its abilities.
class AbilityGroupDetailsUIController : public UIController {
 public:
  static void Describe(Type<AbilityGroupDetailsUIController>& type);
  void Display(const CharacterDefinition& characterDefinition);

  Ref<Text> hpText;
  Ref<Text> mpText;
  Ref<Text> rangeText;
  Ref<Text> speedText;
  Ref<AbilityDetailUIController> normalAbilityUI;
  Ref<AbilityDetailUIController> skillAbilityUI;
  Ref<AbilityDetailUIController> secondSkillAbilityUI;
  Ref<AbilityDetailUIController> ultimateAbilityUI;
};

class CharacterAbilityDetailButton : public Component {
 public:
  static void Describe(Type<CharacterAbilityDetailButton>& type);

  // No ability hides the button.
  void Display(CharacterDefinition& hero, const AbilityDefinition* ability, AbilityGroupDetailsUIController* details);
  void OnClickShowAbilityDetail();

  Ref<Image> iconImage;
  Ref<Text> abilityNameText;

 private:
  Ref<CharacterDefinition> characterDefinition;
  Ref<AbilityGroupDetailsUIController> abilityGroupDetailsUI;
};

}  // namespace tovake
