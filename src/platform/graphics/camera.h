#pragma once

#include <optional>

#include "platform/graphics/images/texture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"

namespace tovake {

struct View;

// Draws the scene as seen along its object's z axis. A screen or viewport point's z is its distance along that axis.
class Camera : public Component {
 public:
  static void Describe(Type<Camera>& type);

  // The first enabled camera whose object is tagged "MainCamera".
  static Camera* Main();
  // The enabled ones, by rising depth.
  static const std::vector<Camera*>& All();

  // The part of the screen, or of the target texture, that it draws to.
  Rect PixelRect() const;
  void SetPixelRect(Rect rect) { pixelRect = rect; }
  float Aspect() const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  // From now on the lens settings have no effect.
  void SetProjectionMatrix(const Mat4& matrix) { customProjection = matrix; }
  static Mat4 Perspective(float fieldOfView, float aspect, float near, float far);
  static Mat4 Orthographic(float halfHeight, float aspect, float near, float far);

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const;

  View GetView() const;

  float fieldOfView = 40;     // vertical
  float narrowestAspect = 0;  // on a narrower screen it sees more above and below, rather than less at the sides
  bool orthographic = false;
  float orthographicSize = 5;  // half the height
  float nearClipPlane = 0.5f;
  float farClipPlane = 150;
  int depth = 0;  // higher draws later
  LayerMask cullingMask = LayerMask::All();
  bool clearsBackground = true;
  Color backgroundColor{0.13f, 0.11f, 0.25f};
  Ref<Texture> backdrop;  // covers the background, cropped to keep its shape
  Ref<Texture> targetTexture;

 private:
  void OnEnable() override;
  void OnDisable() override;

  std::optional<Rect> pixelRect;
  std::optional<Mat4> customProjection;
};

// The sun, shining along its object's z axis. The one enabled last lights the scene.
class Light : public Component {
 public:
  static void Describe(Type<Light>& type);

  Color color = kWhite;
  float intensity = 1;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tovake
