#pragma once

#include "combat/entities/game_core.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "support/engine/ui_driver.h"
#include "support/game/test_match.h"

namespace tovake {

// A match in which nobody moves unless the test says so. Client 0 has seat 1, in team 1; client 1 has seat 4, in
// team 2.
class StagedRound : public testing::Test {
 protected:
  static constexpr double kTimeToArrive = 0.3;

  explicit StagedRound(GameModeType mode = GameModeType::Deathmatch_3v3)
      : match({.mode = mode, .clients = 2, .heroes = {6, 6, 6, 6, 6, 6}, .botsPlay = false}),
        blue(*match.AddClient().app, [this] { match.RunFrame(); }),
        red(*match.AddClient().app, [this] { match.RunFrame(); }) {
    for (UiDriver* ui : {&blue, &red}) ui->patience = 200;
  }

  // Returns once the protection of the first spawn has worn off.
  void Start() {
    match.StartRound();
    match.RunFor(3.2);
  }

  auto OnHost(auto function) { return match.Server().In(function); }
  PlayerController& Seat(int playerIndex) { return *match.Server().Seat(playerIndex); }
  GameCharacter& Hero(int playerIndex) { return *Seat(playerIndex).gameCharacter; }
  GameModeDefinition& Mode() {
    return *OnHost([this] { return GameModeLibrary::instance()->GetDefinition(match.setup.mode); });
  }

  void Hit(int attacker, GameEntity& victim, float damage) {
    OnHost([&] { Hero(attacker).OnDamagingStarted(victim, "Test", {.damage = damage}, {}, {}); });
  }
  void Kill(int attacker, int victim) { Hit(attacker, Hero(victim), 8000); }
  void Place(int playerIndex, Vec3 position) {
    OnHost([&] { Hero(playerIndex).GetTransform().SetPosition({position.x, 0, position.z}); });
    match.RunFor(0.05);
  }

  TestMatch match;
  UiDriver blue;
  UiDriver red;
};

}  // namespace tovake
