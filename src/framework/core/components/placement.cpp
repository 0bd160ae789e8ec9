/*
 * Places and scales objects after another transform, a camera's view or the screen's shape.
 * ObjectPlacementController finds the world rectangle that the camera sees at the object's depth,
 * then derives a position and a scale from it. The scale is worked out from the one stored at
 * creation, so placing again does not compound it. TransformScaleAspectRatioController multiplies
 * the current scale, and does so once.
 */
#include "framework/core/components/placement.h"

#include "framework/core/helpers/camera_helpers.h"
#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/screen.h"

namespace tovake {

void TransformSync::Describe(Type<TransformSync>& type) {
  type.Extends<Component>().OPTIONAL(target).FIELD(syncPosition).FIELD(syncRotation).FIELD(syncScaling);
}
REGISTER_TYPE(TransformSync);

void TransformSync::OnUpdate() {
  if (!target) return;
  if (syncPosition) GetTransform().SetPosition(target->Position());
  if (syncRotation) GetTransform().SetRotation(target->Rotation());
  // Position and rotation are copied in world space but scale in local space, so differently
  // scaled parents still give different sizes.
  if (syncScaling) GetTransform().SetLocalScale(target->LocalScale());
}

void ObjectPlacementController::Margin::Describe(Type<Margin>& type) {
  type.FIELD(left).FIELD(top).FIELD(right).FIELD(bottom);
}

void ObjectPlacementController::Describe(Type<ObjectPlacementController>& type) {
  type.Extends<Component>().OPTIONAL(renderCamera).FIELD(renderCameraTag);
  type.FIELD(horizontalAlignment).FIELD(verticalAlignment).FIELD(margin).FIELD(constrainProportions);
  type.FIELD(objectPlane).FIELD(scalePerMeter).FIELD(isRelative).FIELD(setPlacementInUpdate).METHOD(SetPlacement);
}
REGISTER_TYPE(ObjectPlacementController);

Vec3 ObjectPlacementController::GetScreenBottomLeftWorldPoint(float positionZ, const Camera& renderCamera) {
  // The helper takes a distance from the camera: a camera at z -10 and an object at z 0 give 10.
  return PositionHelper::GetScreenBottomLeftWorldPoint(renderCamera,
                                                       positionZ - renderCamera.GetTransform().Position().z);
}

Vec3 ObjectPlacementController::GetScreenTopRightWorldPoint(float positionZ, const Camera& renderCamera) {
  return PositionHelper::GetScreenTopRightWorldPoint(renderCamera,
                                                     positionZ - renderCamera.GetTransform().Position().z);
}

// A camera later in the scene is not enabled yet, which is why the first frame places the object again.
void ObjectPlacementController::OnCreate() {
  // Must be stored before the first SetPlacement, which overwrites the scale.
  originalHorizontalScale = GetTransform().LocalScale().x;
  originalVerticalScale = GetTransform().LocalScale()[VerticalAxis()];
  // The lookup guards the call, because SetPlacement needs a camera.
  if (renderCamera || CameraHelper::FindCameraByTag(renderCameraTag, nullptr)) SetPlacement();
}

void ObjectPlacementController::OnUpdate() {
  if (setPlacementInUpdate) SetPlacement();
}

void ObjectPlacementController::SetPlacement() {
  // The camera found is kept, so the tag is not searched again while the reference holds. From
  // OnStart on, a camera with the tag must exist if none is wired.
  if (!renderCamera) renderCamera = CameraHelper::FindCameraByTag(renderCameraTag, nullptr);
  Transform& transform = GetTransform();
  // The world depth picks the view rectangle, even when the local position is the one written.
  const float depth = transform.Position().z;
  const Rect view{Vec2(GetScreenBottomLeftWorldPoint(depth, *renderCamera)),
                  Vec2(GetScreenTopRightWorldPoint(depth, *renderCamera))};

  if (isRelative) {
    transform.SetLocalPosition(AlignedPosition(transform.LocalPosition(), view));
  } else {
    transform.SetPosition(AlignedPosition(transform.Position(), view));
  }

  const Vec2 stretched = StretchedScale(view);
  Vec3 scale = transform.LocalScale();
  scale.x = stretched.x;
  // The remaining axis, z for the XY plane and y for XZ, keeps its scale.
  scale[VerticalAxis()] = stretched.y;
  transform.SetLocalScale(scale);
}

// None leaves a coordinate as it is. For a view from -5 to 5 with margins of 1 on the left and 3
// on the right, Left gives -4, Right gives 2 and Stretch gives -1, the middle of what the margins
// leave.
Vec3 ObjectPlacementController::AlignedPosition(Vec3 position, const Rect& view) const {
  switch (horizontalAlignment) {
    case HorizontalAlignment::None: break;
    case HorizontalAlignment::Left: position.x = view.min.x + margin.left; break;
    case HorizontalAlignment::Center: position.x = view.Center().x; break;
    case HorizontalAlignment::Right: position.x = view.max.x - margin.right; break;
    case HorizontalAlignment::Stretch: position.x = view.Center().x + (margin.left - margin.right) / 2; break;
  }
  switch (verticalAlignment) {
    case VerticalAlignment::None: break;
    case VerticalAlignment::Top: position.y = view.max.y - margin.top; break;
    case VerticalAlignment::Bottom: position.y = view.min.y + margin.bottom; break;
    case VerticalAlignment::Center:
    // Top and bottom margins play no part when centred or stretched.
    case VerticalAlignment::Stretch: position.y = view.Center().y; break;
  }
  return position;
}

Vec2 ObjectPlacementController::StretchedScale(const Rect& view) const {
  const bool wide = horizontalAlignment == HorizontalAlignment::Stretch;
  const bool tall = verticalAlignment == VerticalAlignment::Stretch;
  const Vec2 original(originalHorizontalScale, originalVerticalScale);
  // A view 10 wide with side margins of 1 and 3 gives a scale of 6 at a scalePerMeter of 1, which
  // suits an object one unit wide at scale 1.
  const Vec2 scale(wide ? view.Size().x * scalePerMeter - margin.left - margin.right : original.x,
                   tall ? view.Size().y * scalePerMeter : original.y);
  // With both axes stretched, or neither, there is no single axis for the other to follow.
  if (!constrainProportions || wide == tall) return scale;
  // An original scale of (2, 1) stretched to 6 in width grows by 3 to (6, 3). The original scale
  // on the stretched axis must not be 0.
  return original * (wide ? scale.x / original.x : scale.y / original.y);
}

void TransformScaleAspectRatioController::Describe(Type<TransformScaleAspectRatioController>& type) {
  type.Extends<Component>().FIELD(aspectRatioWidth).FIELD(aspectRatioHeight).FIELD(updateTransformScale);
  type.FIELD(clampScale).FIELD(scaleMin).FIELD(scaleMax).METHOD(scaleModifier);
}
REGISTER_TYPE(TransformScaleAspectRatioController);

float TransformScaleAspectRatioController::scaleModifier() const {
  // A 3 by 4 design has an aspect of 0.75, so a 9 by 16 screen, at 0.5625, gives 0.75.
  return App().Get<Screen>().Aspect() / (aspectRatioWidth / aspectRatioHeight);
}

void TransformScaleAspectRatioController::OnCreate() {
  if (!updateTransformScale) return;
  Vec3 scale = GetTransform().LocalScale() * scaleModifier();
  // Each axis is clamped by itself, which can change the proportions: (2, 1, 1) with a scaleMax of
  // 1 becomes (1, 1, 1). Should the limits cross, scaleMin wins.
  for (int axis = 0; clampScale && axis < 3; ++axis) scale[axis] = std::max(scaleMin, std::min(scale[axis], scaleMax));
  GetTransform().SetLocalScale(scale);
}

}  // namespace tovake
