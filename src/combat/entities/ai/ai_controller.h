#pragma once

#include "combat/entities/ability_slots.h"
#include "combat/entities/ai/ai_data_grid.h"
#include "platform/net/network_behaviour.h"
#include "session/network_input_data.h"

namespace tovake {

class AbilityAction;
class GameEntity;
class NavMeshAgent;
class PlayerInputHandler;

namespace Entity::Ai {

// Follows a path by pushing an imaginary stick.
class AiMover : public Component {
 public:
  static void Describe(Type<AiMover>& type);

  void Activate();
  // Keeps its path when the point is where it was already going.
  void SetTargetPoint(Vec3 point);
  void ForgetTarget();
  // A unit stick vector, or zero when there is nowhere to go.
  Vec2 GetMoveValue();

  Ref<GameEntity> owner;
  Ref<Transform> destinationIndicator;
  Ref<NavMeshAgent> navMeshAgent;

 private:
  void OnEnable() override;
  Vec2 SteerToward(Vec3 destination);

  bool isActivate = false;
  std::optional<Vec3> currentTargetPoint;
  std::vector<Vec3> movingPathCorners;  // those still ahead
  Ref<Transform> teamCamTransform;
};

// Plays a hero by making the same input that a player's controls would: for a bot's seat on the host, or for the local
// player as autoplay.
class AiController : public NetworkBehaviour {
 public:
  struct AiAbilityInfo {
    static void Describe(Type<AiAbilityInfo>& type);

    Ref<AbilityAction> ability;
    InputButtonType inputButtonType = InputButtonType::NormalAbility;
    float minRange = 0;
    float maxRange = 0;
  };

  static void Describe(Type<AiController>& type);

  void SetBotAiActivation(bool set);
  void SetLocalAiActivation(bool set);
  // One button press aimed at an enemy in range, else a step along the path.
  NetworkInputData GetAiInput();
  void OnRoundStarted();

  Ref<GameCharacter> owner;
  Ref<AiMover> mover;
  AiEnemyInfo aiEnemyInfo;
  AiZonePointInfo zonePointInfo;
  AiGemInfo gemInfo;
  Ref<PlayerInputHandler> playerInputHandler;
  bool activateLocalAiOnStart = false;
  std::vector<AiAbilityInfo> abilityInfos;  // the most wanted first
  // Each is the shortest and the longest of a random time, in seconds.
  Vec2 updateTargetInterval;
  Vec2 abilityExecutionMinInterval;
  Vec2 initDelay;

  NetworkInputData aiInput;  // of this tick; only the host reads it

 private:
  void OnStart() override;
  void OnUpdate() override;
  TickPhase GetTickPhase() const override { return TickPhase::BotInput; }
  void OnTick() override;

  void StartThinking();
  void InitGameplayValues();
  void UpdateDataPointValues();
  std::optional<NetworkInputData> ChooseAbility();

  bool activatedAsBotAi = false;
  bool isThinking = false;
  struct Aim {
    Vec3 offset;  // from the owner to an enemy
    float distance = 0;
  };

  AiDataGridController::Characters enemyCharacters;
  std::vector<Aim> aims;  // scratch list of one choice
  float currentUpdateCountdown = 0;
  float currentExecuteAbilityCountdown = 0;
};

}  // namespace Entity::Ai
}  // namespace tovake
