/*
 * Sets up a running match and offers short helpers that let a test act on the server and compare
 * what the client shows. Hero reads a seat's character on the server and Seen reads the same seat
 * on the client. Put, Give and Hit change the server's side, so a test must run the match for a
 * while before Seen can reflect the change.
 */
#pragma once

#include "combat/entities/game_core.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "combat/entities/stats/stats_controller.h"
#include "combat/entities/stats/statuses.h"
#include "match/modes/map_object_entity.h"
#include "support/game/test_match.h"

namespace tovake {

// A deathmatch of six default heroes, under way, past the starting protection and cleared of props. The one client
// has seat 1, the bots stand still, and the server is the running Application.
class ArenaTest : public testing::Test {
 protected:
  static constexpr int kOwn = 1;
  static constexpr int kAlly = 2;
  static constexpr int kEnemy = 4;

  // The parentheses matter: std::vector(6, 6) is six entries of 6, while braces would make two.
  // The round has to start before the seats have characters to clear of statuses, and the scope
  // has to be entered before the search for props.
  explicit ArenaTest(LinkConditions link = {}, bool botsPlay = false)
      : match({.heroes = std::vector(6, 6), .link = link, .botsPlay = botsPlay}) {
    match.StartRound();
    scope.emplace(*match.Server().app);
    for (int seat = 1; seat <= 6; ++seat) Hero(seat).statusController->ClearAllStatuses();
    for (MapObjectEntity* prop : FindObjectsOfType<MapObjectEntity>()) prop->Runner().Despawn(prop->GetNetworkObject());
  }

  GameCharacter& Hero(int seat) const { return *match.Server().Seat(seat)->gameCharacter; }
  GameCharacter& Seen(int seat) const { return *match.Client(0).Seat(seat)->gameCharacter; }

  static EntityStatNetworked& Stat(const GameCharacter& hero, EntityStatType type) {
    return *hero.statsController->FindStat(type);
  }
  static float Hp(const GameCharacter& hero) { return Stat(hero, EntityStatType::Hp).Value(); }
  static float HpLost(const GameCharacter& hero) { return Stat(hero, EntityStatType::Hp).maxValue - Hp(hero); }
  static bool Has(const GameCharacter& hero, EntityStatusType status) {
    return hero.statusController->GetStatus(status)->IsActivated();
  }
  static Vec3 Place(const Component& component) { return component.GetTransform().Position(); }

  void Put(int seat, Vec3 position) const { Hero(seat).GetTransform().SetPosition(position); }
  void Give(int seat, EntityStatusType status, float seconds) const {
    Hero(seat).statusController->ApplyStatus({status, seconds});
  }
  // Enters the damage path directly, without a shot or a range check. A push goes along +x unless
  // another direction is given.
  void Hit(int attacker, int receiver, const DamageStats& stats, Vec3 direction = kRight) const {
    Hero(attacker).OnDamagingStarted(Hero(receiver), "Test", stats, Place(Hero(attacker)), direction);
  }

  TestMatch match;
  // Declared after match so that it is destroyed first and the server's application is left before
  // the match goes.
  std::optional<Application::Scope> scope;
};

}  // namespace tovake
