// The code side of an entity's animator: which state each layer is in, and the behaviours that move it on.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class GameEntity;

namespace EntityAnimationStateId {

inline constexpr int Default = 0;
inline constexpr int Idle = 0;
inline constexpr int Movement = 1;
inline constexpr int Hurt = 2;
inline constexpr int Death = 4;
inline constexpr int Stun = 5;

}  // namespace EntityAnimationStateId

namespace EntityAnimationHashes {

inline constexpr AnimatorHash StateId_Layer0 = "stateId_Layer0";
inline constexpr AnimatorHash StateId_Layer1 = "stateId_Layer1";
inline constexpr AnimatorHash MovementSpeed = "movementSpeed";
inline constexpr AnimatorHash MovementX = "movementX";
inline constexpr AnimatorHash MovementZ = "movementZ";

}  // namespace EntityAnimationHashes

// Keeps the state ids of an entity's two animator layers, and writes them into the animator's parameters.
class EntityAnimationController : public NetworkBehaviour {
 public:
  static void Describe(Type<EntityAnimationController>& type);

  void Initialize();
  // Layers other than 0 and 1 are ignored, and read as 0.
  void ChangeState(int layer, int stateId, bool canSelfTransition = true);
  void ChangeStateFromAbility(int layer, int state, bool canSelfTransition);
  int GetCurrentState(int layer) const;
  void InvokeAbilityAnimationEvent(const std::string& abilityId, int index);

  void OnStunStarted() { ChangeState(0, EntityAnimationStateId::Stun); }
  void OnKnockbackStarted() { ChangeState(0, EntityAnimationStateId::Hurt); }
  void OnMoveSpeedMultiplierUpdated(float value);
  void OnMovementValueUpdated(Vec2 value) { HasMovement = std::abs(value.x) + std::abs(value.y) > 0.01f; }

  Ref<GameEntity> owner;
  Ref<Animator> anim;  // by default the first below the owner
  EventList<const std::string&, int> AbilityAnimationInvokedEvent;
  Networked<bool> HasMovement;

 private:
  std::array<int, 2> currentStateIds{};
};

class CharacterAnimationController : public EntityAnimationController {};

// Lets the states of an animator on a separate body find their controller.
class AnimationControllerLinker : public Component {
 public:
  static void Describe(Type<AnimationControllerLinker>& type);

  Ref<EntityAnimationController> animController;
};

// Stands for one state id, and leaves it when the entity starts to move or the clip is over.
class EntityAnimationState : public StateBehaviour {
 public:
  static void Describe(Type<EntityAnimationState>& type);

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info) override;

  int layer = 0;
  int stateId = 0;
  float finishTime = 1;  // normalised
  bool exitOnFinished = false;
  int exitStateId_Idle = EntityAnimationStateId::Idle;
  int exitStateId_Movement = EntityAnimationStateId::Movement;
  bool switchToMovementStateIfAble = true;

 protected:
  virtual void OnUpdate(const AnimatorStateInfo& info);
  virtual void ResetOnEnterState() { isStateTransitionStarted = false; }
  // The controller has moved on, and the animator is about to follow.
  virtual void OnStateTransitionStarted() {}

  Ref<EntityAnimationController> animController;
  bool isStateTransitionStarted = false;

 private:
  static EntityAnimationController* FindEntityAnimationController(const Animator& animator);
  void OnFinished();
};

class EntityAnimationState_Idle : public EntityAnimationState {};

class EntityAnimationState_Movement : public EntityAnimationState {
 private:
  void OnUpdate(const AnimatorStateInfo& info) override;
};

// Tells its ability when the clip reaches each of its events, at most once for each time that the state is entered.
class EntityAnimationState_Ability : public EntityAnimationState {
 public:
  struct AbilityAnimationEventInfo {
    static void Describe(Type<AbilityAnimationEventInfo>& type);

    bool enabled = true;
    int eventIndex = 0;
    float invokeTime = 0;  // normalised
    bool forceInvokeOnStateTransitionStarted = false;
    bool forceInvokeOnStateExit = false;
    bool isInvoked = false;
  };

  static void Describe(Type<EntityAnimationState_Ability>& type);

  void OnStateExit(Animator& animator, const AnimatorStateInfo& info) override;

  std::string abilityId;
  std::vector<AbilityAnimationEventInfo> abilityEventInfos;

 private:
  void OnUpdate(const AnimatorStateInfo& info) override;
  void ResetOnEnterState() override;
  void OnStateTransitionStarted() override;
  void Invoke(AbilityAnimationEventInfo& event, bool isDue);
};

// Feeds an object's smoothed velocity, along its own axes, into two parameters of an animator.
class AnimatorLocomotionController : public Component {
 public:
  static void Describe(Type<AnimatorLocomotionController>& type);

  Ref<Transform> target;   // by default its own
  Ref<Animator> animator;  // likewise
  float velocitySmoothingMultiplier = 6.5f;
  float velocityMultiplierX = 1;
  float velocityMultiplierY = 1;
  std::string param_VelocityX;
  std::string param_VelocityY;

 private:
  void OnStart() override;
  void OnLateUpdate() override;

  Vec3 previousPosition;
  Vec2 velocity;
  Vec2 smoothDeltaPosition;
};

}  // namespace tovake
