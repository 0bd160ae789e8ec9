// Stages what a player sees of the heroes and arenas. Under scripts/screens, each is saved as a picture.
#include "backend/holders/data_holders.h"
#include "combat/entities/display/damage_visuals.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/game_character.h"
#include "combat/entities/heroes/player_controller.h"
#include "combat/entities/stats/stats_controller.h"
#include "framework/ui/widgets/layout_components.h"
#include "platform/desktop/desktop.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/particle_system.h"
#include "platform/ui/canvas.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "support/desktop/screenshots.h"
#include "support/engine/ui_driver.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

constexpr int kMostDrawCalls = 200;

// Six different heroes.
std::vector<int> LineUp(int first) {
  std::vector<int> heroes = {0, 3, 6, 1, 4, 7};
  for (int& hero : heroes) hero = (hero + first) % CharacterLibrary::CharacterCount;
  return heroes;
}

// A match whose one client draws, pictures wanted or not, so that every effect's data is put to use.
class DrawnMatch : public TestMatch {
 public:
  explicit DrawnMatch(MatchSetup setup, std::string name = "Robin") : TestMatch(std::move(setup)), client(AddClient()) {
    (Screens::AreWanted() ? Screens::Prepare : EnableScreenshots)(*client.app);
    client.Manager().playerLocalData->profileDataSO->holder.currentData.playerName = std::move(name);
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
              RectTransform: {{position: [0, 40], size: 224}}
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

float Health(const GameCharacter& hero) { return hero.statsController->FindStat(EntityStatType::Hp)->Ratio(); }

struct UltimateScene {
  GameCharacterId hero;
  float enemyDistance;
  double secondsIn;             // when it looks its best
  bool showsInAttacks = false;  // and for certain only after a knockout
};

class Ultimates : public testing::TestWithParam<UltimateScene> {};

TEST_P(Ultimates, InAction) {
  const auto [hero, enemyDistance, secondsIn, showsInAttacks] = GetParam();
  const int index = static_cast<int>(hero);
  DrawnMatch match({.mode = static_cast<GameModeType>(2 + index % 3), .heroes = LineUp(index), .botsPlay = false});
  match.RunFor(3.5);  // the protection of the first spawn wears off

  match.Server().In([&, enemyDistance = enemyDistance] {
    const Vec3 home(0, 0, -2.5f);
    // Seen by the camera, the farthest enemy would stand straight above the hero, with his name under the score: the
    // stage is turned a little to the right.
    constexpr float kTurn = 10;
    const auto place = [&](int seat, float yaw, float distance) {
      const Vec3 offset = AngleAxis(yaw + kTurn, kUp) * kForward * distance;
      match.OnHost(seat).GetTransform().SetPositionAndRotation(
          home + offset, LookRotation(seat > 3 ? -offset : AngleAxis(kTurn, kUp) * kForward));
    };
    place(1, 0, 0);
    place(2, -95, 3);
    place(4, 10, enemyDistance);
    place(5, -25, enemyDistance + 0.3f);
    place(6, 45, enemyDistance + 0.4f);
    EntityStatNetworked& charge = *match.OnHost(1).statsController->FindStat(EntityStatType::UltimateCharge);
    charge.SetBaseValue(1000);
  });
  match.RunFor(1);
  UiDriver ui(*match.client.app, [&] { match.RunFrame(); });
  ASSERT_TRUE(ui.Press("Controls/Ultimate"));
  if (showsInAttacks) {
    match.RunFor(0.6);
    match.Server().In([&] { match.OnHost(1).OnDamagingStarted(match.OnHost(6), "", {.damage = 9999}, {}, {}); });
    match.RunFor(1.2);
    ASSERT_TRUE(ui.Press("Controls/Normal"));
  }
  match.RunFor(secondsIn);
  EXPECT_LT(Health(match.OnHost(4)), 1) << "the picture shows no hit";
  match.Snap("ultimate-" + EnumName(hero));
}

using enum GameCharacterId;
constexpr UltimateScene kUltimateScenes[] = {
    {GunBoy, 5.5f, 0.8}, {OnePunch, 2.6f, 0.38, true}, {Mercy, 3, 0.9},  {Supard, 2.6f, 0.62}, {Alan, 5, 0.7},
    {Mantis, 2.6f, 0.5}, {DragonGirl, 5, 1.1},         {Giant, 3, 0.62}, {Lycan, 3, 0.62},     {Monyet, 5.5f, 0.95},
};
INSTANTIATE_TEST_SUITE_P(Gallery, Ultimates, testing::ValuesIn(kUltimateScenes),
                         [](const auto& scene) { return EnumName(scene.param.hero); });

TEST(Gallery, AnUnseenHeroShowsFaintlyToHerOwnPlayer) {
  DrawnMatch match({.heroes = LineUp(static_cast<int>(Mantis)), .botsPlay = false});
  match.RunFor(3.5);
  UiDriver ui(*match.client.app, [&] { match.RunFrame(); });
  ASSERT_TRUE(ui.Press("Controls/Secondary"));
  match.RunFor(0.8);
  const Transform& hero = match.client.LocalSeat()->gameCharacter->GetTransform();
  EXPECT_TRUE(hero.Find("Display/OwnView/Ghost")->GetGameObject().IsActiveInHierarchy());
  match.Snap("unseen");
}

// The card about one's own hero lists what is on it: here the charges that a pounce leaves.
TEST(Gallery, TheHeroCardListsTheBuffsOnTheHero) {
  DrawnMatch match({.heroes = LineUp(static_cast<int>(Mantis)), .botsPlay = false});
  match.RunFor(3.5);
  UiDriver ui(*match.client.app, [&] { match.RunFrame(); });
  ASSERT_TRUE(ui.Press("Controls/Skill"));
  match.RunFor(0.5);
  ASSERT_TRUE(ui.Press("Info"));
  match.RunFor(0.6);
  EXPECT_THAT(ui.VisibleTexts(), testing::Contains("Honed - 3"));
  match.Snap("hero-info");
  ASSERT_TRUE(ui.Press("Abilities"));
  match.RunFor(0.6);
  match.Snap("hero-abilities");
}

// Leaving a match costs trophies, so the button asks first, over the fight's labels; staying goes back to the fight.
TEST(Gallery, LeavingTheMatchAsksFirst) {
  DrawnMatch match({.botsPlay = false});
  UiDriver ui(*match.client.app, [&] { match.RunFrame(); });
  const auto namesAreDrawn = [&] {
    return match.client.In([&] {
      const Transform& head = *match.client.LocalSeat()->gameCharacter->GetTransform().Find("Display/Head");
      return head.GetGameObject().GetComponent<Canvas>()->IsEnabled();
    });
  };
  ASSERT_TRUE(ui.Press("Quit"));
  match.RunFor(0.6);
  EXPECT_THAT(ui.VisibleTexts(), testing::Contains("Leave the match?"));
  EXPECT_FALSE(namesAreDrawn());
  match.Snap("leave-prompt");
  ASSERT_TRUE(ui.Press("QuitPrompt/Stay"));
  match.RunFor(0.6);
  EXPECT_THAT(ui.VisibleTexts(), testing::Not(testing::Contains("Leave the match?")));
  EXPECT_TRUE(namesAreDrawn());
  EXPECT_TRUE(match.client.In([] { return NetworkingManager::instance()->Runner() != nullptr; }));
}

// A label over the arena as it is drawn: its footprint on the screen where it has been placed, in pixels.
struct DrawnLabel {
  Rect rect;
  float rise;                         // how far a number's text rises out of it, kept clear of names and bars
  const DamageNumberDisplay* number;  // none for a name or a bar
};

std::vector<DrawnLabel> DrawnLabels() {
  const Camera& camera = *Camera::Main();
  std::vector<DrawnLabel> drawn;
  for (const ScreenLabelPlacement* label : FindObjectsOfType<ScreenLabelPlacement>()) {
    const Transform& transform = label->GetTransform();
    const Canvas* canvas = label->GetComponentInParent<Canvas>();
    if (transform.LocalScale() == Vec3() || label->footprint == Vec2() || (canvas && !canvas->IsEnabled())) continue;
    const Vec3 seen = camera.WorldToScreenPoint(transform.Position());
    const Vec3 unitAbove = transform.Position() + camera.GetTransform().Up() * transform.WorldScale().y;
    const float pixelsPerUnit = std::abs(camera.WorldToScreenPoint(unitAbove).y - seen.y);
    const Vec2 half = label->footprint * pixelsPerUnit / 2.0f;
    if (seen.z > 0) {
      drawn.push_back({{Vec2(seen) - half, Vec2(seen) + half},
                       label->rise * pixelsPerUnit,
                       label->GetComponentInParent<DamageNumberDisplay>()});
    }
  }
  return drawn;
}

// Tells of each number that covers another, or whose text, risen, covers a name or a bar.
void ExpectNoNumberCoversALabel(const std::vector<DrawnLabel>& drawn, const std::string& when) {
  constexpr float kTolerance = 0.5f;  // pixels
  const auto overlap = [](const Rect& a, const Rect& b) {
    return a.min.x < b.max.x - kTolerance && b.min.x < a.max.x - kTolerance && a.min.y < b.max.y - kTolerance &&
           b.min.y < a.max.y - kTolerance;
  };
  for (const DrawnLabel& number : drawn) {
    if (!number.number) continue;
    const Rect risen{number.rect.min, number.rect.max + Vec2(0, number.rise)};
    for (const DrawnLabel& other : drawn) {
      if (&other == &number) continue;
      EXPECT_FALSE(overlap(other.number ? number.rect : risen, other.rect))
          << when << ": a number at " << number.rect.Center().x << ", " << number.rect.Center().y << " covers "
          << (other.number ? "a number" : "a name or bar") << " at " << other.rect.Center().x << ", "
          << other.rect.Center().y;
    }
  }
}

// The numbers over the arena now, each with whether it is drawn: one that waits for room is not.
std::vector<std::pair<const DamageNumberDisplay*, bool>> NumbersInView() {
  std::vector<std::pair<const DamageNumberDisplay*, bool>> numbers;
  for (const ScreenLabelPlacement* label : FindObjectsOfType<ScreenLabelPlacement>()) {
    if (const DamageNumberDisplay* number = label->GetComponentInParent<DamageNumberDisplay>()) {
      numbers.emplace_back(number, label->GetTransform().LocalScale() != Vec3());
    }
  }
  return numbers;
}

// Six heroes in a scrum, each hit six times within a third of a second: every number shown should be readable and by
// its own hero, none should cover another or a name, and none that has been drawn should blink out before its time, as
// the heroes jostle.
TEST(Gallery, ACrowdedFightKeepsItsNumbersApart) {
  DrawnMatch match({.mode = GameModeType::Deathmatch_3v3, .heroes = LineUp(2), .botsPlay = false});
  match.RunFor(3.5);  // the protection of the first spawn wears off
  const Vec3 spots[] = {{0, 0, -2.5f}, {-2.2f, 0, -3.2f}, {2.2f, 0, -3}, {-1, 0, 0.3f}, {1.4f, 0, 0.6f}, {0, 0, 3}};
  // The heroes of a scrum jostle: each circles its spot, so that names and numbers keep crossing.
  double jostle = 0;
  const auto placeHeroes = [&] {
    match.Server().In([&] {
      for (int seat = 1; seat <= 6; ++seat) {
        const double turn = jostle * (2 + 0.3 * seat) + seat;
        const Vec3 offset(static_cast<float>(std::cos(turn)), 0, static_cast<float>(std::sin(turn)));
        match.OnHost(seat).GetTransform().SetPosition(spots[seat - 1] + offset * 0.9f);
      }
    });
  };
  placeHeroes();
  match.RunFor(0.5);
  const float blows[] = {212, 185, 460, 96, 318};
  int frame = 0;
  int mostShown = 0;
  // Of each number, whether it has been drawn, and whether it was in the frame before. Every number lives longer than
  // the blows and the look after them take, so none is reused from its pool meanwhile.
  std::map<const DamageNumberDisplay*, std::pair<bool, bool>> wasSeen;
  int blinkedOut = 0;
  const auto look = [&] {
    const std::vector<DrawnLabel> drawn = match.client.In(DrawnLabels);
    ExpectNoNumberCoversALabel(drawn, fmt::format("frame {}", frame));
    mostShown = std::max(mostShown, static_cast<int>(std::ranges::count_if(drawn, &DrawnLabel::number)));
    std::map<const DamageNumberDisplay*, std::pair<bool, bool>> seen;
    for (const auto [number, isDrawn] : match.client.In(NumbersInView)) {
      const auto [hasBeenSeen, wasDrawn] = wasSeen[number];
      if (wasDrawn && !isDrawn) {
        ++blinkedOut;
        ADD_FAILURE() << "frame " << frame << ": a number that was drawn is not";
      }
      seen[number] = {hasBeenSeen || isDrawn, isDrawn};
    }
    wasSeen = std::move(seen);
    ++frame;
  };
  // A peer shows one hit of each state it hears of, so each blow lands a few ticks after the one before.
  for (int blow = 0; blow < 6; ++blow) {
    match.Server().In([&] {
      for (int seat = 1; seat <= 6; ++seat) {
        const int attacker = (seat > 3 ? 1 : 4) + blow % 3;
        const float damage = blows[(seat + blow) % std::size(blows)];
        match.OnHost(attacker).OnDamagingStarted(match.OnHost(seat), "", {.damage = damage}, {}, {});
      }
    });
    for (int step = 0; step < 3; ++step) {
      jostle += 1 / 60.0;
      placeHeroes();
      match.RunFor(1 / 60.0);
      look();
    }
  }
  match.Snap("crowded-fight");
  for (int step = 0; step < 30; ++step) {
    jostle += 1 / 60.0;
    placeHeroes();
    match.RunFor(1 / 60.0);
    look();
  }
  EXPECT_GE(mostShown, 12) << "the scrum shows a number over each hero, and more over most";
  EXPECT_EQ(blinkedOut, 0) << "numbers drawn and then hidden before their time";
}

// A name as long as a new player's, over a hero that carries gems, beside a teammate who carries more.
TEST(Gallery, GemCarriersKeepTheirWholeNames) {
  DrawnMatch match({.mode = GameModeType::GemGrab_3v3, .heroes = LineUp(1), .botsPlay = false}, "Player315721");
  match.RunFor(3.5);
  match.Server().In([&] {
    for (int gem = 0; gem < 12; ++gem) match.Server().Seat(1 + gem % 2)->GemCollected();
  });
  match.RunFor(0.5);
  match.Snap("gem-carriers");
}

int Liveliness(const RigPeer& client) {
  if (!client.LocalSeat()->gameCharacter->IsAlive()) return 0;
  const auto isInView = [](Vec3 place) {
    return Rect{{0.2f, 0.15f}, {0.78f, 0.72f}}.Contains(Camera::Main()->WorldToViewportPoint(place));
  };
  std::vector<Vec3> heroes;
  for (int seat = 1; seat <= 6; ++seat) {
    const GameCharacter& hero = *client.Seat(seat)->gameCharacter;
    const Vec3 place = hero.GetTransform().Position();
    const bool isClear = std::ranges::none_of(heroes, [&](Vec3 other) { return Distance(place, other) < 2.2f; });
    if (hero.IsAlive() && isInView(place) && isClear) heroes.push_back(place);
  }
  const int64_t effects = std::ranges::count_if(FindObjectsOfType<ParticleSystem>(), [&](ParticleSystem* system) {
    return !system->Particles().empty() && isInView(system->GetTransform().Position());
  });
  return static_cast<int>(std::ssize(heroes) * (8 + std::min<int64_t>(effects, 16)));
}

class Arenas : public testing::TestWithParam<GameModeType> {};

TEST_P(Arenas, InMidFight) {
  DrawnMatch match({.mode = GetParam(), .heroes = LineUp(3 * static_cast<int>(GetParam())), .autoplay = true});
  match.RunFor(2);
  // The picture is of the liveliest moment: many heroes in view, each clear of the others, and many effects.
  int best = 0;
  for (int moment = 0; moment < 200; ++moment) {
    match.RunFor(0.2);
    const int liveliness = match.client.In([&] { return Liveliness(match.client); });
    if (liveliness > best) match.Snap("arena-" + EnumName(GetParam()));
    best = std::max(best, liveliness);
  }
  EXPECT_GT(best, 0);
}

INSTANTIATE_TEST_SUITE_P(Gallery, Arenas,
                         testing::Values(GameModeType::Deathmatch_3v3, GameModeType::GemGrab_3v3,
                                         GameModeType::ZoneCapture_3v3),
                         [](const auto& mode) { return EnumName(mode.param); });

}  // namespace
}  // namespace tovake
