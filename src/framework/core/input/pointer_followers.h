// Components that keep their object under the mouse.
#pragma once

#include "platform/data/named_enum.h"
#include "platform/scene/game_object.h"

namespace tovake {

class Camera;
class Canvas;

class FollowPointerMovement : public Component {
 public:
  NAMED_MEMBER_ENUM(FollowType, World, Overlay, CanvasSpace);

  static void Describe(Type<FollowPointerMovement>& type);

  Vec3 GetWorldPosition() const;
  Vec3 GetOverlayPosition() const;
  // On the canvas's plane, without the offset.
  Vec3 GetRectPosition() const;

  bool followOnAwake = true;
  bool unfollowOnMouseRelease = true;
  Ref<Camera> mainCamera;  // by default the main one
  Vec3 offset;
  Ref<Canvas> canvas;
  FollowType followType = FollowType::World;
  bool isFollowing = false;

 private:
  void OnCreate() override;
  void OnUpdate() override;
};

class MouseFollower : public Component {
 public:
  NAMED_MEMBER_ENUM(PositionMode, Screen, World);

  static void Describe(Type<MouseFollower>& type);

  Ref<Camera> mainCam;
  float camDistance = 2;
  PositionMode positionMode = PositionMode::Screen;

 private:
  void OnUpdate() override;
};

}  // namespace tovake
