/*
 * Steers an animator through one integer parameter for each of two layers. The controller writes
 * the wanted state id, and the state behaviours compare it with their own on each update: while
 * the two agree they may write the next id, and once they differ they know that they are being
 * left. Ability states also raise their clip's events through the controller. Apart from this, a
 * locomotion component turns an object's movement into two velocity parameters.
 */
#include "combat/entities/heroes/entity_animation.h"

#include "combat/entities/game_entity.h"
#include "platform/net/describe_network.h"

namespace tovake {
namespace {

// Indexed by layer number, so the order matters, and a further layer would also need the range
// tests and currentStateIds to grow.
constexpr std::array kLayerParameters{EntityAnimationHashes::StateId_Layer0, EntityAnimationHashes::StateId_Layer1};

}  // namespace

void EntityAnimationController::Describe(Type<EntityAnimationController>& type) {
  type.Extends<NetworkBehaviour>()
      .FIELD(owner)
      .OPTIONAL(anim)
      .FIELD(AbilityAnimationInvokedEvent)
      .NETWORKED(HasMovement);
  type.METHOD(ChangeStateFromAbility).METHOD(OnStunStarted).METHOD(OnKnockbackStarted);
  type.METHOD(OnMoveSpeedMultiplierUpdated).METHOD(OnMovementValueUpdated);
  type.Method("ChangeState", [](EntityAnimationController& self, int stateId) { self.ChangeState(0, stateId); });
}
REGISTER_TYPE(EntityAnimationController);
REGISTER_TYPE(CharacterAnimationController);

void EntityAnimationController::Initialize() {
  // An animator that was set beforehand is kept. The search may find none, which is why the
  // controller's other methods test anim before using it.
  if (!anim) anim = owner->GetComponentInChildren<Animator>(true);
}

void EntityAnimationController::ChangeState(int layer, int stateId, bool) {
  // Tested before the cast, which would turn a negative layer into a huge index.
  if (layer != 0 && layer != 1) return;
  // Remembered even without an animator, so that GetCurrentState can still answer.
  currentStateIds[static_cast<size_t>(layer)] = stateId;
  if (anim) anim->SetInteger(kLayerParameters[static_cast<size_t>(layer)], stateId);
}

void EntityAnimationController::ChangeStateFromAbility(int layer, int state, bool canSelfTransition) {
  // On a slow connection the tick is run again after its clip is over, and must not play it twice.
  if (Runner().IsForward()) ChangeState(layer, state, canSelfTransition);
}

// The animator has the last word, because on a proxy it is given the host's ids directly.
int EntityAnimationController::GetCurrentState(int layer) const {
  // Default and Idle are both 0, so a caller cannot tell a refused layer from an idle one.
  if (layer != 0 && layer != 1) return EntityAnimationStateId::Default;
  return anim ? anim->GetInteger(kLayerParameters[static_cast<size_t>(layer)])
              : currentStateIds[static_cast<size_t>(layer)];
}

void EntityAnimationController::InvokeAbilityAnimationEvent(const std::string& abilityId, int index) {
  AbilityAnimationInvokedEvent.Raise(abilityId, index);
}

void EntityAnimationController::OnMoveSpeedMultiplierUpdated(float value) {
  if (anim) anim->SetFloat(EntityAnimationHashes::MovementSpeed, value);
}

void AnimationControllerLinker::Describe(Type<AnimationControllerLinker>& type) {
  type.Extends<Component>().FIELD(animController);
}
REGISTER_TYPE(AnimationControllerLinker);

void EntityAnimationState::Describe(Type<EntityAnimationState>& type) {
  type.Extends<StateBehaviour>().FIELD(layer).FIELD(stateId).FIELD(finishTime).FIELD(exitOnFinished);
  type.FIELD(exitStateId_Idle).FIELD(exitStateId_Movement).FIELD(switchToMovementStateIfAble);
}
REGISTER_TYPE(EntityAnimationState);
REGISTER_TYPE(EntityAnimationState_Idle);
REGISTER_TYPE(EntityAnimationState_Movement);

// A controller on the animator's own object wins over a linked one. With neither the result is
// null; the state then does nothing, and looks again the next time it is entered.
EntityAnimationController* EntityAnimationState::FindEntityAnimationController(const Animator& animator) {
  if (auto* controller = animator.GetComponent<EntityAnimationController>()) return controller;
  const auto* linker = animator.GetComponent<AnimationControllerLinker>();
  return linker ? linker->animController.Get() : nullptr;
}

void EntityAnimationState::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  if (!animController) animController = FindEntityAnimationController(animator);
  ResetOnEnterState();
}

void EntityAnimationState::OnStateUpdate(Animator&, const AnimatorStateInfo& info) {
  if (!animController || !animController->IsSpawned()) return;
  if (animController->GetCurrentState(layer) == stateId) {
    // With a finishTime of 0.8, a clip of 2 seconds is finished after 1.6. OnUpdate still runs in
    // that same frame, so an ability event placed right at the finish is not lost.
    if (info.normalizedTime >= finishTime) OnFinished();
    OnUpdate(info);
  } else if (!isStateTransitionStarted) {
    OnStateTransitionStarted();
    // Makes the notice go out once for each entry. The flag stays set until the state is entered
    // again, and meanwhile keeps OnUpdate from changing the controller's state.
    isStateTransitionStarted = true;
  }
}

