/*
 * Moves an object to the mouse position on every update, in world, overlay or canvas coordinates.
 * FollowPointerMovement does so while isFollowing is set, and MouseFollower does so all the time.
 */
#include "framework/core/input/pointer_followers.h"

#include "framework/core/helpers/math_helpers.h"
#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace tovake {

void FollowPointerMovement::Describe(Type<FollowPointerMovement>& type) {
  type.Extends<Component>().FIELD(followOnAwake).FIELD(unfollowOnMouseRelease).OPTIONAL(mainCamera).FIELD(offset);
  type.OPTIONAL(canvas).FIELD(followType);
}
REGISTER_TYPE(FollowPointerMovement);

void FollowPointerMovement::OnCreate() {
  // Only ever switches following on, so a value set earlier survives when followOnAwake is false.
  if (followOnAwake) isFollowing = true;
}

void FollowPointerMovement::OnUpdate() {
  if (!mainCamera) mainCamera = Camera::Main();
  // The release is handled before the move, so the object stays where it was in that frame.
  // Following resumes only when other code sets isFollowing again.
  if (unfollowOnMouseRelease && App().Get<Input>().GetKeyUp(KeyCode::Mouse0)) isFollowing = false;
  // A camera is required in all three modes, even where the position does not use it.
  if (!isFollowing || !mainCamera) return;
  switch (followType) {
    case FollowType::World: return GetTransform().SetPosition(GetWorldPosition());
    case FollowType::Overlay: return GetTransform().SetPosition(GetOverlayPosition());
    case FollowType::CanvasSpace: return GetTransform().SetPosition(GetRectPosition());
  }
}

Vec3 FollowPointerMovement::GetWorldPosition() const {
  return Vector3Helper::GetPointerWorldPosition(*mainCamera) + offset;
}

Vec3 FollowPointerMovement::GetOverlayPosition() const { return Vec3(App().Get<Input>().mousePosition, 0) + offset; }

Vec3 FollowPointerMovement::GetRectPosition() const {
  // CanvasSpace needs canvas to be set. The camera is passed only for a World canvas; other modes
  // pass null.
  const Camera* camera = canvas->mode == Canvas::Mode::World ? mainCamera.Get() : nullptr;
  return ScreenToWorld(canvas->GetTransform(), App().Get<Input>().mousePosition, camera);
}

void MouseFollower::Describe(Type<MouseFollower>& type) {
  type.Extends<Component>().OPTIONAL(mainCam).FIELD(camDistance).FIELD(positionMode);
}
REGISTER_TYPE(MouseFollower);

void MouseFollower::OnUpdate() {
  const Vec3 point{App().Get<Input>().mousePosition, camDistance};
  // In World mode camDistance is the depth given to the camera, and mainCam must be set. In Screen
  // mode it simply becomes the object's z.
  GetTransform().SetPosition(positionMode == PositionMode::World ? mainCam->ScreenToWorldPoint(point) : point);
}

}  // namespace tovake
