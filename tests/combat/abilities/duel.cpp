/*
 * Sets up a match with one chosen hero among idle ones, and records what happens to four of the
 * seats. Changes are made on the host, and frames are then run so that they reach the client. Hits
 * and heals come from host events, while statuses are sampled from the first client after each
 * frame that Duel itself runs.
 */
#include "combat/abilities/duel.h"

#include "combat/abilities/ability_definition.h"
#include "combat/entities/heroes/player_controller.h"
#include "combat/entities/stats/recovery.h"
#include "combat/entities/stats/stats_controller.h"
#include "combat/entities/stats/statuses.h"
#include "platform/physics/collider.h"

namespace tovake {
namespace {

constexpr int kSeats[] = {Duel::kHero, Duel::kAlly, Duel::kEnemy, Duel::kOtherEnemy};
constexpr double kTimeToArrive = 0.4;

// Lets the constructor start the round before the UI driver takes the client's app, which relies
// on match being declared ahead of ui.
Application& StartedClient(TestMatch& match) {
  match.StartRound();
  return *match.Client(0).app;
}

MatchSetup SetupFor(GameCharacterId hero, LinkConditions link, int clients) {
  const int other = static_cast<int>(GameCharacterId::DragonGirl);
  // The first entry belongs to seat 1, kHero; the other five seats are all DragonGirl.
  return {.clients = clients,
          .heroes = {static_cast<int>(hero), other, other, other, other, other},
          .link = link,
          .botsPlay = false};
}

// Walls, props and resting would each add something that the ability did not do.
void ClearTheGround() {
  for (Collider* collider : FindObjectsOfType<Collider>()) {
    const LayerMask inTheWay = LayerMask::Named("Obstacle") | LayerMask::Named("MapObject");
    if (inTheWay.Contains(collider->GetGameObject().layer)) collider->SetEnabled(false);
  }
  for (auto* resting : FindObjectsOfType<EntityLeaveBattleHpRecoverController>()) resting->enableRecover = false;
}

}  // namespace

Duel::Duel(GameCharacterId hero, LinkConditions link, int clients)
    : match(SetupFor(hero, link, clients)), ui(StartedClient(match), [this] { RunFrame(); }) {
  // Run on the match itself, so statuses from this time are not recorded.
  match.RunFor(3.5);  // the protection of the first spawn wears off
  match.Client(0).In(ClearTheGround);
  match.Server().In([this] {
    ClearTheGround();
    for (const int seat : kSeats) {
      OnHost(seat).DamageReceiveNetworkEvent.Subscribe(
          Owner::WholeRun(), [this, seat](GameEntity*, GameEntity*, const DamageProfileInfo& hit) {
            hitsTaken[seat].push_back(hit.damageStats.damage);
          });
      OnHost(seat).EntityHealedNetworkEvent.Subscribe(Owner::WholeRun(),
                                                      [this, seat](GameEntity* healer, GameEntity*, float amount) {
                                                        // Counts only healing whose healer is the hero,
                                                        // whoever receives it. Health regained in another
                                                        // way does not show up here.
                                                        if (healer == &OnHost(kHero)) healedByHero[seat] += amount;
                                                      });
    }
    // World coordinates, unlike those of Place; this takes the hero's two team mates out of the
    // way.
    for (const int seat : {kAlly, 3}) OnHost(seat).GetTransform().SetPosition({9, 0, -14});
  });
  Place(kHero, {});
}

GameCharacter& Duel::OnHost(int seat) const { return *match.Server().Seat(seat)->gameCharacter; }

GameCharacter& Duel::OnClient(int seat) const { return *match.Client(0).Seat(seat)->gameCharacter; }

float Duel::Stat(const GameCharacter& hero, EntityStatType type) {
  return hero.statsController->FindStat(type)->Value();
}

float Duel::Described(const std::string& abilityId, std::string_view value) const {
  return match.Server().In(
      [&] { return LoadAsset<AbilityDefinition>("abilities/" + abilityId)->GetCustomValue(value); });
}

void Duel::Place(int seat, Vec3 fromHome) {
  // The rotation is reset too, so whoever is placed faces +z again.
  match.Server().In([&] { OnHost(seat).GetTransform().SetPositionAndRotation(kHome + fromHome, {}); });
  RunFor(kTimeToArrive);
}

void Duel::SetStat(int seat, EntityStatType type, float value) {
  match.Server().In([&] { OnHost(seat).statsController->FindStat(type)->SetBaseValue(value); });
  RunFor(kTimeToArrive);
}

void Duel::Hit(int attacker, int victim, float damage) {
  match.Server().In([&] { OnHost(attacker).OnDamagingStarted(OnHost(victim), "Test", {.damage = damage}, {}, {}); });
  RunFor(kTimeToArrive);
}

void Duel::Use(Slot slot) {
  // Filling the charge also runs 0.4 s, so an ultimate is pressed that much later than other
  // slots.
  if (slot == Slot::Ultimate) SetStat(kHero, EntityStatType::UltimateCharge, 1000);
  ui.Press("Controls/" + (slot == Slot::SecondarySkill ? "Secondary" : EnumName(slot)));
}

void Duel::RunFor(double seconds) {
  for (int frames = RoundToInt(static_cast<float>(seconds * kTickRate)); frames > 0; --frames) RunFrame();
}

// Statuses are gathered after every frame and never removed, so even a brief one is remembered.
// Frames run through match directly, as with match.RunUntil, skip this step.
void Duel::RunFrame() {
  match.RunFrame();
  for (const int seat : kSeats) {
    for (const auto& [type, status] : OnClient(seat).statusController->statusLookup) {
      if (status->IsActivated()) statusesSeenByClient[seat].insert(type);
    }
  }
}

}  // namespace tovake
