#pragma once

#include <string_view>

#include "platform/data/named_enum.h"
#include "platform/math/math.h"
#include "platform/scene/routine.h"

namespace tovake {

class Camera;

namespace CameraHelper {

// The first enabled camera with the tag, or else the main one, or the given default.
Camera* FindCameraByTag(std::string_view tag);
Camera* FindCameraByTag(std::string_view tag, Camera* defaultCamera);

}  // namespace CameraHelper

// Routines, not yet started, that blend a camera's projection. The camera keeps the final matrix as a custom one.
// `firstHalfAdjust` / 2 of the change falls into the first half of the time.
namespace CameraProjectionSwitcher {

Routine SwitchOrthographic(Camera& camera, int orthographicSize, float duration, float firstHalfAdjust = 1.9f);
Routine SwitchPerspective(Camera& camera, float duration, float firstHalfAdjust = 0.5f);
Routine LerpProjection(Ref<Camera> camera, Mat4 dest, float duration, float firstHalfAdjust = 1);
Mat4 MatrixLerp(const Mat4& from, const Mat4& to, float time, float firstHalfAdjust = 1);

}  // namespace CameraProjectionSwitcher

NAMED_ENUM(Anchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter,
           LowerRight);

// Places on the screen as points in the world, for a camera that looks along z.
namespace PositionHelper {

inline constexpr float DefaultCameraDistance = 10;

Vec3 GetScreenBottomLeftWorldPoint(const Camera& renderCamera, float distanceToRenderCamera = DefaultCameraDistance);
Vec3 GetScreenTopRightWorldPoint(const Camera& renderCamera, float distanceToRenderCamera = DefaultCameraDistance);
Vec3 GetAnchorWorldPosition(const Camera& renderCamera, Anchor anchor, float marginX, float marginY,
                            float distanceToRenderCamera = DefaultCameraDistance);
float GetWorldUnitPerPixel(const Camera& renderCamera, float distanceToRenderCamera = DefaultCameraDistance);

}  // namespace PositionHelper
}  // namespace tovake
