// Small components for trying out models and animations.
#pragma once

#include "platform/scene/game_object.h"

namespace tovake {

class Animator;
class Text;

// Logs what a path finds below its object.
class TransformNameSearcher : public Component {
 public:
  static void Describe(Type<TransformNameSearcher>& type);
  void Search();

  std::string searchName;
  bool useSelfTransform = true;
  Ref<Transform> customTarget;
};

// Shows which of some states an animator's first layer is in.
class AnimationTestHelper : public Component {
 public:
  static void Describe(Type<AnimationTestHelper>& type);

  Ref<Animator> animator;
  Ref<Text> stateNameText;
  std::vector<std::string> checkStateNames;

 private:
  void OnUpdate() override;
};

// Takes a direction to the screen's axes and back, which should leave it as it was.
class TestCharacterRotation : public Component {
 public:
  static void Describe(Type<TestCharacterRotation>& type);
  Vec2 GetScreenDirection();
  void RotateToTarget();

  Ref<Transform> source;
  Ref<Transform> target;
};

// Walks up and down the z axis.
class TestCharacterMover : public Component {
 public:
  static void Describe(Type<TestCharacterMover>& type);

  float speed = 1;
  float targetPointZ = 8;

 private:
  void OnUpdate() override;

  bool isForward = true;
};

// Shows more or fewer models, to see what they cost.
class TestCharacterPoly : public Component {
 public:
  static void Describe(Type<TestCharacterPoly>& type);
  void IncreaseCharacter();
  void DecreaseCharacter();

  std::vector<Ref<GameObject>> characters;
  int displayCount = 6;
  int maxDisplayCount = 12;
};

}  // namespace tovake
