// Simple movements that need no animation clip.
#pragma once

#include <functional>

#include "platform/animation/tween.h"
#include "platform/data/named_enum.h"
#include "platform/math/curve.h"
#include "platform/scene/game_object.h"

namespace tovake {

// Moves back and forth between two points at a steady speed.
class AutoMoving : public Component {
 public:
  static void Describe(Type<AutoMoving>& type);

  bool usePointReference = false;
  Vec3 startOffset;
  Vec3 endOffset = kForward;
  Ref<Transform> startPointRef;
  Ref<Transform> endPointRef;
  float duration = 1;
  bool reverse = false;
  bool randomReverse = false;
  float yoyoDelay = 0;  // the rests at the end and at the start, as fractions of `duration`
  float loopDelay = 0;

 private:
  void OnStart() override;
  void OnUpdate() override;

  float t = 0;
  bool increasing = true;
  Vec3 startPos;
  Vec3 endPos;
};

// Pulses its object's scale.
class AutoResize : public Component {
 public:
  static void Describe(Type<AutoResize>& type);
  void Setup();

  Vec3 minScale;
  Vec3 maxScale{1};
  bool startFromEnlarging = true;
  Ease tweenEase = Ease::OutQuad;
  float tweenDuration = 1;
  bool looping = true;
  float loopDelay = 0;
  LoopType loopType = LoopType::Yoyo;
  int loopCount = Tween::kEndless;

 private:
  void OnStart() override { Setup(); }
  void OnEnable() override;
  void OnDestroy() override { KillTweens(GetTransform()); }

  Sequence resizeSequence;
};

// Spins what is seen; a program that shows nothing leaves it still.
class AutoRotate : public Component {
 public:
  static void Describe(Type<AutoRotate>& type);

  Vec3 angles;  // degrees per second, about the object's own axes
  bool unscaledTimeUpdate = false;

 private:
  void OnUpdate() override;
};

// Moves to a point along a straight line that a curve bends along one axis.
class CurveMover : public Component {
 public:
  NAMED_MEMBER_ENUM(CurveAxisType, X_Axis, Y_Axis, Z_Axis);

  static void Describe(Type<CurveMover>& type);

  void StartMoveToTarget() { StartMove(target->Position()); }
  // Replaces a move in progress, whose callback is dropped.
  void StartMove(Vec3 destination, float delay = 0, std::function<void()> completedAction = {});
  Vec3 GetCurvedPosition(Vec3 newPos) const;
  void OnMovingCompleted();

  Ref<Transform> target;
  float curveDuration = 1;
  Curve curve;
  float curveMultiplier = 1;
  bool recycleOnMovingCompleted = false;
  CurveAxisType curveAxis = CurveAxisType::Y_Axis;

 private:
  void OnUpdate() override;

  float currentDelay = 0;
  float t = 0;
  bool isMoving = false;
  Vec3 startPos;
  Vec3 endPos;
  std::function<void()> moveCompleteAction;
};

}  // namespace tovake
