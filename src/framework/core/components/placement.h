// Components that place and scale their object after the screen, or after another object.
#pragma once

#include <string>

#include "platform/data/named_enum.h"
#include "platform/scene/game_object.h"

namespace tovake {

class Camera;

class TransformSync : public Component {
 public:
  static void Describe(Type<TransformSync>& type);

  Ref<Transform> target;
  bool syncPosition = false;
  bool syncRotation = false;
  bool syncScaling = false;

 private:
  void OnUpdate() override;
};

// Pins its object to the edges of what a camera that looks along z sees at the object's depth.
class ObjectPlacementController : public Component {
 public:
  NAMED_MEMBER_ENUM(HorizontalAlignment, None, Left, Center, Right, Stretch);
  NAMED_MEMBER_ENUM(VerticalAlignment, None, Top, Center, Bottom, Stretch);
  NAMED_MEMBER_ENUM(ObjectPlane, XY, XZ);

  // In world units.
  struct Margin {
    static void Describe(Type<Margin>& type);

    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
  };

  static void Describe(Type<ObjectPlacementController>& type);
  static Vec3 GetScreenBottomLeftWorldPoint(float positionZ, const Camera& renderCamera);
  static Vec3 GetScreenTopRightWorldPoint(float positionZ, const Camera& renderCamera);

  void SetPlacement();

  Ref<Camera> renderCamera;  // by default the first with the tag
  std::string renderCameraTag = "MainCamera";
  HorizontalAlignment horizontalAlignment = HorizontalAlignment::None;
  VerticalAlignment verticalAlignment = VerticalAlignment::None;
  Margin margin;
  bool constrainProportions = true;
  ObjectPlane objectPlane = ObjectPlane::XY;
  float scalePerMeter = 1;
  bool isRelative = false;
  bool setPlacementInUpdate = false;

 private:
  void OnCreate() override;
  void OnStart() override { SetPlacement(); }
  void OnUpdate() override;

  Vec3 AlignedPosition(Vec3 position, const Rect& view) const;
  Vec2 StretchedScale(const Rect& view) const;
  int VerticalAxis() const { return objectPlane == ObjectPlane::XY ? 1 : 2; }

  float originalHorizontalScale = 1;
  float originalVerticalScale = 1;
};

// Scales its object by how much wider the screen is than the one that it was designed for.
class TransformScaleAspectRatioController : public Component {
 public:
  static void Describe(Type<TransformScaleAspectRatioController>& type);
  float scaleModifier() const;

  float aspectRatioWidth = 3;
  float aspectRatioHeight = 4;
  bool updateTransformScale = true;
  bool clampScale = false;
  float scaleMin = 0;
  float scaleMax = 1;

 private:
  void OnCreate() override;
};

}  // namespace tovake
