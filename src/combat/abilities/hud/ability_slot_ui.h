// The local player's ability buttons.
#pragma once

#include <optional>

#include "combat/entities/ability_slots.h"
#include "framework/ui/ui_controller.h"
#include "platform/data/dictionary.h"

namespace tovake {

class AbilityAction;
class AimableAbility;
class Image;
class Text;
class UIVirtualButtonAdapter;
class UIVirtualJoystickAdapter;
struct PointerEvent;

struct AbilityButtonInputInfo {
  bool isPressing = false;
  bool isManualAiming = false;
  Vec2 aimDirection;  // in screen axes
};

// One ability's button, which becomes an aiming stick while it is dragged.
class AbilityButtonController : public Component {
 public:
  static void Describe(Type<AbilityButtonController>& type);

  void BindAbility(AbilityAction& ability);
  // For the input poll. A press that came and went since the last call is still reported, once.
  AbilityButtonInputInfo GetCurrentInputInfo();
  bool IsCurrentDraggingOverThreshold() const;

  Ref<UIVirtualButtonAdapter> virtualButtonAdapter;
  Ref<UIVirtualJoystickAdapter> virtualJoystickAdapter;
  float draggingThreshold = 0;

 private:
  void OnCreate() override;
  void OnPressedAimableButton(const PointerEvent& pointer);
  void OnDraggingAimableButton(const PointerEvent& pointer);
  void OnReleasedAimableButton();
  AbilityButtonInputInfo ReadNow() const;

  Ref<AbilityAction> bindedAbility;
  Ref<AimableAbility> aimableAbility;
  bool isPressing = false;  // the aiming stick is out
  std::optional<AbilityButtonInputInfo> unseenPress;
};

// One slot: the ability's icon, its cooldown, and whether it can be paid for.
class AbilityActionUI : public Component {
 public:
  static void Describe(Type<AbilityActionUI>& type);

  virtual void BindAbilityAction(AbilityAction* ability);
  virtual void OnCooldownTimeUpdated(float time, float ratio);
  virtual void OnCooldownStarted() { ShowCooldownReady(false); }
  virtual void OnCooldownCompleted() { ShowCooldownReady(true); }
  void OnSufficentCostStateUpdated(bool hasCost);
  void UpdateUnableCastBlocker();

  Ref<Image> icon;
  Ref<Image> cooldownFilledImage;
  Ref<Text> countdownTimeText;
  Ref<GameObject> cooldownCompleteIndicator;
  Ref<GameObject> cooldownReadyIndicator;
  Ref<GameObject> insufficentCostIndicator;
  Ref<GameObject> unableCastBlockerImage;
  Ref<AbilityButtonController> abilityButtonController;

 protected:
  static void TrySetActiveState(GameObject* element, bool set);

  bool cooldownReady = false;

 private:
  void ShowCooldownReady(bool ready);

  Ref<AbilityAction> bindedAbility;
};

// Sits beside an ultimate, and turns the hero's charge into how near that ultimate is to being ready.
class UltimateChargeBinder : public Component {
 public:
  void InitializeChargeRequired(float required) { chargeRequired = required; }
  void OnUltimateChargeUpdated(float value);

  Event<float, float> InfoUpdatedEvent;  // the charge, and its share of what is required
  Event<> UltimateChargeCompletedEvent;
  float chargeRequired = 0;

 private:
  float currentCharge = 0;
};

class UltimateAbilityActionUI : public AbilityActionUI {
 public:
  static void Describe(Type<UltimateAbilityActionUI>& type);

  void BindAbilityAction(AbilityAction* ability) override;
  void OnCooldownStarted() override;
  void OnCooldownCompleted() override;
  void OnUltimateChargedUpdated(float charge, float ratio);
  void OnUltimateChargedCompleted();

  Ref<Text> chargePercentText;
  Ref<Image> chargeFilledImage;
  Ref<GameObject> chargeCompletedIndicator;  // shown from the first full charge on
  Ref<GameObject> ultimateReadyIndicator;
  Ref<GameObject> ultimateCompletedIndicator;
  Ref<Image> ultimateGlowIcon;

 private:
  void CheckReady();

  bool chargeReady = false;
};

// The panel of slots. A slot appears when an ability is bound to it, since not every hero fills them all.
class PlayerAbilitiesInfoUIController : public UIController {
 public:
  static void Describe(Type<PlayerAbilitiesInfoUIController>& type);

  void BindAbilityActionUI(CharacterAbilityActionType type, AbilityAction& ability);

  Dictionary<CharacterAbilityActionType, Ref<AbilityActionUI>> abilityActionUILookup;
};

}  // namespace tovake
