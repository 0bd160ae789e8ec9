#pragma once

#include "platform/data/named_enum.h"
#include "platform/scene/game_object.h"

namespace tovake {

class Camera;

// Gives the camera on its object a centred viewport of a fixed shape, as wide or as high as the screen.
class CameraViewportRatioController : public Component {
 public:
  NAMED_MEMBER_ENUM(AspectType, Width, Height);

  static void Describe(Type<CameraViewportRatioController>& type);

  AspectType aspectType = AspectType::Width;
  float aspectRatioWidth = 2;
  float aspectRatioHeight = 3;

 private:
  void OnCreate() override;
};

// Keeps its object parallel to the screen. With the sign 1 its z axis points at the viewer.
class CameraFacingBillboard : public Component {
 public:
  static void Describe(Type<CameraFacingBillboard>& type);

  Ref<Camera> targetCamera;  // by default the main one
  float lookDirectionSign = 1;
  Vec3 upwards = kUp;
  bool followTargetCameraUpwards = false;

 private:
  void OnLateUpdate() override;
};

// Turns its object toward the place where the camera is.
class FacingCamera : public Component {
 public:
  static void Describe(Type<FacingCamera>& type);

  Ref<Camera> cam;  // by default the main one
  bool planarOnly = false;

 private:
  void OnLateUpdate() override;
};

}  // namespace tovake
