/*
 * Plays the tutorial scene as one player through its on-screen controls and checks the task list,
 * the training partner's healing and the wording of the hints. A test calls Open first, which
 * loads the scene and waits for a seat that can be controlled. Use, Finish and Leave then press
 * controls by path, and time passes in frames of the one rig that the tests and the UI driver
 * share.
 */
#include "match/tutorial.h"

#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "combat/entities/stats/entity_stat.h"
#include "combat/entities/stats/stats_controller.h"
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
    // The seat is tested before CanControl is called, so the condition can be polled while no
    // local seat exists yet.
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
  // Kept apart from Finish so that a test can look at the last screen between the two presses.
  void Leave() {
    ui.Press("Completed/Continue");
    rig.RunFor(1);
    EXPECT_EQ(player.app->Get<Scenes>().ActiveName(), MatchRig::kHomeScene);
    EXPECT_FALSE(player.In([] { return *TutorialManager::InTutorial; }));
  }

  // The order of these members matters: player is created by rig and ui is built from player's
  // app, so each has to follow the one it uses.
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
  // A round takes at least 0.6 s, so the cap allows some 36 s of fighting before the expectations
  // below fail.
  for (int i = 0; i < 60 && !ui.Find("Finish"); ++i) {
    Use("Normal");
    Use("Ultimate");
  }
  EXPECT_TRUE(player.In(TutorialManager::instance)->completedAllTasks);
  // Doing all the tasks does not store the flag by itself: it is still 0 here and 1 only after
  // Finish and Continue.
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

// A learner who stops to read is not undone by a quick refill.
TEST_F(Tutorial, TheTrainingPartnerHealsOnlyAfterAQuietSpellAndThenSlowly) {
  Open();
  const auto hp = [&] {
    return player.In([] {
      return FindObjectOfType<EnemyController>()->gameCharacter->statsController->FindStat(EntityStatType::Hp)->Value();
    });
  };
  player.In([] {
    DamageProfileInfo hit;
    hit.damageStats.damage = 2000;
    FindObjectOfType<EnemyController>()->gameCharacter->statsController->OnDamageTaken(nullptr, hit);
  });
  // At 4.5 s after the hit nothing has come back. At 10 s something has, but less than half of the
  // 2000 taken.
  rig.RunFor(4.5);
  EXPECT_EQ(hp(), 1000);
  rig.RunFor(5.5);
  EXPECT_GT(hp(), 1000);
  EXPECT_LT(hp(), 2000);
}

TEST_F(Tutorial, HintsUseTheWordsOfWhatThePlayerLastPointedWith) {
  Open();
  ui.Send({.kind = InputEvent::Kind::PointerMove, .pointerId = kMousePointerId, .position = {5, 5}});
  EXPECT_EQ(ui.TextOf("Tasks/Attack/Hint"), "Click to fire at the cursor.");
  EXPECT_EQ(ui.TextOf("Tasks/Skill/Hint"), "It comes back after a while.");
  // The position is the same as for the mouse event, so the new wording can only come from the
  // kind of pointer.
  ui.Move({5, 5});
  rig.RunFrame();
  EXPECT_EQ(ui.TextOf("Tasks/Attack/Hint"), "Tap to fire. Drag to aim.");
  EXPECT_EQ(ui.TextOf("Tasks/Defeat/Hint"), "Walk up with the stick and hit it.");
  ui.Send({.kind = InputEvent::Kind::PointerMove, .pointerId = kMousePointerId, .position = {5, 5}});
  rig.RunFrame();
  EXPECT_EQ(ui.TextOf("Tasks/Defeat/Hint"), "Walk up with W A S D and hit it.");
}

}  // namespace
}  // namespace tovake
