// From the on-screen controls to a record, once a tick, and from that record to what the hero does.
#pragma once

#include "combat/entities/ability_slots.h"
#include "framework/core/base/singleton.h"
#include "framework/core/base/value_providers.h"
#include "platform/data/dictionary.h"
#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"
#include "session/network_input_data.h"

namespace tovake {

class AbilityActionUI;
class CharacterActionController;
class GameEntity;
class TargetingController;
class UIVirtualJoystickAdapter;
struct DashSetting;
namespace Entity::Ai {
class AiController;
}

// A stick direction that is remembered for a moment, since a thumb leaves the stick before its ability fires.
struct InputDirectionOnTick {
  static constexpr int InputAimingToleranceTick = 10;

  bool IsValid(int tick) const { return tick - aimTick <= InputAimingToleranceTick; }
  bool IsExpired(int tick) const { return !IsValid(tick); }
  auto Fields() { return std::tie(direction, aimTick); }

  Vec2 direction;
  int aimTick = 0;
};

struct DashingState {
  bool IsDashing(int tick) const { return startTick < tick && tick <= endTick; }
  auto Fields() { return std::tie(dashId, startTick, endTick, dashDirection); }

  NetworkString<16> dashId;
  int startTick = 0;
  int endTick = 0;
  Vec3 dashDirection;
};

// Samples the local player's controls.
class InputReceiver : public Singleton<InputReceiver> {
 public:
  static void Describe(Type<InputReceiver>& type);

  NetworkInputData GetInputData() const;

  Dictionary<InputButtonType, Ref<AbilityActionUI>> abilityInputMapper;
  Ref<UIVirtualJoystickAdapter> movementJoystickAdapter;
  Ref<TargetingController> targetingController;         // the local hero's
  Ref<Entity::Ai::AiController> activatedAiController;  // plays in place of the controls
};

// Acts on a hero's input: on the host, and ahead of the host on the client that owns the hero.
class PlayerInputHandler : public NetworkBehaviour {
 public:
  static void Describe(Type<PlayerInputHandler>& type);

  void ProcessInput(const NetworkInputData& input);
  void SetBotAi(Entity::Ai::AiController* ai);
  void StartDash(const DashSetting& setting);
  void EndDash() { CurrentDashingState = DashingState(); }

  // The aim by hand if there is a fresh one, else the automatic one, else zero.
  Vec2 GetAimDirectionForMovement() const;
  Vec3 GetWorldAimingDirection() const;

  Ref<GameEntity> owner;
  Ref<CharacterActionController> actionController;
  ConditionsProvider CanAcceptInputProvider;
  EventList<Vec2> MovementInputEvent;

  Networked<uint32_t> ButtonsPrevious;
  Networked<DashingState> CurrentDashingState;
  Networked<InputDirectionOnTick> LatestValidMovementInfo;
  Networked<InputDirectionOnTick> LatestValidManualAimInfo;
  Networked<InputDirectionOnTick> LatestValidAutoAimInfo;

 private:
  TickPhase GetTickPhase() const override { return TickPhase::Input; }
  void OnTick() override;
  void Remember(Networked<InputDirectionOnTick>& memory, int tick, bool isGiven, Vec2 direction);
  Vec3 ToWorld(Vec2 screenDirection) const;

  Ref<Entity::Ai::AiController> bindedAi;
};

}  // namespace tovake
