/*
 * Turns a stick direction into a direction on the ground and places the aiming marks in the world.
 * Stick input only stores a direction and may show the indicator; the late update then places it
 * at the followed target and turns it. The crosshair likewise moves to its target in the late
 * update.
 */
#include "combat/abilities/hud/aiming.h"

#include "combat/entities/game_core.h"
#include "framework/core/helpers/transform_helpers.h"
#include "platform/data/describe.h"
#include "platform/graphics/camera.h"

namespace tovake {

Vec3 ScreenDirectionToWold::GetWorldDirection(Vec2 screenDirection, const Camera* cam) {
  if (!cam) cam = Camera::Main();
  if (!cam) return {};
  // Stick up becomes the camera's forward, flattened. For a camera tilted 60 degrees down, (0, 1)
  // turns into (0, -0.87, 0.5), then (0, 0, 0.5), then (0, 0, 1), so how far the stick is pushed
  // is lost.
  return Normalized(
      ProjectOnPlane(cam->GetTransform().Rotation() * Vec3(screenDirection.x, 0, screenDirection.y), kUp));
}

void AimableAbility::Describe(Type<AimableAbility>& type) {
  type.Extends<Component>().OPTIONAL(followTarget).FIELD(aimingIndicator).OPTIONAL(cam);
  type.With(OnlyShows{FrameHook::LateUpdate});
}
REGISTER_TYPE(AimableAbility);

void AimableAbility::SetIndicatorDisplay(bool set) {
  isShowing = set;
  aimingIndicator->SetActive(set);
}

void AimableAbility::UpdateIndicatorRotation(Vec2 screenDirection) {
  lastScreenDirection = screenDirection;
  // The indicator appears at an axis length of about 0.32, but once shown it follows smaller
  // pushes too.
  if (!isShowing && SqrLength(screenDirection) > 0.1f) SetIndicatorDisplay(true);
}

// The indicator leaves the hero, so that it does not turn with it.
void AimableAbility::OnStart() {
  if (const GameCore* core = GameCore::instance())
    aimingIndicator->GetTransform().SetParent(&core->gameplayManager->GetTransform());
}

void AimableAbility::OnDestroy() {
  // Moved out from under the hero, the indicator would otherwise outlive this component.
  if (aimingIndicator) Destroy(*aimingIndicator);
}

void AimableAbility::OnLateUpdate() {
  if (!isShowing || !followTarget) return;
  const Camera* camera = cam ? cam.Get() : Camera::Main();
  if (!camera) return;
  // A camera that looks down shortens the upward part of a direction. The shot is not bent by that, so neither is this.
  const float steepness = std::max(Length(ProjectOnPlane(camera->GetTransform().Forward(), kUp)), 0.01f);
  // At 60 degrees down the steepness is 0.5, so (1, 1) becomes (1, 2) and lands at 45 degrees on
  // the ground rather than about 27. The floor of 0.01 keeps a camera looking straight down from
  // dividing by zero.
  const Vec3 direction = ScreenDirectionToWold::GetWorldDirection(lastScreenDirection / Vec2(1, steepness), camera);
  Transform& indicator = aimingIndicator->GetTransform();
  indicator.SetPosition(followTarget->Position());
  TransformExtensions::LookAtPlanar(indicator, indicator.Position() + direction * 2.0f);
}

void CrosshairController::Describe(Type<CrosshairController>& type) {
  type.Extends<Component>().FIELD(crosshairTransform).With(OnlyShows{FrameHook::LateUpdate});
}
REGISTER_TYPE(CrosshairController);

void CrosshairController::SetTarget(Transform* target) {
  currentTarget = target;
  if (!crosshairTransform) return;
  if (target) crosshairTransform->SetPosition(target->Position());
  crosshairTransform->GetGameObject().SetActive(target != nullptr);
}

// Setting the same target again makes the mark follow it as it moves.
void CrosshairController::OnLateUpdate() { SetTarget(currentTarget); }

}  // namespace tovake
