/*
 * Walks a player with trophies, rivals and three stored battles through the menu's panels,
 * checking one telling text in each and taking a picture. The visits form a chain: most begin by
 * closing the panel that the visit before left open, so they can't be reordered or dropped singly.
 */
#include "journeys/journey.h"
#include "support/world/sample_records.h"

namespace tovake {
namespace {

TEST_F(Journey, AnOldHandLooksRoundTheMenu) {
  TestPlayer& ann = world.AddRegular("Annabel");
  AddRivals(world);
  SetTrophies(ann, 180);
  const BattleLogList log{{SampleBattle(ann, 2, -1, 150), SampleBattle(ann, 3, 1, 59), SampleBattle(ann, 4, 2, 90)}};
  StoreBattleLog(world, ann, log.ToStoredText());
  // Starts the game after the records are stored, so that start-up can load them.
  ann.LaunchToMenu();

  // Presses its way to a screen, and checks for a text that belongs there.
  const auto visit = [&](std::initializer_list<const char*> way, const char* text, const char* picture) {
    // A failed press leaves just this lambda; the visits after it still run, and may fail in its
    // wake.
    for (const char* control : way) ASSERT_TRUE(ann.ui->Press(control));
    EXPECT_TRUE(ann.ui->Sees(text));
    Snap(ann, picture, 1.6);
  };
  visit({"ProfileButton", "BattleLogTab"}, "VICTORY", "battle-log-full");
  visit({"GeneralTab", "Profile/Avatar"}, "CHOOSE AN AVATAR", "avatar-picker");
  visit({"AvatarPicker/Close", "EditName"}, "CHANGE NAME", "name-editor");
  visit({"NameEditor/Close", "Profile/Close", "TrophyButton"}, "CLAIM", "trophy-road-underway");
  visit({"TrophyRoad/Back", "RankingButton"}, "5300", "leaderboard");
  visit({"Leaderboard/Close", "NewsButton"}, "Welcome", "news");
  visit({"News/Close", "ShopButton"}, "SHELVES", "shop");
  visit({"Shop/Back", "SettingsButton", "Settings/Music"}, "Sound effects", "settings");
  visit({"Settings/Close", "MoreButton"}, "TUTORIAL", "more");
  visit({"HideMore", "HeroesButton"}, "Cindra", "hero-selection");  // the hero played
  visit({"Previous"}, "Locked", "hero-locked");
  visit({"Abilities/Normal"}, "HERO DETAILS", "hero-details");
}

}  // namespace
}  // namespace tovake
