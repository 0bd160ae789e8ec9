/*
 * Turns a stick value into one physics step per tick. The movement controller filters the input,
 * converts it to a world direction and hands it to the motor, which combines it with a running
 * dash, a fading push, braking and gravity before it moves the collider. Dashes are kept in the
 * input handler's replicated state, and the motor looks their settings up by id through the dash
 * controller. Knockback writes the motor's velocity directly, while a lunge is raised as an event.
 * Velocity carries over from tick to tick, so jumps and knockback show up in the next step.
 */
#include "combat/entities/heroes/movement.h"

#include "combat/entities/game_entity.h"
#include "combat/entities/heroes/player_input.h"
#include "framework/core/helpers/math_helpers.h"
#include "platform/net/describe_network.h"
#include "platform/physics/collider.h"
#include "platform/text/utf8.h"

namespace tovake {
namespace {

constexpr int kExternalForceTicks = 16;
// A stick pushed less than about 0.32 of its range counts as released, since 0.32 squared is
// roughly 0.1.
constexpr float kStickDeadZone = 0.1f;  // of the squared length
// Stands in for a target just under 10 units away.
constexpr float kSqrDistanceWithoutTarget = 99;
// Has to agree with the capacity of DashingState::dashId, which carries the id between peers.
constexpr size_t kLongestDashId = 16;

}  // namespace

void DashSetting::Describe(Type<DashSetting>& type) {
  type.FIELD(id).FIELD(initialSpeed).FIELD(accelaration).FIELD(maxSpeed).FIELD(hasDynamicDuration);
  type.FIELD(fixedDuration).FIELD(minDuration).FIELD(maxDuration).FIELD(isAimable);
}

void NetworkCharacterControllerPrototype::Describe(Type<NetworkCharacterControllerPrototype>& type) {
  type.Extends<NetworkTransform>().FIELD(dashController).FIELD(playerInputHandler).FIELD(gravity).FIELD(jumpImpulse);
  type.FIELD(acceleration).FIELD(braking).FIELD(maxSpeed).FIELD(rotationSpeed).FIELD(externalForceDecayCurve);
  type.NETWORKED_FOR_OWNER(IsGrounded).NETWORKED_FOR_OWNER(Velocity).NETWORKED_FOR_OWNER(rotationEnabled);
  type.NETWORKED_FOR_OWNER(movementEnabled).NETWORKED_FOR_OWNER(externalForce);
  type.NETWORKED_FOR_OWNER(externalForceStartTick);
  type.METHOD(SetExternalForce).METHOD(SetRotationToWorldAimingDirection).METHOD(SetRotationEnabled);
  // Jump is wrapped because a pointer to a method loses its default arguments, and wired callers
  // pass none.
  type.METHOD(SetMovementEnabled).Method("Jump", [](NetworkCharacterControllerPrototype& self) { self.Jump(); });
}
REGISTER_TYPE(NetworkCharacterControllerPrototype);

void NetworkCharacterControllerPrototype::OnCreate() { Controller = GetComponent<CharacterController>(); }

void NetworkCharacterControllerPrototype::Move(Vec3 direction) {
  constexpr float dt = NetworkRunner::DeltaTime();
  const int tick = Runner().Tick();
  Transform& transform = GetTransform();

  // Normalizing makes the length of the direction irrelevant, so a half-pushed stick accelerates
  // as hard as a full one.
  Vec3 heading = movementEnabled ? Normalized(direction) : Vec3();
  Vec3 velocity = Velocity;
  float gain = acceleration;
  float speedLimit = maxSpeed;
  const DashingState dash = playerInputHandler->CurrentDashingState;
  // A dash overrides the stick, and does so even while movement is disabled, because the heading
  // is replaced after that check.
  if (dash.IsDashing(tick)) {
    const DashSetting& setting = dashController->GetDashSetting(dash.dashId.View());
    gain = setting.accelaration;
    speedLimit = setting.maxSpeed;
    heading = dash.dashDirection;
    // StartDash stores the current tick and IsDashing leaves that tick out, so a dash started at
    // tick 100 gets its initial speed at 101 and only accelerates from then on. The assignment
    // also discards the vertical speed from before the dash.
    if (tick == dash.startTick + 1) velocity = heading * setting.initialSpeed;
  }
  // Keeps fall speed from building up on the ground. Upward speed is left alone, or a jump would
  // be lost here.
  if (IsGrounded && velocity.y < 0) velocity.y = 0;
  velocity += TakeExternalForce();

  // Braking and the speed limit work on the horizontal part alone, so they slow neither a jump nor
  // a fall.
  Vec3 level(velocity.x, 0, velocity.z);
  if (SqrLength(heading) < 1e-10f) {
    // With braking 10 and a dt of 0.02, 0.8 of the speed is left after a tick. The clamp stops a
    // large product from reversing the motion.
    level *= 1 - Clamp01(braking * dt);
  } else {
    // The limit covers the whole horizontal velocity, including what a push has just added;
    // without a heading only braking reduces it.
    level = ClampLength(level + heading * gain * dt, speedLimit);
    if (rotationEnabled) transform.SetRotation(Slerp(transform.Rotation(), LookRotation(heading), rotationSpeed * dt));
  }
  // A dash faces its direction at once, whatever rotationEnabled says, instead of turning
  // gradually.
  if (dash.IsDashing(tick)) transform.SetRotation(LookRotation(dash.dashDirection));

  const Vec3 before = transform.Position();
  Controller->Move(Vec3(level.x, velocity.y + gravity * dt, level.z) * dt);
  // Velocity is measured from the distance really covered, so a hero stopped by a wall does not
  // keep the speed it tried to reach. Gravity accumulates through this line too, since the step
  // above added it to the displacement.
  Velocity = (transform.Position() - before) * static_cast<float>(kTickRate);
  IsGrounded = Controller->isGrounded;
}

// Gives the push for this tick, scaled by its age. A push set at tick 100 follows the curve up to
// age 15 and is cleared at tick 116.
Vec3 NetworkCharacterControllerPrototype::TakeExternalForce() {
  const int age = Runner().Tick() - externalForceStartTick;
  Vec3 force = externalForce;
  if (age >= kExternalForceTicks && force != Vec3()) {  // most ticks it is long spent, and left as it is
    externalForce = Vec3();
    force = externalForce;
  }
  return force * externalForceDecayCurve.Evaluate(static_cast<float>(age));
}

// Adds to the current velocity instead of replacing it: with ignoreGrounded, a hero falling at 3
// with an impulse of 8 rises at 5. Off the ground and without that flag, nothing happens.
void NetworkCharacterControllerPrototype::Jump(bool ignoreGrounded, std::optional<float> overrideImpulse) {
  if (IsGrounded || ignoreGrounded) Velocity += kUp * overrideImpulse.value_or(jumpImpulse);
}

// A new push replaces what is left of the previous one and restarts the curve; pushes do not add
// up.
void NetworkCharacterControllerPrototype::SetExternalForce(Vec3 force) {
  externalForce = force;
  externalForceStartTick = Runner().Tick();
}

void NetworkCharacterControllerPrototype::SetRotationToWorldAimingDirection() {
  const Vec3 aim = playerInputHandler->GetWorldAimingDirection();
  // Without a usable aim the hero keeps its facing, as a zero vector has no direction to look in.
  if (aim != Vec3()) GetTransform().SetRotation(LookRotation(aim));
}

void EntityMovementController::Describe(Type<EntityMovementController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(owner).FIELD(enableMovement).FIELD(defaultMoveSpeed).FIELD(moveableConditions);
  type.NETWORKED_FOR_OWNER(CurrentMovement).NETWORKED_FOR_OWNER(moveSpeedMultiplier);
  type.METHOD(OnMoveSpeedMultiplierUpdated).METHOD(OnDeath).METHOD(SetRotationEnable).METHOD(SetMovementEnable);
}
REGISTER_TYPE(EntityMovementController);

// Move runs for a zero direction as well, because braking, gravity, dashes and pushes are applied
// in that step.
void EntityMovementController::ProcessMovement(Vec2 movement) {
  CurrentMovement = movement;
  currentMoveDirection = SqrLength(movement) > kStickDeadZone
                             ? Vector3Helper::GetWorldDirectionFromScreenDirection(CurrentMovement, owner->CamAngle())
                             : Vec3();
  Move();
}

void CharacterMovementController::Describe(Type<CharacterMovementController>& type) {
  type.Extends<EntityMovementController>().FIELD(networkCharacterController).FIELD(characterController);
  type.FIELD(movementInputValueNetworkEvent).METHOD(OnMovementInput);
}
REGISTER_TYPE(CharacterMovementController);

void CharacterMovementController::OnMovementInput(Vec2 value) {
  // Refused input becomes zero instead of ending the call, so the hero still brakes and falls.
  if (SqrLength(value) <= kStickDeadZone || !CanMove()) value = {};
  ProcessMovement(value);
  // Listeners are told of no movement while the motor ignores the stick.
  movementInputValueNetworkEvent.Raise(networkCharacterController->movementEnabled ? value : Vec2());
}

void CharacterMovementController::Move() {
  if (!characterController->IsEnabled() || !owner->IsAlive()) return;
  // Overwrites the motor's own limit before each step, so changes in speed belong in the
  // multiplier: a base of 15 at 0.8 gives 12.
  networkCharacterController->maxSpeed = MoveSpeed();
  networkCharacterController->Move(currentMoveDirection);
}

// Needed on death because Move skips a dead hero: nothing would brake the old velocity, and the
// next step after a revival would start with it.
void CharacterMovementController::Stop() { networkCharacterController->Velocity = Vec3(); }

void EntityDashController::Describe(Type<EntityDashController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(playerInputHandler).FIELD(dashSettingLookup).METHOD(StartDash).METHOD(EndDash);
}
REGISTER_TYPE(EntityDashController);

// The motor finds a running dash's setting by the replicated id, so that has to be the key, and has to fit.
void EntityDashController::OnLoaded() {
  for (auto& [key, setting] : dashSettingLookup) {
    // Filled in before the check, so the data may leave the id out.
    if (setting.id.empty()) setting.id = key;
    // Length is counted in characters, not bytes: a key of 16 passes and one of 17 throws.
    if (setting.id != key || CountCodePoints(key) > kLongestDashId) {
      throw DataError(fmt::format("dash '{}' must have its key, of at most {} characters, as id", key, kLongestDashId));
    }
  }
}

void EntityDashController::StartDash(const std::string& dashId) {
  if (const DashSetting* setting = dashSettingLookup.Find(dashId)) playerInputHandler->StartDash(*setting);
}

void EntityDashController::EndDash() { playerInputHandler->EndDash(); }

// An unknown id yields zero acceleration and a zero speed limit, which holds the hero in place
// horizontally. The static keeps the returned reference valid after the call.
const DashSetting& EntityDashController::GetDashSetting(std::string_view id) const {
  static const DashSetting kStandstill;
  const DashSetting* setting = dashSettingLookup.Find(id);
  return setting ? *setting : kStandstill;
}

void CharacterForceController::Describe(Type<CharacterForceController>& type) {
  type.Extends<EntityForceController>().FIELD(networkCharacterController).FIELD(damageForceToleranceLevelProvider);
  type.FIELD(damageDistanceToForceMultiplierMapper).FIELD(forwardForceMapper).FIELD(currentTargetSqrDistanceProvider);
  type.FIELD(externalForceApplicationHandler).FIELD(knockbackStartedHandler);
  type.METHOD(SetForce).METHOD(ApplyDamageForce).METHOD(SetForwardForce);
}
REGISTER_TYPE(CharacterForceController);

void CharacterForceController::ApplyDamageForce(const DamageProfileInfo& damageProfile) {
  const DamageStats& stats = damageProfile.damageStats;
  // The hit must exceed the tolerance: at tolerance 2, level 2 is shrugged off and level 3 knocks
  // back.
  if (damageForceToleranceLevelProvider.Value() >= static_cast<float>(stats.forceLevel)) return;

  const Vec3 direction = damageProfile.damageForceDirection;
  // The length of the unnormalized direction serves as the distance, so callers must not normalize
  // it beforehand.
  const float multiplier = damageDistanceToForceMultiplierMapper.GetMappedValue(Length(direction));
  // Replaces the velocity outright, so earlier motion does not weaken the knockback.
  SetForce(Normalized(direction) * stats.damageForce * multiplier);
  knockbackStartedHandler.Raise();
  LogInfo("ApplyDamageForce ({:.2f}, {:.2f}, {:.2f})", direction.x, direction.y, direction.z);
}

void CharacterForceController::SetForwardForce(float forceMultiplier) {
  const float sqrDistance = currentTargetSqrDistanceProvider.Value();
  // A negative squared distance means that there is no target.
  const float strength = forwardForceMapper.GetMappedValue(sqrDistance < 0 ? kSqrDistanceWithoutTarget : sqrDistance);
  externalForceApplicationHandler.Raise(GetTransform().Forward() * strength * forceMultiplier);
}

}  // namespace tovake
