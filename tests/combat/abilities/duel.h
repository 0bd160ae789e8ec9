#pragma once

#include <map>
#include <set>

#include "combat/entities/ability_slots.h"
#include "combat/entities/heroes/character_id.h"
#include "combat/entities/heroes/game_character.h"
#include "support/engine/ui_driver.h"
#include "support/game/test_match.h"

namespace tovake {

// A running match on open ground, in which one player on a client uses the on-screen controls and everybody else
// stands still. The hero stands at kHome and faces +z.
class Duel {
 public:
  using Slot = CharacterAbilityActionType;

  static constexpr int kHero = 1;  // seats
  static constexpr int kAlly = 2;
  static constexpr int kEnemy = 4;
  static constexpr int kOtherEnemy = 5;
  static constexpr Vec3 kHome{0, 0, -5};

  explicit Duel(GameCharacterId hero, LinkConditions link = {}, int clients = 1);

  GameCharacter& OnHost(int seat) const;
  GameCharacter& OnClient(int seat) const;
  static float Stat(const GameCharacter& hero, EntityStatType type = EntityStatType::Hp);
  // A number in an ability's description.
  float Described(const std::string& abilityId, std::string_view value = "damage") const;
  // These act on the host, and wait for the client to see it.
  void Place(int seat, Vec3 fromHome);
  void SetStat(int seat, EntityStatType type, float value);
  void Hit(int attacker, int victim, float damage);

  // Taps the slot's button, so that the aim is automatic.
  void Use(Slot slot);
  void RunFor(double seconds);

  TestMatch match;
  UiDriver ui;
  // By seat, since the start.
  std::map<int, std::vector<float>> hitsTaken;
  std::map<int, float> healedByHero;
  std::map<int, std::set<EntityStatusType>> statusesSeenByClient;

 private:
  void RunFrame();
};

}  // namespace tovake
