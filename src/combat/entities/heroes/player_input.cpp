/*
 * Samples the local controls into an input record and turns each tick's record into abilities and
 * movement. The handler takes the record from a bound AI or from the network, looks for an ability
 * in the button changes, remembers the directions, runs a pending ability and raises the movement
 * event last. That order lets an ability fired in this tick use this tick's aim. The remembered
 * directions also serve dashes and turning, which ask for them after the stick may have been
 * released.
 */
#include "combat/entities/heroes/player_input.h"

#include "combat/abilities/hud/ability_slot_ui.h"
#include "combat/entities/ai/ai_controller.h"
#include "combat/entities/game_entity.h"
#include "combat/entities/heroes/character_action_controller.h"
#include "combat/entities/heroes/movement.h"
#include "combat/entities/targeting.h"
#include "framework/core/helpers/math_helpers.h"
#include "framework/core/input/touch_controls.h"
#include "platform/net/describe_network.h"

namespace tovake {
namespace {

// A stick whose squared length is below this is not aiming.
constexpr float kAimThreshold = 0.1f;

// A client can send anything. What is not a number has already been read as zero.
NetworkInputData Bounded(NetworkInputData input) {
  // Each axis is limited separately, so (3, -0.5) becomes (1, -0.5) and a diagonal can still be
  // longer than 1. The pointers make the loop change the copy that is returned.
  for (Vec2* stick : {&input.movement, &input.aimDirection}) {
    *stick = {std::clamp(stick->x, -1.0f, 1.0f), std::clamp(stick->y, -1.0f, 1.0f)};
  }
  return input;
}

}  // namespace

void InputReceiver::Describe(Type<InputReceiver>& type) {
  type.Extends<Component>().FIELD(abilityInputMapper).FIELD(movementJoystickAdapter);
}
REGISTER_TYPE(InputReceiver);

NetworkInputData InputReceiver::GetInputData() const {
  // An active AI replaces the controls completely; nothing from the touch screen is mixed in.
  if (activatedAiController) return activatedAiController->GetAiInput();

  NetworkInputData input;
  input.movement = movementJoystickAdapter->Axis();
  for (const auto& [button, ui] : abilityInputMapper) {
    const AbilityButtonInputInfo info = ui->abilityButtonController->GetCurrentInputInfo();
    if (info.isPressing) input.buttons |= ButtonBit(button);
    // If several buttons are aimed by hand, the last one in the mapper's order wins.
    if (info.isManualAiming) input.aimDirection = info.aimDirection;
  }
  if (targetingController && SqrLength(input.aimDirection) < kAimThreshold) {
    input.aimDirection = targetingController->currentAutoAimDirection;
    // The mark lets ProcessInput remember this direction apart from one aimed by hand.
    input.isAutoAim = true;
  }
  return input;
}

void PlayerInputHandler::Describe(Type<PlayerInputHandler>& type) {
  type.Extends<NetworkBehaviour>().FIELD(owner).FIELD(actionController).FIELD(CanAcceptInputProvider);
  type.FIELD(MovementInputEvent).NETWORKED_FOR_OWNER(ButtonsPrevious).NETWORKED_FOR_OWNER(CurrentDashingState);
  type.NETWORKED_FOR_OWNER(LatestValidMovementInfo).NETWORKED_FOR_OWNER(LatestValidManualAimInfo);
  type.NETWORKED_FOR_OWNER(LatestValidAutoAimInfo);
}
REGISTER_TYPE(PlayerInputHandler);

// Passing null hands the hero back to the network input.
void PlayerInputHandler::SetBotAi(Entity::Ai::AiController* ai) { bindedAi = ai; }

void PlayerInputHandler::OnTick() {
  NetworkInputData input;
  // Refused input is still processed as an empty record, so held buttons count as released, old
  // directions expire and the movement event fires.
  if (CanAcceptInputProvider.Value()) {
    input = bindedAi ? bindedAi->aiInput : Bounded(GetInput<NetworkInputData>().value_or(input));
  }
  ProcessInput(input);
}

void PlayerInputHandler::ProcessInput(const NetworkInputData& input) {
  // The peer with input authority handles every call, others only forward ticks.
  if (!HasInputAuthority() && !Runner().IsForward()) return;

  // Compares with the last processed tick, so ButtonsPrevious may only be updated after this call;
  // otherwise a press would never show as a change.
  actionController->FindExecutableAbilityFromInput(
      NetworkInputButtonFullState::Between(ButtonsPrevious, input.buttons));
  const int tick = Runner().Tick();
  // Automatic and manual aim are kept apart so that an automatic one, which can come every tick,
  // does not wipe out a recent aim by hand.
  Remember(LatestValidAutoAimInfo, tick, input.HasAiming() && input.isAutoAim, input.aimDirection);
  Remember(LatestValidManualAimInfo, tick, input.HasAiming() && !input.isAutoAim, input.aimDirection);
  Remember(LatestValidMovementInfo, tick, input.HasMovement(), input.movement);

  if (actionController->pendingExecuteAbilityType != CharacterAbilityActionType::None) {
    // The running ability gets its chance to be cancelled before the pending one starts.
    actionController->CheckAndCancelExecutingAbility();
    actionController->ExecutePendingAbility();
  }
  ButtonsPrevious = input.buttons;
  MovementInputEvent.Raise(input.movement);
}

// With a tolerance of 10, a direction given at tick 50 is kept through tick 60 and cleared at 61,
// unless a new one replaces it first.
void PlayerInputHandler::Remember(Networked<InputDirectionOnTick>& memory, int tick, bool isGiven, Vec2 direction) {
  if (isGiven) {
    memory = InputDirectionOnTick{direction, tick};
  } else if (memory->IsExpired(tick)) {
    memory = InputDirectionOnTick();
  }
}

Vec2 PlayerInputHandler::GetAimDirectionForMovement() const {
  for (const InputDirectionOnTick& aim : {LatestValidManualAimInfo.Get(), LatestValidAutoAimInfo.Get()}) {
    if (aim.IsValid(Runner().Tick())) return aim.direction;
  }
  return {};
}

Vec3 PlayerInputHandler::GetWorldAimingDirection() const {
  const Vec2 aim = GetAimDirectionForMovement();
  // An aim that is too short comes back as zero, which the motor's turning method takes as a sign
  // to keep the facing.
  return SqrLength(aim) > kAimThreshold ? ToWorld(aim) : Vec3();
}

void PlayerInputHandler::StartDash(const DashSetting& setting) {
  const int now = Runner().Tick();
  // Starts from the facing, which a fresh movement direction replaces, and a fresh aim by hand
  // goes before both. Automatic aim is not considered.
  Vec3 direction = owner->GetTransform().Forward();
  if (LatestValidManualAimInfo->IsValid(now)) {
    direction = ToWorld(LatestValidManualAimInfo->direction);
  } else if (LatestValidMovementInfo->IsValid(now)) {
    direction = ToWorld(LatestValidMovementInfo->direction);
  }
  // The duration is cut down to whole ticks: a product of 12.9 gives 12, so a dash started at tick
  // 100 runs from 101 to 112. The direction is stored with it, so moving the stick later does not
  // bend the dash.
  CurrentDashingState =
      DashingState{setting.id, now, now + static_cast<int>(setting.fixedDuration * kTickRate), direction};
}

// Uses the same camera-based conversion as walking, so a stick direction means the same for both.
Vec3 PlayerInputHandler::ToWorld(Vec2 screenDirection) const {
  return Vector3Helper::GetWorldDirectionFromScreenDirection(screenDirection, owner->CamAngle());
}

}  // namespace tovake
