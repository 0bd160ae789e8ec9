/*
 * Follows a new account from its first launch through the tutorial, a match, the profile and the
 * trophy road, then restarts the game and looks for all of it again. The match may end in any way,
 * so the expected trophies, coins and victories are worked out from the stored battle log by
 * OutcomeOf. Later steps build on earlier ones: the prizes need the trophies set after the match,
 * and choosing the hero needs the second prize.
 */
#include "journeys/journey.h"
#include "match/battle_log.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake {
namespace {

struct Outcome {
  int trophies;
  int coins;
  const char* victories;
};

// Gives what a first match should leave on a fresh account. If team 2 wins, a player of team 2 has
// 25 trophies, 250 coins and one victory, and a player of team 1 has 0, 50 and none; a winner of
// -1 is a draw and pays 100 coins.
Outcome OutcomeOf(const BattleLogEntry& battle, const std::string& playerId) {
  const auto own = std::ranges::find(battle.playerDatas, playerId, &BattleLogPlayerEntry::backendId);
  if (own == battle.playerDatas.end()) throw std::runtime_error("The player is not in their own battle log");
  if (battle.winnerTeamId == -1) return {0, 100, "0"};
  return battle.winnerTeamId == own->teamId ? Outcome{25, 250, "1"} : Outcome{0, 50, "0"};
}

TEST_F(Journey, ANewPlayerLearnsPlaysEarnsAndFindsItAllAgain) {
  TestPlayer& ann = world.AddPlayer("ann");
  // The slow answer keeps start-up on the screen beyond the 1.2 seconds after which its picture is
  // taken.
  world.service.latencies["GetInventory"] = 1.5;
  ann.Launch();
  Snap(ann, "startup", 1.2);
  world.service.latencies.clear();

  ASSERT_TRUE(ann.WaitForScene("tutorial"));
  Snap(ann, "tutorial", 4);
  ann.ui->SetKey(KeyCode::W, true);
  world.RunFor(0.8);
  ann.ui->SetKey(KeyCode::W, false);
  // Uses whichever abilities can be pressed until the tutorial offers Finish. Time passes for the
  // others too, so that they can become ready; the bound of 100 rounds, 120 seconds in all, makes
  // a stuck tutorial fail at the next assertion instead of hanging.
  for (int round = 0; round < 100 && !ann.ui->Find("Finish"); ++round) {
    for (const char* ability : {"Controls/Normal", "Controls/Skill", "Controls/Ultimate"}) {
      if (ann.ui->CanPress(ability)) ann.ui->Press(ability);
      world.RunFor(0.4);
    }
  }
  ASSERT_TRUE(ann.ui->Press("Finish"));
  Snap(ann, "tutorial-done", 1.5);
  ASSERT_TRUE(ann.ui->Press("Completed/Continue"));

  ASSERT_TRUE(ann.WaitForScene("menu"));
  Snap(ann, "welcome", 1.5);
  ann.ui->Press("Welcome/Ok");
  EXPECT_THAT(ann.ui->TextOf("ProfileButton/Name"), testing::MatchesRegex("Player[0-9]{6}"));
  Snap(ann, "menu");
  ASSERT_TRUE(ann.ui->Press("Play"));
  EXPECT_TRUE(ann.ui->Sees("Finding tovaker... 00:01"));
  Snap(ann, "matchmaking");
  Snap(ann, "matchmaking-found", 5);
  // The player's own hero takes the first seat; who takes the others shows only in the match.
  EXPECT_TRUE(ann.ui->Find("Allies/Seats/A/Filled/Face"));
  EXPECT_TRUE(ann.ui->Find("Allies/Seats/B/Filled/Icon"));
  EXPECT_TRUE(ann.ui->Find("Enemies/Seats/A/Filled/Icon"));
  ASSERT_TRUE(world.RunUntil([&] { return ann.ui->TextOf("Screen/Countdown") == "3"; }, 60));
  EXPECT_TRUE(ann.ui->Sees("Players: 6/6"));
  Snap(ann, "matchmaking-countdown");
  ASSERT_NO_FATAL_FAILURE(PlayMatch({&ann}, "match"));

  world.RunFor(25);  // the host writes one battle log every five seconds
  const auto battles = BattleLogList::FromStoredText(Data(ann)["BattleLogs"]).value().logEntries;
  // Exactly one entry: a battle stored twice would fail here as well as one not stored.
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(battles[0].playerDatas.size(), 6u);
  const Outcome outcome = OutcomeOf(battles[0], ann.account.id);
  EXPECT_EQ(ann.ui->TextOf("TrophyButton/Count"), std::to_string(outcome.trophies));
  EXPECT_EQ(ann.ui->TextOf("Coins/Value"), std::to_string(outcome.coins));

  // Replaces whatever the match brought, so that both prizes are within reach even after a defeat.
  SetTrophies(ann, 30);  // as after a second victory
  ASSERT_TRUE(ann.ui->Press("ProfileButton"));
  Snap(ann, "profile");
  EXPECT_EQ(ann.ui->TextOf("Profile/Games/Value"), "1");
  EXPECT_EQ(ann.ui->TextOf("Profile/Victories/Value"), outcome.victories);
  ann.ui->Press("Profile/EditName");
  ann.ui->Type("NameInput", "Ann the Bold");
  ann.ui->Press("NameEditor/Confirm");
  ann.ui->Press("Profile/General/Avatar");
  ann.ui->Press("AvatarPicker/Grid/avatar_button");
  ann.ui->Press("Profile/BattleLogTab");
  Snap(ann, "battle-log");
  EXPECT_TRUE(ann.ui->Sees(*battles[0].playerDatas[5].playerName));
  ann.ui->Press("Profile/Close");

  ann.ui->Press("TrophyButton");
  for (const char* prize : {"trophy-road-coins", "trophy-road-hero"}) {
    ASSERT_TRUE(ann.ui->Press("TrophyRoad/Reward"));
    Snap(ann, prize, 1.5);
    ann.ui->Press("Reward/Collect");
  }
  ann.ui->Press("TrophyRoad/Back");
  // The page opens on the hero played, 6, and the hero just won is five pages back.
  ann.ui->Press("HeroesButton");
  for (int page = 0; page < 5; ++page) ann.ui->Press("HeroSelection/Previous");
  for (const char* control : {"HeroSelection/Select", "HeroSelection/Back"}) ann.ui->Press(control);

  // What is checked from here on has to have outlived the running game.
  ann.Launch();
  ASSERT_TRUE(ann.WaitForScene("menu"));
  EXPECT_TRUE(ann.ui->Sees("Ann the Bold"));
  world.RunFor(1);
  EXPECT_EQ(ann.ui->TextOf("TrophyButton/Count"), "30");
  // The trophy road's first prize adds 100 coins: after a victory, 250 + 100 = 350.
  EXPECT_EQ(ann.ui->TextOf("Coins/Value"), std::to_string(outcome.coins + 100));
  EXPECT_NE(world.service.Call(ann.account, wire::GetAccount{}).avatarUrl, "");
  // Five pages back from hero 6 is hero 1, so this shows that the choice was kept too.
  EXPECT_EQ(ann.In(NetworkingManager::instance)->playerLocalData->selectedCharacterIndex, 1);
}

}  // namespace
}  // namespace tovake
