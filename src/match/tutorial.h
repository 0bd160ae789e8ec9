#pragma once

#include <vector>

#include "combat/entities/ability_slots.h"
#include "framework/core/base/singleton.h"
#include "platform/math/color.h"

namespace tovake {

class Image;
class SimpleBlackScreenController;
class Text;

// One row of the task list.
class TutorialTaskUI : public Component {
 public:
  static void Describe(Type<TutorialTaskUI>& type);
  void OnCompleted();

  Ref<Image> completedIndicator;
  Ref<Text> taskInfoText;
  Color completedTextColor;
};

// Runs the tutorial scene: a single-player session with four tasks, to be done in any order.
class TutorialManager : public Singleton<TutorialManager> {
 public:
  NAMED_MEMBER_ENUM(TutorialTaskId, ExecuteNormalAbility, ExecuteSkillAbility, ExecuteUltimateAbility, DefeatEnemy);

  struct TutorialTaskData {
    static void Describe(Type<TutorialTaskData>& type);
    void SetComplete();

    TutorialTaskId taskId{};
    Ref<TutorialTaskUI> taskUI;
    bool completed = false;
  };

  // In the preferences: 1 once the tutorial has been finished on this device.
  static constexpr const char* kFinishedKey = "Tutorial_Gameplay";
  // From the manager's creation until the player leaves.
  static inline const AppLocal<bool> InTutorial;

  static void Describe(Type<TutorialManager>& type);

  void StartTutorial();
  void OnAbilityExecuted(CharacterAbilityActionType abilityType);
  void OnDefeatedEntity();
  void CompleteTutorial();
  void GoToMenu();

  bool autoStartTutorial = true;
  std::vector<TutorialTaskData> tasks;
  Ref<SimpleBlackScreenController> blackScreen;
  Ref<GameObject> leaveButton;
  Ref<GameObject> tutorialCompletedPanel;
  bool completedAllTasks = false;

 private:
  void OnCreate() override { *InTutorial = true; }
  void OnStart() override;
  void OnDestroy() override { *InTutorial = false; }

  void Complete(TutorialTaskId taskId);
  void UpdateProgress();
};

}  // namespace tovake
