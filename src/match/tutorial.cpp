/*
 * Tracks the tutorial's tasks and decides when the player may leave. Reported abilities and
 * defeats mark the matching tasks, and UpdateProgress then looks at the whole list again.
 * CompleteTutorial records the finish in the preferences, which a later run reads to offer the
 * leave button early.
 */
#include "match/tutorial.h"

#include "framework/core/scenes/scene_flow.h"
#include "match/screens/game_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/device/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"

namespace tovake {

void TutorialTaskUI::Describe(Type<TutorialTaskUI>& type) {
  type.Extends<Component>().FIELD(completedIndicator).FIELD(taskInfoText).FIELD(completedTextColor);
}
REGISTER_TYPE(TutorialTaskUI);

void TutorialTaskUI::OnCompleted() {
  completedIndicator->GetGameObject().SetActive(true);
  taskInfoText->color = completedTextColor;
}

void TutorialManager::TutorialTaskData::Describe(Type<TutorialTaskData>& type) { type.FIELD(taskId).FIELD(taskUI); }

void TutorialManager::TutorialTaskData::SetComplete() {
  completed = true;
  taskUI->OnCompleted();
}

void TutorialManager::Describe(Type<TutorialManager>& type) {
  type.Extends<Component>().FIELD(autoStartTutorial).FIELD(tasks).FIELD(blackScreen).FIELD(leaveButton);
  type.FIELD(tutorialCompletedPanel).METHOD(StartTutorial).METHOD(CompleteTutorial).METHOD(GoToMenu);
}
REGISTER_TYPE(TutorialManager);

void TutorialManager::OnStart() {
  if (autoStartTutorial) StartTutorial();
}

void TutorialManager::StartTutorial() { NetworkingManager::instance()->StartTutorialSession(); }

void TutorialManager::OnAbilityExecuted(CharacterAbilityActionType abilityType) {
  switch (abilityType) {
    case CharacterAbilityActionType::Normal: Complete(TutorialTaskId::ExecuteNormalAbility); break;
    case CharacterAbilityActionType::Skill: Complete(TutorialTaskId::ExecuteSkillAbility); break;
    case CharacterAbilityActionType::Ultimate: Complete(TutorialTaskId::ExecuteUltimateAbility); break;
    // Other types complete no task, but UpdateProgress still runs, so a returning player can get
    // the leave button from them too.
    default: break;
  }
  UpdateProgress();
}

void TutorialManager::OnDefeatedEntity() {
  Complete(TutorialTaskId::DefeatEnemy);
  UpdateProgress();
}

void TutorialManager::Complete(TutorialTaskId taskId) {
  for (TutorialTaskData& task : tasks) {
    // Marks each row with this id. Using the same ability again only repeats the same flag and
    // colours.
    if (task.taskId == taskId) task.SetComplete();
  }
}

// Whoever has finished the tutorial before may leave early.
void TutorialManager::UpdateProgress() {
  completedAllTasks = std::all_of(tasks.begin(), tasks.end(), [](const auto& task) { return task.completed; });
  // With three of four tasks done completedAllTasks is false, yet a stored 1 is enough to leave.
  const bool mayLeave = completedAllTasks || App().Get<Preferences>().GetInt(kFinishedKey) > 0;
  // Once the completion panel is open, the button is no longer switched on from here.
  if (mayLeave && !tutorialCompletedPanel->IsActiveSelf()) leaveButton->SetActive(true);
}

void TutorialManager::CompleteTutorial() {
  App().Get<Preferences>().SetInt(kFinishedKey, 1);
  tutorialCompletedPanel->SetActive(true);
}

void TutorialManager::GoToMenu() {
  *InTutorial = false;
  // InTutorial is cleared before this call, so code that runs during the leave already reads it as
  // false.
  LeaveMatch(blackScreen);
}

}  // namespace tovake