void EntityAnimationState::OnUpdate(const AnimatorStateInfo&) {
  if (!isStateTransitionStarted && switchToMovementStateIfAble && animController->HasMovement) {
    // Goes to layer 0 whichever layer this state is on, so a state on layer 1 can set the movement
    // going and keep its own id.
    animController->ChangeState(0, EntityAnimationStateId::Movement);
  }
}

void EntityAnimationState::OnFinished() {
  if (exitOnFinished)
    animController->ChangeState(layer, animController->HasMovement ? exitStateId_Movement : exitStateId_Idle);
}

void EntityAnimationState_Movement::OnUpdate(const AnimatorStateInfo& info) {
  // The base acts only with movement and the test below only without it, so the two never write
  // different ids in one frame.
  EntityAnimationState::OnUpdate(info);
  if (!isStateTransitionStarted && !animController->HasMovement)
    animController->ChangeState(layer, EntityAnimationStateId::Idle);
}

void EntityAnimationState_Ability::AbilityAnimationEventInfo::Describe(Type<AbilityAnimationEventInfo>& type) {
  type.FIELD(enabled).FIELD(eventIndex).FIELD(invokeTime);
  type.FIELD(forceInvokeOnStateTransitionStarted).FIELD(forceInvokeOnStateExit);
}

void EntityAnimationState_Ability::Describe(Type<EntityAnimationState_Ability>& type) {
  type.Extends<EntityAnimationState>().FIELD(abilityId).FIELD(abilityEventInfos);
}
REGISTER_TYPE(EntityAnimationState_Ability);

void EntityAnimationState_Ability::OnUpdate(const AnimatorStateInfo& info) {
  EntityAnimationState::OnUpdate(info);
  // Compared with <= because frames rarely land on the exact time: an event at 0.5 with frames at
  // 0.48 and 0.53 is raised at 0.53.
  for (auto& event : abilityEventInfos) Invoke(event, event.invokeTime <= info.normalizedTime);
}

// For a clip cut short. If an event at 0.5 is still waiting when the controller moves on at 0.3,
// it is raised now with this flag, on leaving the state with the exit flag, and not at all with
// neither.
void EntityAnimationState_Ability::OnStateTransitionStarted() {
  for (auto& event : abilityEventInfos) Invoke(event, event.forceInvokeOnStateTransitionStarted);
}

void EntityAnimationState_Ability::OnStateExit(Animator&, const AnimatorStateInfo&) {
  for (auto& event : abilityEventInfos) Invoke(event, event.forceInvokeOnStateExit);
}

void EntityAnimationState_Ability::ResetOnEnterState() {
  EntityAnimationState::ResetOnEnterState();
  for (auto& event : abilityEventInfos) event.isInvoked = false;
}

void EntityAnimationState_Ability::Invoke(AbilityAnimationEventInfo& event, bool isDue) {
  // The exchange has to come last: it marks the event as raised, and an event that is not due, not
  // enabled or without a controller must stay unmarked.
  if (!isDue || !event.enabled || !animController || std::exchange(event.isInvoked, true)) return;
  animController->InvokeAbilityAnimationEvent(abilityId, event.eventIndex);
}

void AnimatorLocomotionController::Describe(Type<AnimatorLocomotionController>& type) {
  type.Extends<Component>().OPTIONAL(target).OPTIONAL(animator).FIELD(velocitySmoothingMultiplier);
  type.FIELD(velocityMultiplierX).FIELD(velocityMultiplierY).FIELD(param_VelocityX).FIELD(param_VelocityY);
}
REGISTER_TYPE(AnimatorLocomotionController);

void AnimatorLocomotionController::OnStart() {
  if (!target) target = GetTransform();
  if (!animator) animator = GetComponent<Animator>();
  // Without this the first frame would measure its movement from the origin.
  previousPosition = target->Position();
}

void AnimatorLocomotionController::OnLateUpdate() {
  const float seconds = App().clock.deltaTime;
  const Vec3 moved = target->Position() - std::exchange(previousPosition, target->Position());
  // x is the movement to the side and y the movement forwards, as seen by the target.
  const Vec2 local(Dot(moved, target->Right()), Dot(moved, target->Forward()));
  // Smooths the distance moved per frame, not the speed. At 0.02 seconds a frame and a multiplier
  // of 6.5, each frame closes 0.13 of the gap to the latest movement.
  smoothDeltaPosition = Lerp(smoothDeltaPosition, local, seconds * velocitySmoothingMultiplier);
  // In a frame of almost no length the division would blow up, so the last velocity is kept and
  // written again.
  if (seconds > 1e-5f) velocity = smoothDeltaPosition / seconds;
  animator->SetFloat(param_VelocityX, velocityMultiplierX * velocity.x);
  animator->SetFloat(param_VelocityY, velocityMultiplierY * velocity.y);
}

}  // namespace tovake
