/*
 * Gives scenes separate aids for checking transforms, animation states, isometric directions,
 * movement and model counts. The components share no state, and each works from its own fields.
 * Some run each frame, and the rest act when their described methods are called.
 */
#include "devtools/gameplay/test_components.h"

#include "framework/core/helpers/math_helpers.h"
#include "platform/animation/animator.h"
#include "platform/data/describe.h"
#include "platform/ui/text.h"

namespace tovake {

REGISTER_TYPE(TransformNameSearcher);
REGISTER_TYPE(AnimationTestHelper);
REGISTER_TYPE(TestCharacterRotation);
REGISTER_TYPE(TestCharacterMover);
REGISTER_TYPE(TestCharacterPoly);

void TransformNameSearcher::Describe(Type<TransformNameSearcher>& type) {
  type.Extends<Component>().FIELD(searchName).FIELD(useSelfTransform).OPTIONAL(customTarget).METHOD(Search);
}

// Logs "Null" when the search finds nothing.
void TransformNameSearcher::Search() {
  const Transform* found = GetTransform().Find(searchName);
  LogInfo("{}", found ? found->DebugName() : "Null");
}

void AnimationTestHelper::Describe(Type<AnimationTestHelper>& type) {
  type.Extends<Component>().OPTIONAL(animator).OPTIONAL(stateNameText).FIELD(checkStateNames);
}

// A state missing from checkStateNames leaves the last listed name on show.
void AnimationTestHelper::OnUpdate() {
  if (!animator || !animator->IsActiveAndEnabled() || !stateNameText) return;
  const auto state = std::ranges::find(checkStateNames, animator->GetCurrentStateInfo().name);
  if (state != checkStateNames.end()) stateNameText->text = *state;
}

void TestCharacterRotation::Describe(Type<TestCharacterRotation>& type) {
  type.Extends<Component>().FIELD(source).FIELD(target).METHOD(GetScreenDirection).METHOD(RotateToTarget);
}

Vec2 TestCharacterRotation::GetScreenDirection() {
  // The difference is normalized, so only the direction counts and not the distance.
  const Vec2 direction = Vector3Helper::GetScreenDirectionFromWorldDirectionUpwardAngleInIsometric(
      Normalized(target->Position() - source->Position()));
  LogInfo("({:.2f}, {:.2f})", direction.x, direction.y);
  return direction;
}

// Goes through GetScreenDirection, so each turn also logs the screen direction.
void TestCharacterRotation::RotateToTarget() {
  GetTransform().SetRotation(
      LookRotation(Vector3Helper::GetWorldDirectionFromScreenDirectionInIsometric(GetScreenDirection())));
}

void TestCharacterMover::Describe(Type<TestCharacterMover>& type) {
  type.Extends<Component>().FIELD(speed).FIELD(targetPointZ);
}

// Moves first and then picks the direction for the next frame. With targetPointZ 8 it goes forward
// until z is above 8, then back until z is below -8, so it overshoots each end by up to one
// frame's step.
void TestCharacterMover::OnUpdate() {
  const Vec3 position = GetTransform().Position() + kForward * (isForward ? speed : -speed) * App().clock.deltaTime;
  GetTransform().SetPosition(position);
  isForward = isForward ? position.z <= targetPointZ : position.z < -targetPointZ;
}

void TestCharacterPoly::Describe(Type<TestCharacterPoly>& type) {
  type.Extends<Component>()
      .FIELD(characters)
      .FIELD(displayCount)
      .FIELD(maxDisplayCount)
      .METHOD(IncreaseCharacter)
      .METHOD(DecreaseCharacter);
}

// The count is also the index of the next hidden model: at 6 this shows characters[6] and the
// count becomes 7. It stops at maxDisplayCount or the end of the list, whichever is lower. Nothing
// here applies the starting count, so the scene must begin with that many shown.
void TestCharacterPoly::IncreaseCharacter() {
  if (displayCount >= 0 && displayCount < std::min<int>(maxDisplayCount, characters.size())) {
    characters[displayCount++]->SetActive(true);
  }
}

// Lowers the count first, so at 7 it hides characters[6], the last one shown.
void TestCharacterPoly::DecreaseCharacter() {
  if (displayCount > 0 && displayCount <= std::ssize(characters)) characters[--displayCount]->SetActive(false);
}

}  // namespace tovake
