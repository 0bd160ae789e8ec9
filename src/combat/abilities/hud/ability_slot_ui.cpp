/*
 * Shows abilities in their slots and turns touches on their buttons into input. The panel hands an
 * ability to its slot, which subscribes to the ability's cooldown and cost events and passes it on
 * to the button. From then on, events from the ability redraw the slot, while button events move
 * the aiming stick and leave a press for the input poll to fetch. An ultimate adds its charge as a
 * second condition, and counts as ready only when charge and cooldown both are.
 */
#include "combat/abilities/hud/ability_slot_ui.h"

#include "combat/abilities/ability_action.h"
#include "combat/abilities/hud/aiming.h"
#include "framework/core/input/touch_controls.h"
#include "platform/data/describe.h"
#include "platform/text/format.h"
#include "platform/ui/text.h"

namespace tovake {

void AbilityButtonController::Describe(Type<AbilityButtonController>& type) {
  type.Extends<Component>().FIELD(virtualButtonAdapter).FIELD(virtualJoystickAdapter).FIELD(draggingThreshold);
}
REGISTER_TYPE(AbilityButtonController);

void AbilityButtonController::OnCreate() {
  // The press is kept here for plain and aimable abilities alike, since a tap can begin and end
  // between two polls.
  virtualButtonAdapter->PressedEvent.Subscribe(this, [this] { unseenPress = {.isPressing = true}; });
}

// A button takes one ability for good; a second is logged and ignored. Without an AimableAbility
// beside the ability, the stick handlers are not subscribed and the button stays a plain one.
void AbilityButtonController::BindAbility(AbilityAction& ability) {
  if (bindedAbility) return LogInfo("Ability button is already binded. Binded Ability: {}", bindedAbility->DebugName());
  bindedAbility = ability;
  aimableAbility = ability.GetComponent<AimableAbility>();
  if (!aimableAbility) return;
  virtualButtonAdapter->PressedEvent.Subscribe(this, &AbilityButtonController::OnPressedAimableButton);
  virtualButtonAdapter->DraggingEvent.Subscribe(this, &AbilityButtonController::OnDraggingAimableButton);
  virtualButtonAdapter->ReleasedEvent.Subscribe(this, &AbilityButtonController::OnReleasedAimableButton);
}

AbilityButtonInputInfo AbilityButtonController::GetCurrentInputInfo() {
  // The exchange empties unseenPress, so a kept press is reported once. A tap that is over before
  // the poll gives isPressing true on this call, and false on the next, which reads the live
  // button.
  return std::exchange(unseenPress, std::nullopt).value_or(ReadNow());
}

bool AbilityButtonController::IsCurrentDraggingOverThreshold() const {
  // Squared lengths are compared, which spares a root: with a threshold of 0.2, an axis of (0.1,
  // 0.2) gives 0.05 against 0.04 and counts as aiming.
  return SqrLength(virtualJoystickAdapter->Axis()) > draggingThreshold * draggingThreshold;
}

AbilityButtonInputInfo AbilityButtonController::ReadNow() const {
  const bool isAiming = IsCurrentDraggingOverThreshold();
  return {virtualButtonAdapter->IsPressing(), isAiming, isAiming ? virtualJoystickAdapter->Axis() : Vec2()};
}

void AbilityButtonController::OnPressedAimableButton(const PointerEvent& pointer) {
  if (!bindedAbility || !bindedAbility->CanExecute()) return;
  virtualJoystickAdapter->SetJoystickDisplay(true);
  virtualJoystickAdapter->virtualJoystick->OnPointerDown(pointer);
  isPressing = true;
}

void AbilityButtonController::OnDraggingAimableButton(const PointerEvent& pointer) {
  // CanExecute is asked again during the drag: while the ability cannot execute, the stick and the
  // indicator stay as they were.
  if (!isPressing || !bindedAbility || !bindedAbility->CanExecute()) return;
  virtualJoystickAdapter->virtualJoystick->OnDrag(pointer);
  aimableAbility->UpdateIndicatorRotation(virtualJoystickAdapter->Axis());
  // A press not yet polled takes on the present aim, so a quick flick keeps its direction.
  // Releasing resets the axis but leaves this copy alone.
  if (unseenPress) unseenPress = ReadNow();
}

void AbilityButtonController::OnReleasedAimableButton() {
  isPressing = false;
  virtualJoystickAdapter->SetJoystickDisplay(false);
  virtualJoystickAdapter->virtualJoystick->ResetAxis();
  if (aimableAbility) aimableAbility->SetIndicatorDisplay(false);
}

void AbilityActionUI::Describe(Type<AbilityActionUI>& type) {
  type.Extends<Component>().FIELD(icon).FIELD(cooldownFilledImage).FIELD(countdownTimeText);
  type.OPTIONAL(cooldownCompleteIndicator).OPTIONAL(cooldownReadyIndicator).OPTIONAL(insufficentCostIndicator);
  type.OPTIONAL(unableCastBlockerImage).FIELD(abilityButtonController).METHOD(UpdateUnableCastBlocker);
}
REGISTER_TYPE(AbilityActionUI);

void AbilityActionUI::BindAbilityAction(AbilityAction* ability) {
  if (!ability) return LogError("Ability action to bind is null.");
  icon->sprite = ability->definition ? ability->definition->GetIcon() : nullptr;
  ability->CooldownUpdatedEvent.Subscribe(this, &AbilityActionUI::OnCooldownTimeUpdated);
  ability->CooldownCompletedEvent.Subscribe(this, &AbilityActionUI::OnCooldownCompleted);
  ability->CooldownStartedEvent.Subscribe(this, &AbilityActionUI::OnCooldownStarted);
  ability->SufficentCostStateUpdatedEvent.Subscribe(this, &AbilityActionUI::OnSufficentCostStateUpdated);
  abilityButtonController->BindAbility(*ability);
  bindedAbility = ability;
  // No event has come yet, so these two calls put the slot in its ready state. bindedAbility must
  // be set before them, because the second one ends in UpdateUnableCastBlocker, which does nothing
  // without it.
  OnCooldownTimeUpdated(0, 0);
  OnCooldownCompleted();
}

void AbilityActionUI::OnCooldownTimeUpdated(float time, float ratio) {
  countdownTimeText->text = ToText(time, "F1");
  cooldownFilledImage->fillAmount = ratio;
}

void AbilityActionUI::ShowCooldownReady(bool ready) {
  cooldownReady = ready;
  countdownTimeText->GetGameObject().SetActive(!ready);
  TrySetActiveState(cooldownCompleteIndicator, ready);
  TrySetActiveState(cooldownReadyIndicator, ready);
  UpdateUnableCastBlocker();
}

void AbilityActionUI::OnSufficentCostStateUpdated(bool hasCost) {
  TrySetActiveState(insufficentCostIndicator, !hasCost);
  UpdateUnableCastBlocker();
}

void AbilityActionUI::UpdateUnableCastBlocker() {
  if (bindedAbility) TrySetActiveState(unableCastBlockerImage, !bindedAbility->CanExecute());
}

void AbilityActionUI::TrySetActiveState(GameObject* element, bool set) {
  if (element) element->SetActive(set);
}

REGISTER_TYPE(UltimateChargeBinder);

// With 100 required, going from 90 to 120 reports a ratio of 1 and raises completion. Going on to
// 130 does not raise it again, as the previous share was already 1.2; falling below 100 and
// refilling does. The charge is remembered even while nothing is required.
void UltimateChargeBinder::OnUltimateChargeUpdated(float value) {
  const float previous = std::exchange(currentCharge, value);
  if (chargeRequired <= 0) return;
  const float ratio = Clamp01(value / chargeRequired);
  InfoUpdatedEvent.Raise(value, ratio);
  // Completion must follow the update: a ratio a hair under 1 makes the slot not ready, and
  // completion then makes it ready.
  if (previous / chargeRequired < 1 && Approximately(ratio, 1)) UltimateChargeCompletedEvent.Raise();
}

void UltimateAbilityActionUI::Describe(Type<UltimateAbilityActionUI>& type) {
  type.Extends<AbilityActionUI>().FIELD(chargePercentText).FIELD(chargeFilledImage).OPTIONAL(chargeCompletedIndicator);
  type.OPTIONAL(ultimateReadyIndicator).OPTIONAL(ultimateCompletedIndicator).OPTIONAL(ultimateGlowIcon);
}
REGISTER_TYPE(UltimateAbilityActionUI);

void UltimateAbilityActionUI::BindAbilityAction(AbilityAction* ability) {
  // The base logs a null ability. It also runs the overridden OnCooldownCompleted, so CheckReady
  // is called before any charge is known.
  AbilityActionUI::BindAbilityAction(ability);
  if (!ability) return;
  // Without a binder, nothing here sets chargeReady, so the ready indicators stay hidden.
  if (auto* binder = ability->GetComponent<UltimateChargeBinder>()) {
    binder->InfoUpdatedEvent.Subscribe(this, &UltimateAbilityActionUI::OnUltimateChargedUpdated);
    binder->UltimateChargeCompletedEvent.Subscribe(this, &UltimateAbilityActionUI::OnUltimateChargedCompleted);
    chargePercentText->GetGameObject().SetActive(true);
    TrySetActiveState(chargeCompletedIndicator, false);
    OnUltimateChargedUpdated(0, 0);
  }
  const AbilityActionDisplayInfo* info = ability->GetDisplayInfo();
  if (ultimateGlowIcon && info && info->glowIcon) ultimateGlowIcon->sprite = info->glowIcon;
}

void UltimateAbilityActionUI::OnCooldownStarted() {
  AbilityActionUI::OnCooldownStarted();
  CheckReady();
}

void UltimateAbilityActionUI::OnCooldownCompleted() {
  AbilityActionUI::OnCooldownCompleted();
  CheckReady();
}

void UltimateAbilityActionUI::OnUltimateChargedUpdated(float, float ratio) {
  chargeReady = ratio >= 1;
  chargePercentText->text = ToText(ratio, "P0");
  chargeFilledImage->fillAmount = ratio;
  CheckReady();
}

void UltimateAbilityActionUI::OnUltimateChargedCompleted() {
  chargeReady = true;
  // Later updates do not bring the percentage back. If the charge drops, the bar and chargeReady
  // follow it, but the text stays hidden until the slot is bound anew.
  chargePercentText->GetGameObject().SetActive(false);
  TrySetActiveState(chargeCompletedIndicator, true);
  CheckReady();
}

void UltimateAbilityActionUI::CheckReady() {
  TrySetActiveState(ultimateReadyIndicator, chargeReady && cooldownReady);
  TrySetActiveState(ultimateCompletedIndicator, chargeReady && cooldownReady);
}

void PlayerAbilitiesInfoUIController::Describe(Type<PlayerAbilitiesInfoUIController>& type) {
  type.Extends<UIController>().FIELD(abilityActionUILookup);
}
REGISTER_TYPE(PlayerAbilitiesInfoUIController);

void PlayerAbilitiesInfoUIController::BindAbilityActionUI(CharacterAbilityActionType type, AbilityAction& ability) {
  // An ability type that has no slot in the panel is passed over without a message.
  const Ref<AbilityActionUI>* slot = abilityActionUILookup.Find(type);
  if (!slot) return;
  (*slot)->GetGameObject().SetActive(true);
  (*slot)->BindAbilityAction(&ability);
}

}  // namespace tovake
