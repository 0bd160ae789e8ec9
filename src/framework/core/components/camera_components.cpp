/*
 * Fits a camera's viewport to a fixed shape once, on creation, and turns objects to a camera in
 * each late update, after the ordinary updates have moved things. An empty camera reference is
 * filled with the main camera and kept until that one is gone.
 */
#include "framework/core/components/camera_components.h"

#include "framework/core/helpers/transform_helpers.h"
#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics_device.h"
#include "platform/graphics/screen.h"

namespace tovake {

void CameraViewportRatioController::Describe(Type<CameraViewportRatioController>& type) {
  type.Extends<Component>().FIELD(aspectType).FIELD(aspectRatioWidth).FIELD(aspectRatioHeight);
}
REGISTER_TYPE(CameraViewportRatioController);

void CameraViewportRatioController::OnCreate() {
  const Vec2 screen(App().Get<Screen>().size);
  const Vec2 shape(aspectRatioWidth, aspectRatioHeight);
  // One side fills the screen and the other follows the shape. For 4:3 on 1920 by 1080, Height
  // gives 1440 by 1080, centred from x 240 to 1680. Width gives 1920 by 1440, which reaches past
  // the screen by 180 above and below.
  const Vec2 size = shape * (aspectType == AspectType::Width ? screen.x / shape.x : screen.y / shape.y);
  Ref(GetComponent<Camera>())->SetPixelRect({(screen - size) / 2.0f, (screen + size) / 2.0f});
}

void CameraFacingBillboard::Describe(Type<CameraFacingBillboard>& type) {
  type.Extends<Component>().OPTIONAL(targetCamera).FIELD(lookDirectionSign);
  type.FIELD(upwards).FIELD(followTargetCameraUpwards).With(OnlyShows{FrameHook::LateUpdate});
}
REGISTER_TYPE(CameraFacingBillboard);

void CameraFacingBillboard::OnLateUpdate() {
  if (!targetCamera) targetCamera = Camera::Main();
  if (!targetCamera) return LogInfo("targetCameraTransform is null");
  const Transform& view = targetCamera->GetTransform();
  const Vec3 lookUpwards = followTargetCameraUpwards ? view.Up() : upwards;
  // Uses the camera's direction and not its position, so all billboards with the same settings
  // stand parallel.
  GetTransform().SetRotation(LookRotation(-view.Forward() * lookDirectionSign, lookUpwards));
}

void FacingCamera::Describe(Type<FacingCamera>& type) {
  type.Extends<Component>().OPTIONAL(cam).FIELD(planarOnly).With(OnlyShows{FrameHook::LateUpdate});
}
REGISTER_TYPE(FacingCamera);

// Turns to the camera's position, so objects in different places get different rotations.
void FacingCamera::OnLateUpdate() {
  if (!cam) cam = Camera::Main();
  if (!cam) return;
  const Vec3 eye = cam->GetTransform().Position();
  planarOnly ? TransformExtensions::LookAtPlanar(GetTransform(), eye) : GetTransform().LookAt(eye);
}

}  // namespace tovake
