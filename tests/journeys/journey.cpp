/*
 * Takes players through a match by pressing the controls they would press, and reads or sets what
 * the service has stored for them. PlayMatch expects players who are already on their way into a
 * match, hands their heroes to the AI, waits for the end and brings all of them back to the menu.
 * It asserts inside a void function, so a failure ends PlayMatch but not the calling test, unless
 * the caller wraps it in ASSERT_NO_FATAL_FAILURE.
 */
#include "journeys/journey.h"

#include "combat/entities/ai/ai_controller.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/player_controller.h"
#include "support/desktop/screenshots.h"

namespace tovake {

PlayerController* OwnHero(const TestPlayer& player) {
  const GameCore* core = player.In(GameCore::instance);
  return core ? core->gameplayManager->localPlayer.Get() : nullptr;
}

Journey::Journey() { world.onLaunch = Screens::Prepare; }

// Time passes even without a name, so a test runs at the same pace with or without pictures.
void Journey::Snap(TestPlayer& player, const std::string& name, double settleSeconds) {
  world.RunFor(settleSeconds);
  if (!name.empty()) Screens::Save(*player.app, name);
}

void Journey::PlayMatch(const std::vector<TestPlayer*>& players, const std::string& pictureName) {
  // An empty name has to stay empty, or "-go" alone would count as a wanted picture; "match"
  // becomes "match-go".
  const auto snap = [&](const char* moment, double seconds) {
    Snap(*players.front(), pictureName.empty() ? "" : pictureName + "-" + moment, seconds);
  };
  for (TestPlayer* player : players) {
    ASSERT_TRUE(world.RunUntil([&] { return OwnHero(*player); }, 60)) << player->name << " gets no hero";
    player->In([&] { OwnHero(*player)->aiController->SetLocalAiActivation(true); });
  }
  snap("line-up", 2.5);
  snap("mode", 2);
  snap("go", 2);
  snap("fight", 19);
  ASSERT_TRUE(world.RunUntil([&] { return players.front()->ui->Find("Buttons/Results"); }, 400));
  snap("verdict", 1.5);
  // The first player looks at the results; the others take the short way out.
  ASSERT_TRUE(players.front()->ui->Press("Buttons/Results"));
  snap("results", 2.5);
  ASSERT_TRUE(players.front()->ui->Press("Results/Continue"));
  if (!players.front()->WaitForScene("menu", 2.5)) {  // a private room has no rank to show
    snap("rank", 0);
    ASSERT_TRUE(players.front()->ui->Press("Results/Continue"));
  }
  // These players are still at the verdict, which offers Exit beside Results.
  for (TestPlayer* player : std::span(players).subspan(1)) {
    ASSERT_TRUE(player->ui->Press("Buttons/Exit"));
    Snap(*player, "match-payout", 1.5);
    ASSERT_TRUE(player->ui->Press("Payout/Leave"));
  }
  for (TestPlayer* player : players) ASSERT_TRUE(player->WaitForScene("menu"));
}

int Journey::Trophies(const TestPlayer& player) {
  return world.service.Call(player.account, wire::GetOwnLeaderboardEntry{"RankScore"}).entries.at(0).value;
}

int Journey::Coins(const TestPlayer& player) {
  return world.service.Call(player.account, wire::GetInventory{}).currencies.at("CO");
}

wire::TextTable Journey::Data(const TestPlayer& player) {
  return world.service.Call(player.account, wire::GetPlayerData{}).data;
}

void Journey::SetTrophies(const TestPlayer& player, int trophies) {
  wire::UpdateStatistics request;
  request.statistics.push_back({"RankScore", trophies});
  world.service.Call(player.account, request);
}

}  // namespace tovake
