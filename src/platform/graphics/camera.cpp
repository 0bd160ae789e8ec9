/*
 * Keeps the enabled cameras and lights registered with Graphics and converts points between world,
 * viewport and screen. Conversions to the screen go through the view and projection matrices, then
 * the pixel rectangle, and those to the world run the same steps backwards. GetView packs the same
 * placement and projection into the View that a draw list starts from. Viewport coordinates run
 * from 0 to 1 across the pixel rectangle.
 */
#include "platform/graphics/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

#include "platform/data/describe.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen.h"

namespace tovake {

void Camera::Describe(Type<Camera>& type) {
  type.Extends<Component>().FIELD(fieldOfView).FIELD(narrowestAspect).FIELD(orthographic).FIELD(orthographicSize);
  type.FIELD(nearClipPlane).FIELD(farClipPlane).FIELD(depth).FIELD(cullingMask);
  type.FIELD(clearsBackground).FIELD(backgroundColor).OPTIONAL(backdrop).OPTIONAL(targetTexture);
}
REGISTER_TYPE(Camera);

Camera* Camera::Main() {
  for (Camera* camera : All()) {
    if (camera->GetGameObject().tag == "MainCamera") return camera;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::All() { return App().Get<Graphics>().cameras; }

void Camera::OnEnable() {
  auto& cameras = App().Get<Graphics>().cameras;
  // The binary search needs the list to be sorted by depth already, so depth must not change while
  // a camera is enabled. upper_bound puts a camera after those of equal depth, so among equals the
  // one enabled last draws last.
  cameras.insert(std::ranges::upper_bound(cameras, depth, {}, &Camera::depth), this);
}

void Camera::OnDisable() { std::erase(App().Get<Graphics>().cameras, this); }

Rect Camera::PixelRect() const {
  // A rectangle that was set wins, then the whole target texture, then the whole screen.
  return pixelRect.value_or(Rect{{0, 0}, targetTexture ? targetTexture->size : App().Get<Screen>().size});
}

float Camera::Aspect() const {
  const Vec2 size = PixelRect().Size();
  return size.x / size.y;
}

Mat4 Camera::ViewMatrix() const {
  // The scale is fixed at 1, so scaling the object does not alter what the camera sees.
  return glm::inverse(ComposeMatrix(GetTransform().Position(), GetTransform().Rotation(), Vec3(1)));
}

Mat4 Camera::ProjectionMatrix() const {
  if (customProjection) return *customProjection;
  Mat4 projection = orthographic ? Orthographic(orthographicSize, Aspect(), nearClipPlane, farClipPlane)
                                 : Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
  // Shrinking both axes alike keeps the shape of things. With a narrowestAspect of 1 and an aspect
  // of 0.5 both scales are halved: the width seen is that of a square view, and the height seen
  // doubles. A custom projection has returned before this.
  if (Aspect() < narrowestAspect) {
    projection[0][0] *= Aspect() / narrowestAspect;
    projection[1][1] *= Aspect() / narrowestAspect;
  }
  return projection;
}

Mat4 Camera::Perspective(float fieldOfView, float aspect, float near, float far) {
  return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect, near, far);
}

Mat4 Camera::Orthographic(float halfHeight, float aspect, float near, float far) {
  return glm::orthoLH_NO(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, near, far);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec4 seen = ViewMatrix() * Vec4(world, 1);
  const Vec4 clip = ProjectionMatrix() * seen;
  // In perspective, w is 0 for a point level with the eye, where dividing would fail, so it maps
  // to the corner 0, 0. The z returned is the distance in view space, not the clip depth, and is
  // negative behind the camera.
  return {clip.w == 0 ? Vec2(0) : Vec2(clip) / clip.w * 0.5f + 0.5f, seen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 viewport = WorldToViewportPoint(world);
  const Rect rect = PixelRect();
  return {rect.min + Vec2(viewport) * rect.Size(), viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Mat4 projection = ProjectionMatrix();
  // Projecting the point on the axis at this depth gives the w to undo the division with, and any
  // sideways shift of an off-centre matrix. It serves perspective and orthographic alike. For a
  // viewport x of 0.75, a w of 10 and no shift, clip.x is 0.5 * 10 = 5; with a projection[0][0] of
  // 2 the point lies 2.5 to the right.
  const Vec4 onAxis = projection * Vec4(0, 0, viewport.z, 1);
  const Vec2 clip = (Vec2(viewport) * 2.0f - 1.0f) * onAxis.w - Vec2(onAxis);
  const Vec3 seen(clip.x / projection[0][0], clip.y / projection[1][1], viewport.z);
  return GetTransform().Position() + GetTransform().Rotation() * seen;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Rect rect = PixelRect();
  return ViewportToWorldPoint({(Vec2(screen) - rect.min) / rect.Size(), screen.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec3 origin = ScreenToWorldPoint({screen, nearClipPlane});
  // Taking the direction between the near and far points, rather than from the eye, also suits an
  // orthographic camera, whose rays are parallel.
  return {origin, Normalized(ScreenToWorldPoint({screen, farClipPlane}) - origin)};
}

View Camera::GetView() const {
  View view{.target = targetTexture, .viewport = PixelRect(), .backdrop = backdrop};
  view.Set(GetTransform().Position(), GetTransform().Rotation(), ProjectionMatrix());
  if (clearsBackground) view.background = backgroundColor;
  return view;
}

void Light::Describe(Type<Light>& type) { type.Extends<Component>().FIELD(color).FIELD(intensity); }
REGISTER_TYPE(Light);

// Graphics takes the light at the back of this list as the sun, so when that one is disabled the
// one enabled before it takes over.
void Light::OnEnable() { App().Get<Graphics>().lights.push_back(this); }
void Light::OnDisable() { std::erase(App().Get<Graphics>().lights, this); }

}  // namespace tovake
