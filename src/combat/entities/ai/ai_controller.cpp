/*
 * Plays a hero in two rhythms. At random intervals the controller asks the data grid for the best
 * point and hands it to the mover, which plans a path there; each request for input then gives
 * either an ability press or a stick vector along that path. Thinking starts once, but the enemy
 * list is filled and the mover activated only after the round has started and a random delay has
 * passed. Until then there is nobody to aim at and the stick stays at zero.
 */
#include "combat/entities/ai/ai_controller.h"

#include "combat/abilities/ability_action.h"
#include "combat/entities/display/camera_manager.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "combat/entities/heroes/player_input.h"
#include "framework/core/helpers/math_helpers.h"
#include "match/round/round_events.h"
#include "platform/data/describe.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/timers.h"

namespace tovake::Entity::Ai {
namespace {

constexpr float kSameTarget = 0.1f;
constexpr float kCornerReached = 0.2f;

}  // namespace

void AiMover::Describe(Type<AiMover>& type) {
  type.Extends<Component>().FIELD(owner).OPTIONAL(destinationIndicator).FIELD(navMeshAgent);
}
REGISTER_TYPE(AiMover);

// The flag outlives a disabling of the component, so that OnEnable can switch the agent back on.
void AiMover::Activate() {
  isActivate = true;
  navMeshAgent->SetEnabled(true);
}

void AiMover::OnEnable() {
  if (isActivate) navMeshAgent->SetEnabled(true);
}

void AiMover::SetTargetPoint(Vec3 point) {
  if (currentTargetPoint && Vector3Helper::IsWithinDistanceIgnoreY(*currentTargetPoint, point, kSameTarget)) return;
  // The old path goes before the new one is tried, so a failure below leaves the mover standing,
  // not walking to a point that is no longer wanted.
  ForgetTarget();
  if (!navMeshAgent->IsOnNavMesh()) return;
  if (navMeshAgent->CalculatePath(point, movingPathCorners) == PathStatus::Invalid || movingPathCorners.empty()) {
    return ForgetTarget();
  }
  currentTargetPoint = point;
  // Steering begins at the second corner. A path of one corner leaves the list empty with the
  // target still set, and GetMoveValue then steers to the owner's own position, which is no
  // movement.
  movingPathCorners.erase(movingPathCorners.begin());
}

void AiMover::ForgetTarget() {
  currentTargetPoint.reset();
  movingPathCorners.clear();
}

Vec2 AiMover::GetMoveValue() {
  if (!isActivate || !currentTargetPoint) return {};
  const Vec3 position = owner->GetTransform().Position();
  // At most one corner is passed in each call, so calling this more often than once a tick uses up
  // the path faster.
  if (!movingPathCorners.empty() &&
      Vector3Helper::IsWithinDistanceIgnoreY(movingPathCorners.front(), position, kCornerReached)) {
    movingPathCorners.erase(movingPathCorners.begin());
  }
  if (!navMeshAgent->IsEnabled()) return SteerToward(*currentTargetPoint);
  return SteerToward(movingPathCorners.empty() ? position : movingPathCorners.front());
}

Vec2 AiMover::SteerToward(Vec3 destination) {
  if (destinationIndicator) destinationIndicator->SetPosition(destination);
  if (!teamCamTransform) teamCamTransform = GameCore::Current().cameraManager->GetTeamCamTransform(owner->teamId);
  if (!teamCamTransform) return {};

  const Vec3 offset = destination - owner->GetTransform().Position();
  const Vec3 view = teamCamTransform->Forward();
  const Vec2 ahead = Normalized(Vec2(view.x, view.z));
  // The stick is relative to the team's camera: x is the part of the offset to the right of the
  // view, y the part along it. With the camera looking along -z, ahead is (0, -1), so an offset of
  // 3 along -z gives (0, 1) and one of 2 along +x gives (-1, 0).
  return Normalized(Vec2(offset.x * ahead.y - offset.z * ahead.x, offset.x * ahead.x + offset.z * ahead.y));
}

void AiController::AiAbilityInfo::Describe(Type<AiAbilityInfo>& type) {
  type.FIELD(ability).FIELD(inputButtonType).FIELD(minRange).FIELD(maxRange);
}

void AiController::Describe(Type<AiController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(owner).FIELD(mover).FIELD(aiEnemyInfo).FIELD(zonePointInfo).FIELD(gemInfo);
  type.FIELD(playerInputHandler).FIELD(activateLocalAiOnStart).FIELD(abilityInfos).FIELD(updateTargetInterval);
  type.FIELD(abilityExecutionMinInterval).FIELD(initDelay).METHOD(SetLocalAiActivation);
}
REGISTER_TYPE(AiController);

// OnStart reads the flag to begin the thinking, so a bot has to be activated before that.
void AiController::SetBotAiActivation(bool set) {
  activatedAsBotAi = set;
  playerInputHandler->SetBotAi(set ? this : nullptr);
  SetEnabled(set);
}

// Turning it off only detaches this controller from the input receiver; the thinking goes on.
void AiController::SetLocalAiActivation(bool set) {
  InputReceiver::instance()->activatedAiController = set ? this : nullptr;
  if (set) StartThinking();
}

void AiController::OnStart() {
  if (activatedAsBotAi) StartThinking();
  if (activateLocalAiOnStart && HasInputAuthority()) SetLocalAiActivation(true);
  SetEnabled(isThinking);
}

void AiController::StartThinking() {
  SetEnabled(true);
  // A second start would subscribe twice and run the initial delay again.
  if (std::exchange(isThinking, true)) return;
  currentUpdateCountdown = Vector2Extension::RandomRange(updateTargetInterval);
  // The path led from where the hero died, not from where it comes back.
  owner->RespawnNetworkEvent.Subscribe(mover.Get(), &AiMover::ForgetTarget);
  mover->navMeshAgent->Prepare();

  // A player who can already act is in a running round, whose start event would not come again for
  // this listener.
  const PlayerController* player = owner->GetComponent<PlayerController>();
  if (player && player->CanControl()) return OnRoundStarted();
  GameCore::Current().roundStateEventsInvoker->RoundStartedEvent.Subscribe(this, &AiController::OnRoundStarted);
}

void AiController::OnRoundStarted() {
  StartTimer(this, Vector2Extension::RandomRange(initDelay), [this] { InitGameplayValues(); });
}

void AiController::InitGameplayValues() {
  const GameplayManager& match = *GameCore::Current().gameplayManager;
  enemyCharacters.clear();
  for (const PlayerController* player : match.GetAllPlayerData()) {
    if (player->teamId != owner->teamId) enemyCharacters.push_back(player->gameCharacter);
  }
  if (AiDataGridController* dataGrid = AiDataGridController::instance()) dataGrid->SetZonePoints(match.zones);
  mover->Activate();
}

void AiController::OnUpdate() {
  const float deltaTime = App().clock.deltaTime;
  if (currentExecuteAbilityCountdown > 0) currentExecuteAbilityCountdown -= deltaTime;
  // Zero means that thinking has not started. The interval must therefore stay above zero: a draw
  // of 0 would end the updates for good.
  if (currentUpdateCountdown <= 0) return;
  currentUpdateCountdown -= deltaTime;
  if (currentUpdateCountdown > 0) return;
  UpdateDataPointValues();
  currentUpdateCountdown = Vector2Extension::RandomRange(updateTargetInterval);
}

void AiController::UpdateDataPointValues() {
  AiDataGridController* dataGrid = AiDataGridController::instance();
  if (!dataGrid || !owner->IsAlive()) return;

  // The grid and InitGameplayValues share this list, and the grid dereferences each enemy
  // unchecked, so those that are gone must be dropped before it is asked.
  std::erase_if(enemyCharacters, [](const Ref<GameCharacter>& enemy) {
    const bool isGone = !enemy || !enemy->IsSpawned();
    if (isGone) LogInfo("Removed an invalid character");
    return isGone;
  });
  if (const std::optional<Vec3> target = dataGrid->ChoosePoint(*this, *owner, enemyCharacters)) {
    mover->SetTargetPoint(*target);
  }
}

void AiController::OnTick() {
  if (activatedAsBotAi) aiInput = GetAiInput();
}

// Has side effects, so it should run once a tick: a press restarts the ability countdown, and a
// move may use up a corner. A press takes the whole input, with no movement set beside it.
NetworkInputData AiController::GetAiInput() {
  if (currentExecuteAbilityCountdown <= 0) {
    if (const std::optional<NetworkInputData> press = ChooseAbility()) {
      currentExecuteAbilityCountdown = Vector2Extension::RandomRange(abilityExecutionMinInterval);
      return *press;
    }
  }
  return {.movement = mover->GetMoveValue()};
}

std::optional<NetworkInputData> AiController::ChooseAbility() {
  // Where the enemies that can be aimed at are, found once for all abilities, and only when one is ready.
  bool isAimingKnown = false;
  for (const AiAbilityInfo& info : abilityInfos) {
    if (enemyCharacters.empty() || !info.ability->CanExecute()) continue;
    if (!std::exchange(isAimingKnown, true)) {
      aims.clear();
      for (const GameCharacter* enemy : enemyCharacters) {
        if (!enemy || !enemy->CanTargeted()) continue;
        const Vec3 offset = enemy->GetTransform().Position() - owner->GetTransform().Position();
        aims.push_back({offset, Length(offset)});
      }
    }
    // The first enemy in range is taken, not the nearest. With a range of 2 to 6 and enemies at 1,
    // 5 and 3, the one at 5 is aimed at. If nobody fits, the next ability is tried.
    for (const Aim& aim : aims) {
      if (aim.distance < info.minRange || aim.distance > info.maxRange) continue;
      return NetworkInputData{.buttons = ButtonBit(info.inputButtonType),
                              .isAutoAim = true,
                              .aimDirection = Vector3Helper::GetScreenDirectionFromWorldDirectionUpwardAngle(
                                  aim.offset, owner->CamAngle())};
    }
  }
  return std::nullopt;
}

}  // namespace tovake::Entity::Ai
