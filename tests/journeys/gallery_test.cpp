// Stages what a player sees of the heroes and arenas. Under scripts/screens, each is saved as a picture.
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "combat/entities/stats/stats_controller.h"
#include "platform/desktop/desktop.h"
#include "platform/graphics/camera.h"
#include "support/desktop/screenshots.h"
#include "support/engine/ui_driver.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

constexpr int kMostDrawCalls = 200;

// A match whose one client draws, pictures wanted or not, so that every effect's data is put to use.
class DrawnMatch : public TestMatch {
 public:
  explicit DrawnMatch(MatchSetup setup) : TestMatch(std::move(setup)), client(AddClient()) {
    (Screens::AreWanted() ? Screens::Prepare : EnableScreenshots)(*client.app);
    StartRound();
  }

  GameCharacter& OnHost(int seat) const { return *Server().Seat(seat)->gameCharacter; }

  void Snap(const std::string& name) {
    client.In([] {
      Desktop& desktop = *App().Find<Desktop>();
      desktop.DrawFrame();
      EXPECT_LE(desktop.DrawCalls(), kMostDrawCalls);
    });
    Screens::Save(*client.app, name);
  }

  RigPeer& client;
};

TEST(Gallery, HeroSheet) {
  TestApp app;
  const Application::Scope scope(app);
  Screens::Prepare(app);
  std::string cards;
  for (const GameCharacterId hero : EnumValues<GameCharacterId>()) {
    const CharacterDefinition& definition = *CharacterLibrary::instance()->GetCharacterDefinition(hero);
    const int place = static_cast<int>(hero);
    cards += fmt::format(R"(
      {0}:
        components: {{RectTransform: {{position: [{1}, {2}], size: [240, 330]}}, Image: {{sprite: art/ui/panel}}}}
        children:
          Figure:
            components:
              RectTransform: {{position: [0, 34], size: 256}}
              Image: {{sprite: resources/Versus Screen/MatchStart_{0}}}
          Name: {{components: {{RectTransform: {{position: [0, -104], size: [220, 40]}}, Text: {{text: {3}, font: Heading, size: 34}}}}}}
          Role: {{components: {{RectTransform: {{position: [0, -134], size: [220, 28]}}, Text: {{text: {4}, size: 21}}}}}})",
                         EnumName(hero), (place % 5 - 2) * 250, place < 5 ? 172 : -172,
                         definition.displayInfo.displayName, definition.displayInfo.roleName);
  }
  app.Spawn("components: {Camera: {backdrop: art/menu/stars}}");
  app.Spawn("\n    components: {Canvas: {}}\n    children:" + cards);
  app.RunFrames(2);
  Screens::Save(app, "heroes");
}

struct UltimateScene {
  GameCharacterId hero;
  float enemyDistance;
  double secondsIn;  // when it looks its best
};

class Ultimates : public testing::TestWithParam<UltimateScene> {};

TEST_P(Ultimates, InAction) {
  const auto [hero, enemyDistance, secondsIn] = GetParam();
  const int index = static_cast<int>(hero);
  MatchSetup setup{.mode = static_cast<GameModeType>(2 + index % 2), .botsPlay = false};
  for (const int step : {0, 3, 6, 1, 4, 7}) setup.heroes.push_back((index + step) % 10);
  DrawnMatch match(setup);
  match.RunFor(3.5);  // the protection of the first spawn wears off

  match.Server().In([&, enemyDistance = enemyDistance] {
    const Vec3 home(0, 0, -2.5f);
    const auto place = [&](int seat, float yaw, float distance) {
      const Vec3 offset = AngleAxis(yaw, kUp) * kForward * distance;
      match.OnHost(seat).GetTransform().SetPositionAndRotation(home + offset,
                                                               LookRotation(seat > 3 ? -offset : kForward));
    };
    place(1, 0, 0);
    place(2, -95, 3);
    place(4, 10, enemyDistance);
    place(5, -30, enemyDistance + 0.6f);
    place(6, 50, enemyDistance + 0.4f);
    EntityStatNetworked& charge = *match.OnHost(1).statsController->FindStat(EntityStatType::UltimateCharge);
    charge.SetBaseValue(1000);
  });
  match.RunFor(1);
  ASSERT_TRUE(UiDriver(*match.client.app, [&] { match.RunFrame(); }).Press("Controls/Ultimate"));
  match.RunFor(secondsIn);
  EXPECT_LT(match.OnHost(1).statsController->FindStat(EntityStatType::UltimateCharge)->Ratio(), 1);
  match.Snap("ultimate-" + EnumName(hero));
}

using enum GameCharacterId;
constexpr UltimateScene kUltimateScenes[] = {
    {GunBoy, 6, 0.8},    {OnePunch, 3, 0.5},   {Mercy, 3, 0.9},  {Supard, 2.6f, 0.42}, {Alan, 5, 0.7},
    {Mantis, 2.6f, 0.5}, {DragonGirl, 5, 1.1}, {Giant, 3, 0.45}, {Lycan, 3, 0.5},      {Monyet, 6, 0.95},
};
INSTANTIATE_TEST_SUITE_P(Gallery, Ultimates, testing::ValuesIn(kUltimateScenes),
                         [](const auto& scene) { return EnumName(scene.param.hero); });

class Arenas : public testing::TestWithParam<GameModeType> {};

TEST_P(Arenas, InMidFight) {
  DrawnMatch match({.mode = GetParam(), .seed = static_cast<uint64_t>(GetParam()), .autoplay = true});
  match.RunFor(2);
  const auto isCrowded = [&] {
    int inView = 0;
    for (int seat = 1; seat <= 6; ++seat) {
      const GameCharacter& hero = *match.client.Seat(seat)->gameCharacter;
      const Vec3 point = Camera::Main()->WorldToViewportPoint(hero.GetTransform().Position());
      inView += hero.IsAlive() && Rect{{0.15f, 0.15f}, {0.85f, 0.75f}}.Contains(point);
    }
    return inView >= 5 && match.client.LocalSeat()->gameCharacter->IsAlive();
  };
  ASSERT_TRUE(match.RunUntil([&] { return match.client.In(isCrowded); }, 90));
  match.RunFor(0.3);
  match.Snap("arena-" + EnumName(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Gallery, Arenas,
                         testing::Values(GameModeType::Deathmatch_3v3, GameModeType::GemGrab_3v3,
                                         GameModeType::ZoneCapture_3v3),
                         [](const auto& mode) { return EnumName(mode.param); });

}  // namespace
}  // namespace tovake
