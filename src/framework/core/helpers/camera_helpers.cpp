/*
 * Finds cameras by tag, blends a camera's projection over time and turns screen places into world
 * points. Both switching routines build their target matrix from the screen and camera as they are
 * at the call, then hand it to one shared blend that runs once per frame. The anchor function
 * builds on the two viewport corner functions.
 */
#include "framework/core/helpers/camera_helpers.h"

#include "framework/core/helpers/math_helpers.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/screen.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"

namespace tovake {

Camera* CameraHelper::FindCameraByTag(std::string_view tag) { return FindCameraByTag(tag, Camera::Main()); }

// A null default lets the caller tell that no camera has the tag.
Camera* CameraHelper::FindCameraByTag(std::string_view tag, Camera* defaultCamera) {
  for (Camera* camera : Camera::All()) {
    if (camera->GetGameObject().tag == tag) return camera;
  }
  return defaultCamera;
}

Routine CameraProjectionSwitcher::SwitchOrthographic(Camera& camera, int orthographicSize, float duration,
                                                     float firstHalfAdjust) {
  const Mat4 dest = Camera::Orthographic(static_cast<float>(orthographicSize), App().Get<Screen>().Aspect(),
                                         camera.nearClipPlane, camera.farClipPlane);
  return LerpProjection(camera, dest, duration, firstHalfAdjust);
}

Routine CameraProjectionSwitcher::SwitchPerspective(Camera& camera, float duration, float firstHalfAdjust) {
  const Mat4 dest =
      Camera::Perspective(camera.fieldOfView, App().Get<Screen>().Aspect(), camera.nearClipPlane, camera.farClipPlane);
  return LerpProjection(camera, dest, duration, firstHalfAdjust);
}

// The reference is tested again after each frame because the camera can go away while the routine
// is suspended. With a duration of 0 or less the loop is skipped, so nothing is divided by 0 and
// the target is set at once.
Routine CameraProjectionSwitcher::LerpProjection(Ref<Camera> camera, Mat4 dest, float duration, float firstHalfAdjust) {
  const Mat4 start = camera->ProjectionMatrix();
  const float startTime = App().clock.time;
  for (float elapsed = 0; camera && elapsed < duration; elapsed = App().clock.time - startTime) {
    camera->SetProjectionMatrix(MatrixLerp(start, dest, elapsed / duration, firstHalfAdjust));
    co_await NextFrame();
  }
  // The last step of the loop stops short of the full duration, so the exact target is set here.
  if (camera) camera->SetProjectionMatrix(dest);
}

Mat4 CameraProjectionSwitcher::MatrixLerp(const Mat4& from, const Mat4& to, float time, float firstHalfAdjust) {
  // Two straight pieces meet at half time, and the second has the slope that brings it to 1 at the
  // end. With 1.9, time 0.5 gives 0.95; with 0.5, time 0.5 gives 0.25 and time 0.75 gives 0.25 +
  // 0.25 * 1.5 = 0.625.
  const float bent =
      time <= 0.5f ? time * firstHalfAdjust : firstHalfAdjust * 0.5f + (time - 0.5f) * (2 - firstHalfAdjust);
  return Lerp(from, to, bent);
}

Vec3 PositionHelper::GetScreenBottomLeftWorldPoint(const Camera& renderCamera, float distanceToRenderCamera) {
  return renderCamera.ViewportToWorldPoint({0, 0, distanceToRenderCamera});
}

Vec3 PositionHelper::GetScreenTopRightWorldPoint(const Camera& renderCamera, float distanceToRenderCamera) {
  return renderCamera.ViewportToWorldPoint({1, 1, distanceToRenderCamera});
}

Vec3 PositionHelper::GetAnchorWorldPosition(const Camera& renderCamera, Anchor anchor, float marginX, float marginY,
                                            float distanceToRenderCamera) {
  const float z = renderCamera.GetTransform().Position().z + distanceToRenderCamera;
  // A value outside the enum would index past the arrays below.
  if (anchor < Anchor::UpperLeft || anchor > Anchor::LowerRight) return {0, 0, z};
  const Vec3 low = GetScreenBottomLeftWorldPoint(renderCamera, distanceToRenderCamera);
  const Vec3 high = GetScreenTopRightWorldPoint(renderCamera, distanceToRenderCamera);
  const float columns[] = {low.x + marginX, (low.x + high.x) / 2, high.x - marginX};
  const float rows[] = {high.y - marginY, (low.y + high.y) / 2, low.y + marginY};
  // The enum runs row by row from the top left, three to a row. MiddleRight is 5, so 5 % 3 = 2
  // picks the right column and 5 / 3 = 1 the middle row. Margins push inwards from the edges and
  // leave the centres alone.
  return {columns[static_cast<int>(anchor) % 3], rows[static_cast<int>(anchor) / 3], z};
}

float PositionHelper::GetWorldUnitPerPixel(const Camera& renderCamera, float distanceToRenderCamera) {
  // In perspective the visible height grows with distance: a 90 degree field of view at distance
  // 10 has a half height of 10, so 1000 pixels cover 20 units, 0.02 each.
  const float halfHeight = renderCamera.orthographic
                               ? renderCamera.orthographicSize
                               : distanceToRenderCamera * std::tan(renderCamera.fieldOfView / 2 * kDegToRad);
  return 2 * halfHeight / static_cast<float>(App().Get<Screen>().size.y);
}

Vec3 Vector3Helper::GetPointerWorldPosition(const Camera& mainCam) {
  // The depth is the distance from the camera to z = 0: a camera at z = -10 needs a depth of 10.
  return mainCam.ScreenToWorldPoint({App().Get<Input>().mousePosition, -mainCam.GetTransform().Position().z});
}

}  // namespace tovake
