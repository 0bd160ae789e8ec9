#include "match/tutorial.h"

#include "combat/entities/heroes/player_controller.h"
#include "platform/device/preferences.h"
#include "platform/scene/scenes.h"
#include "support/engine/ui_driver.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

class Tutorial : public testing::Test {
 protected:
  void Open() {
    player.In([] { App().Get<Scenes>().Load("tutorial"); });
    ASSERT_TRUE(rig.RunUntil([&] { return player.LocalSeat() && player.LocalSeat()->CanControl(); }, 2));
  }
  void Use(const std::string& button) {
    ui.Press("Controls/" + button);
    rig.RunFor(0.3);
  }
  void Finish() {
    ui.Press("Finish");
    Leave();
  }
  void Leave() {
    ui.Press("Completed/Continue");
    rig.RunFor(1);
    EXPECT_EQ(player.app->Get<Scenes>().ActiveName(), MatchRig::kHomeScene);
    EXPECT_FALSE(player.In([] { return *TutorialManager::InTutorial; }));
  }

  TestMatch rig;
  RigPeer& player = rig.AddClient();
  UiDriver ui{*player.app, [this] { rig.RunFrame(); }};
};

TEST_F(Tutorial, TakesAllFourTasksTheFirstTimeAndCanBeLeftEarlyAfterThat) {
  Open();
  for (const KeyCode key : {KeyCode::W, KeyCode::D}) ui.SetKey(key, true);
  rig.RunFor(0.7);
  for (const KeyCode key : {KeyCode::W, KeyCode::D}) ui.SetKey(key, false);

  Use("Skill");
  Use("Ultimate");
  EXPECT_TRUE(ui.Find("Tasks/Skill/Check"));
  for (const char* open : {"Tasks/Attack/Check", "Tasks/Ultimate/Check", "Tasks/Defeat/Check", "Finish"}) {
    EXPECT_FALSE(ui.Find(open)) << open;
  }
  for (int i = 0; i < 60 && !ui.Find("Finish"); ++i) {
    Use("Normal");
    Use("Ultimate");
  }
  EXPECT_TRUE(player.In(TutorialManager::instance)->completedAllTasks);
  EXPECT_EQ(player.app->Get<Preferences>().GetInt("Tutorial_Gameplay"), 0);
  Finish();
  EXPECT_EQ(player.app->Get<Preferences>().GetInt("Tutorial_Gameplay"), 1);

  Open();
  Use("Secondary");
  EXPECT_FALSE(player.In(TutorialManager::instance)->completedAllTasks);
  EXPECT_THAT(ui.VisibleTexts(), testing::Contains("Enemy"));
  ui.Press("Finish");
  EXPECT_THAT(ui.VisibleTexts(), testing::Not(testing::Contains("Enemy"))) << "a label shows through the last screen";
  Leave();
}

}  // namespace
}  // namespace tovake
