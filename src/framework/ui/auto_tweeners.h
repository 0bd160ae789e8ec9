// Components that drive one visual property from a progress between 0 and 1.
#pragma once

#include <string>

#include "platform/animation/ease.h"
#include "platform/data/wiring.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/scene/game_object.h"

namespace tovake {

class CanvasGroup;
class Image;
class Material;
class Renderer;
class SpriteRenderer;
class Text;

// The timing that all kinds share, in seconds of game time. The target is written in every frame.
class AutoTweener : public Component {
 public:
  // `Restart` begins its later forward passes at 0, while `Yoyo` also runs back from 1 to 0.
  NAMED_MEMBER_ENUM(TweenerLoopType, Restart, Yoyo);

  static void Describe(Type<AutoTweener>& type);

  // Each replaces whatever is running.
  virtual void StartTween();
  // Runs once to 0, whatever `loopCount` says.
  virtual void ReverseTween();
  virtual void ResetProgressAndState();
  // Writes the target, unless `freezing`.
  void UpdateState();
  // The eased progress.
  float GetCurrentValue();

  // For the whole way from 0 to 1; a shorter way takes less. At 0 or below, the tween jumps to its
  // end.
  float duration = 1;
  float delay = 0;
  float reverseDelay = 0;
  // Waited before each pass but the first.
  float loopDelay = 0;
  // Below 1 there is a single forward pass, with no counting.
  int loopCount = 0;  // passes; with Yoyo, there and back is two
  TweenerLoopType loopType = TweenerLoopType::Restart;
  Ease ease = Ease::Linear;
  // Puts `curve` in the place of `ease`.
  bool useCurve = false;
  Curve curve = Curve::Linear({{0, 0}, {1, 1}});
  // The position before easing. It can be set directly, and the next update shows it.
  float progress = 0;
  // Holds back only the writing; a running tween still moves `progress` and raises its events.
  bool freezing = false;
  bool autoStartOnEnabled = false;
  bool resetProgressAndStateOnDisabled = false;
  bool resetProgressOnStart = true;
  bool resetLoopCountOnStart = true;
  bool resetProgressOnReverse = true;

  // The two started events come before the delay. A run that is replaced raises no completed
  // event.
  Event<> TweenStartedEvent;
  Event<> TweenCompletedEvent;
  Event<> TweenReverseStartedEvent;
  Event<> TweenReverseCompletedEvent;

 private:
  // Does nothing here, so a plain AutoTweener only moves `progress` and raises events.
  virtual void WriteTarget() {}
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override { UpdateState(); }

  Routine StartTweenRoutine();
  Routine StartLoopRoutine();
  Routine ReverseTweenRoutine();
  Routine RunTo(float end);

  // Finished passes of the loop; a pass cut short isn't counted.
  int currentLoopCount = 0;
};

class AutoColor : public AutoTweener {
 public:
  static void Describe(Type<AutoColor>& type);
  // Not const, since GetCurrentValue stores the clamped `progress`.
  Color GetCurrentColor() { return Lerp(startColor, endColor, GetCurrentValue()); }

  Ref<Image> image;
  Ref<SpriteRenderer> sr;
  Color startColor = kWhite;
  Color endColor = kWhite;

 private:
  void WriteTarget() override;
};

class AutoFadeTween : public AutoTweener {
 public:
  static void Describe(Type<AutoFadeTween>& type);
  float GetCurrentAlpha() { return Lerp(startAlpha, endAlpha, GetCurrentValue()); }

  Ref<Image> image;
  Ref<SpriteRenderer> sr;
  Ref<CanvasGroup> canvasGroup;
  Ref<Text> text;
  // Both ends are 0 by default, so a tweener left unset makes its targets invisible.
  float startAlpha = 0;
  float endAlpha = 0;

 private:
  void WriteTarget() override;
};

// Changes the renderer's own copy of a material. A sub-tweener shares the copy of its main one.
class AutoMaterialTweener : public AutoTweener {
 public:
  NAMED_MEMBER_ENUM(PropertyType, Float, Color);

  static void Describe(Type<AutoMaterialTweener>& type);
  float GetCurrentFloat() { return Lerp(startFloat, endFloat, GetCurrentValue()); }
  Color GetCurrentColor() { return Lerp(startColor, endColor, GetCurrentValue()); }

  Ref<Renderer> targetRenderer;
  std::string materialPropertyName;
  // Decides which pair below is used, the floats or the colours.
  PropertyType type = PropertyType::Float;
  float startFloat = 0;
  float endFloat = 0;
  Color startColor = kWhite;
  Color endColor = kWhite;
  bool useMaterialIndex = false;
  int materialIndex = 0;
  bool isSubMaterialTweener = false;
  // Read only when `isSubMaterialTweener` is set.
  Ref<AutoMaterialTweener> mainMaterialTweener;

 private:
  void OnStart() override;
  void WriteTarget() override;

  // Null until OnStart, or in a sub-tweener until a write finds the main one's. Nothing is written
  // before that.
  Ref<Material> targetMat;
};

class AutoMove : public AutoTweener {
 public:
  NAMED_MEMBER_ENUM(PositionMode, Local, World);

  static void Describe(Type<AutoMove>& type);
  // Unclamped, so that a curve can overshoot: a value of 1.1 between x = 0 and x = 100 gives 110.
  Vec3 GetCurrentPos() { return LerpUnclamped(startPos, endPos, GetCurrentValue()); }

  Ref<Transform> target;
  PositionMode mode = PositionMode::Local;
  Vec3 startPos;
  Vec3 endPos;

 private:
  void WriteTarget() override;
};

class AutoScale : public AutoTweener {
 public:
  static void Describe(Type<AutoScale>& type);
  Vec3 GetCurrentScale() { return LerpUnclamped(startScale, endScale, GetCurrentValue()); }

  Ref<Transform> target;
  Vec3 startScale;
  Vec3 endScale;

 private:
  void WriteTarget() override;
};

// Lets data listen to a tweener's events.
class AutoTweenerLifeCycleEvents : public Component {
 public:
  static void Describe(Type<AutoTweenerLifeCycleEvents>& type);

  Ref<AutoTweener> autoTweener;
  EventList<> TweenStartedEvent;
  EventList<> TweenCompletedEvent;
  EventList<> TweenReverseStartedEvent;
  EventList<> TweenReverseCompletedEvent;

 private:
  void OnCreate() override;
};

}  // namespace tovake
