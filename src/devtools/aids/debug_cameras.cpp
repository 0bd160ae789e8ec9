/*
 * Moves two helper components with the frame. One turns and flies from mouse and keyboard input;
 * it turns first, so the flight step already goes along the new direction. The other keeps its
 * distance to a target in world axes and moves in the late update.
 */
#include "devtools/aids/debug_cameras.h"

#include "platform/data/describe.h"
#include "platform/input/input.h"

namespace tovake {

void ExtendedFlyCamera::Describe(Type<ExtendedFlyCamera>& type) {
  type.Extends<Component>().FIELD(cameraSensitivity).FIELD(climbSpeed).FIELD(normalMoveSpeed).FIELD(slowMoveFactor);
  type.FIELD(fastMoveFactor).FIELD(onlyMovingOnHoldingLeftClick).FIELD(onlyRotatingOnHoldingRightClick);
  type.FIELD(rotationX).FIELD(rotationY);
}
REGISTER_TYPE(ExtendedFlyCamera);

void ExtendedFlyCamera::OnUpdate() {
  Look(App().clock.deltaTime);
  if (!onlyMovingOnHoldingLeftClick || App().Get<Input>().GetKey(KeyCode::Mouse0)) Fly(App().clock.deltaTime);
}

void ExtendedFlyCamera::Look(float seconds) {
  constexpr float kTurnRate = 5;
  const Input& input = App().Get<Input>();
  if (!onlyRotatingOnHoldingRightClick || input.GetKey(KeyCode::Mouse1)) {
    rotationX += input.GetAxis("Mouse X") * cameraSensitivity * seconds;
    rotationY += input.GetAxis("Mouse Y") * cameraSensitivity * seconds;
  }
  rotationY = std::clamp(rotationY, -90.0f, 90.0f);
  // The turn about the up axis is applied outside the tilt, so the aim has no roll. The right axis
  // is negated so that a positive rotationY looks up.
  const Quat aim = AngleAxis(rotationX, kUp) * AngleAxis(rotationY, -kRight);
  // Covers a share of the remaining turn: a frame of 0.02 seconds covers 0.02 * 5 = 0.1 of it.
  GetTransform().SetLocalRotation(Slerp(GetTransform().LocalRotation(), aim, seconds * kTurnRate));
}

void ExtendedFlyCamera::Fly(float seconds) {
  using enum KeyCode;
  const Input& input = App().Get<Input>();
  float factor = 1;
  if (input.GetKey(LeftControl) || input.GetKey(RightControl)) factor = slowMoveFactor;
  // Tested after Control, so Shift wins when both are held.
  if (input.GetKey(LeftShift) || input.GetKey(RightShift)) factor = fastMoveFactor;

  Transform& transform = GetTransform();
  const Vec3 level = transform.Forward() * input.GetAxis("Vertical") + transform.Right() * input.GetAxis("Horizontal");
  const Vec3 climb = transform.Up() * static_cast<float>(input.GetKey(E) - input.GetKey(Q));
  transform.SetPosition(transform.Position() + (level * normalMoveSpeed + climb * climbSpeed) * (factor * seconds));
}

void CamFollowTest::Describe(Type<CamFollowTest>& type) { type.Extends<Component>().FIELD(target); }
REGISTER_TYPE(CamFollowTest);

void CamFollowTest::OnLateUpdate() {
  // The offset is target minus camera: 10 - 4 = 6 at creation puts the camera at 12 - 6 = 6 once
  // the target reaches 12.
  if (target) GetTransform().SetPosition(target->Position() - offset);
}

}  // namespace tovake
