/*
 * Checks how heroes are steered, by a player's keys and touches and by bots, in a match with
 * simulated delay. HeroControl feeds input to the client through a UiDriver, and compares the
 * client's predicted hero with the server's, using the largest correction as the measure of a
 * wrong prediction. Other cases cover target choice, spawn protection and the bots' path grid and
 * goals. Input and server changes take effect only as the match is run, so the cases alternate
 * between acting and stepping time.
 */
#include <map>
#include <set>

#include "combat/abilities/objects/projectile.h"
#include "combat/entities/ai/ai_controller.h"
#include "combat/entities/arena_test.h"
#include "combat/entities/heroes/character_action_controller.h"
#include "combat/entities/heroes/entity_animation.h"
#include "combat/entities/targeting.h"
#include "match/modes/capturable_zone.h"
#include "match/modes/spawn_points.h"
#include "support/engine/ui_driver.h"

namespace tovake {
namespace {

// The client plays with keys and mouse, a tenth of a second away from the server.
class HeroControl : public ArenaTest {
 protected:
  // The run after the move lets the client learn of the new place before a test starts to measure.
  HeroControl() : ArenaTest({.roundTrip = 0.1}) {
    Put(kOwn, {});
    match.RunFor(3);
  }

  // Presses the keys together and lets them go after the given time. The release is seen in the
  // next frame that is run, so a caller that wants the hero at rest runs the match further.
  void Hold(std::initializer_list<KeyCode> keys, double seconds) {
    for (const KeyCode key : keys) ui.SetKey(key, true);
    match.RunFor(seconds);
    for (const KeyCode key : keys) ui.SetKey(key, false);
  }
  // Records the largest distance by which the client's prediction had to be put right. It counts
  // from this call on, so call it after the moves made by Put, which the client cannot foresee.
  void WatchCorrections() {
    match.Client(0).Runner()->CorrectionEvent.Subscribe(
        Owner::WholeRun(), [this](float distance, int) { worstCorrection = std::max(worstCorrection, distance); });
  }
  size_t CountShots(const RigPeer& peer) const {
    return std::ranges::count_if(peer.In(FindObjectsOfType<Projectile>), &Projectile::IsAlive);
  }

  // The callback steps the whole match, so a gesture that needs frames also moves the server
  // along.
  UiDriver ui{*match.Client(0).app, [this] { match.RunFrame(); }};
  float worstCorrection = 0;
};

TEST_F(HeroControl, WalkingStartsAtOnceAndNeedsNoCorrection) {
  WatchCorrections();
  ui.SetKey(KeyCode::W, true);
  match.RunFrame();
  // One frame is shorter than the trip to the server, so the client's hero has moved by prediction
  // while the server's still stands.
  EXPECT_GT(Length(Place(Seen(kOwn))), 0.005f);
  EXPECT_LT(Length(Place(Hero(kOwn))), 0.001f);

  // W is still down from above; this call is what releases it. The wait afterwards lets the last
  // input reach the server.
  Hold({KeyCode::W}, 0.6);
  match.RunFor(0.6);
  // The camera of this side looks along yaw -45, so up on the screen is -x and +z in the world.
  EXPECT_LT(Angle(Place(Hero(kOwn)), Vec3(-1, 0, 1)), 1);
  EXPECT_GT(Length(Place(Hero(kOwn))), 2.5f);
  EXPECT_LT(worstCorrection, 0.005f);
}

TEST_F(HeroControl, AHeroSlidesAlongAWall) {
  // Walking with W would lower x and raise z alike. The wall holds x near -10, while z must go on
  // growing.
  Put(kOwn, {-9.5f, 0, 11});
  match.RunFor(0.3);
  Hold({KeyCode::W}, 0.6);
  EXPECT_GT(Place(Seen(kOwn)).x, -10.1f);
  EXPECT_GT(Place(Seen(kOwn)).z, 12);
}

TEST_F(HeroControl, StunAndBindStopWalkingAndSlowIsPredicted) {
  for (const EntityStatusType status : {EntityStatusType::Stun, EntityStatusType::Bind}) {
    Give(kOwn, status, 1);
    Hold({KeyCode::W}, 0.5);
    // With the half second of walking this makes 1.1 seconds, so the status of 1 second is over
    // before the next one is given.
    match.RunFor(0.6);
    EXPECT_LT(Length(Place(Hero(kOwn))), 0.01f) << EnumName(status);
  }

  Give(kOwn, EntityStatusType::Slow, 0.7f);
  match.RunFor(0.3);
  WatchCorrections();
  // After the wait, 0.4 seconds of the slow are left, and the walk lasts 0.8. The client must
  // therefore foresee both the slowed pace and the return to full speed.
  Hold({KeyCode::S}, 0.8);
  EXPECT_LT(worstCorrection, 0.005f);
}

TEST_F(HeroControl, ATapShootsAtTheNearestEnemyAtOnceAndOnlyOnce) {
  Put(kEnemy, {4, 0, 0});
  Put(kEnemy + 1, {-6, 0, 0});
  match.RunFor(0.5);
  ASSERT_TRUE(ui.Press("Controls/Normal"));

  size_t mostSeen = 0, mostReal = 0;
  int firstSeen = -1, firstReal = -1;
  // Keeps, for client and server, the highest number of live shots and the first frame with one.
  // Equal maxima mean that the predicted shot did not stand beside a second copy of itself.
  for (int frame = 0; frame < 90; ++frame) {
    match.RunFrame();
    mostSeen = std::max(mostSeen, CountShots(match.Client(0)));
    mostReal = std::max(mostReal, CountShots(match.Server()));
    if (firstSeen < 0 && mostSeen > 0) firstSeen = frame;
    if (firstReal < 0 && mostReal > 0) firstReal = frame;
  }
  EXPECT_EQ(firstSeen, 0) << "the own shot starts in the frame of the tap";
  EXPECT_GT(firstReal, 0);
  EXPECT_EQ(mostSeen, mostReal);
  EXPECT_GT(HpLost(Hero(kEnemy)), 0);
  EXPECT_EQ(HpLost(Hero(kEnemy + 1)), 0);
}

TEST_F(HeroControl, OneCanAimByHandWhileWalking) {
  // This enemy is nearer, 3 against about 4.2, so an unaimed shot would go to it. The drag to the
  // right has to override that choice. A walks towards -x and -z meanwhile, which the check on z
  // confirms.
  Put(kEnemy, {-3, 0, 0});
  Put(kEnemy + 1, {3, 0, 3});  // to the right on the screen
  match.RunFor(0.5);
  ui.SetKey(KeyCode::A, true);
  ASSERT_TRUE(ui.Hold("Controls/Normal"));
  ui.Move({90, 0});
  match.RunFor(0.1);
  ui.Release();
  match.RunFor(0.1);
  ui.SetKey(KeyCode::A, false);
  match.RunFor(1);

  EXPECT_LT(Place(Hero(kOwn)).z, -0.3f);
  EXPECT_EQ(HpLost(Hero(kEnemy)), 0);
  EXPECT_GT(HpLost(Hero(kEnemy + 1)), 0);
}

TEST_F(HeroControl, TheyAreDeadWhileTheHeroIsAndItsWayHomeIsForeseen) {
  WatchCorrections();
  Hit(kEnemy, kOwn, {.damage = 9000});
  match.RunFor(1);
  EXPECT_FALSE(ui.CanPress("Controls/Normal"));
  // In all 5.5 seconds after the blow, by when the hero is back. The jump home is longer than 10
  // units and yet must not show up as a correction.
  match.RunFor(4.5);
  EXPECT_TRUE(ui.CanPress("Controls/Normal"));
  EXPECT_TRUE(Seen(kOwn).IsAlive());
  EXPECT_GT(Length(Place(Seen(kOwn))), 10);
  EXPECT_LT(worstCorrection, 0.005f);
}

using Targeting = ArenaTest;

TEST_F(Targeting, PassesOverAlliesWallsTheUnseenAndTheDistant) {
  struct Case {
    const char* what;
    Vec3 enemy;
    bool isInvisible, isFound;
  };
  Put(kOwn, {0, 0, 7});
  Put(kAlly, {1, 0, 7});
  // Seats 5 and 6 go to x 0 and 1 at z -13, some 20 units off, so that seat 4 is the one enemy in
  // question.
  for (const int seat : {kEnemy + 1, kEnemy + 2}) Put(seat, {seat - 5.0f, 0, -13});
  // The hero is at z 7. The enemy in the open is 6 away and the one behind the wall just 4, so
  // distance does not explain the miss; the distant one is 11 away. The ally at 1 is nearer than
  // all of them. The invisible case comes last because its status of 5 seconds is not taken off
  // again.
  for (const Case& test : {Case{"in the open", {0, 0, 1}, false, true}, Case{"behind a wall", {0, 0, 11}, false, false},
                           Case{"too far", {0, 0, -4}, false, false}, Case{"invisible", {0, 0, 1}, true, false}}) {
    Put(kEnemy, test.enemy);
    if (test.isInvisible) Give(kEnemy, EntityStatusType::Invisible, 5);
    match.RunFor(0.3);
    EXPECT_EQ(Hero(kOwn).targetingController->GetCurrentTarget(), test.isFound ? &Hero(kEnemy).GetTransform() : nullptr)
        << test.what;
  }
}

class Bots : public ArenaTest {
 protected:
  Bots() : ArenaTest({.roundTrip = 0.1}, true) {}
};

TEST_F(Bots, FindTheirEnemiesUseEveryAbilityAndAreSeenToAct) {
  std::set<CharacterAbilityActionType> slotsUsed;
  std::set<int> statesSeen;
  std::set<int> seenDead, seenBack;
  std::map<int, float> seenWalking;  // how far the client saw each bot go, teleports left out
  std::map<int, Vec3> lastSeen;
  for (int frame = 0; frame < 60 * kTickRate && match.IsRoundRunning(); ++frame) {
    match.RunFrame();
    for (int seat = kAlly; seat <= 6; ++seat) {
      slotsUsed.insert(Hero(seat).actionController->currentExecutingAbilityType);
      Animator& animator = *Seen(seat).animController->anim;
      statesSeen.insert(animator.GetInteger(EntityAnimationHashes::StateId_Layer0));
      statesSeen.insert(animator.GetInteger(EntityAnimationHashes::StateId_Layer1));
      const bool isShown = Seen(seat).mainDisplay->IsActiveSelf();
      // A bot counts as back only if it was seen hidden earlier, so the order of these two lines
      // matters.
      if (!isShown) seenDead.insert(seat);
      if (isShown && seenDead.contains(seat)) seenBack.insert(seat);
      const Vec3 place = Place(Seen(seat));
      // A step of 1 or more in a single frame is taken for a teleport. Since the last place is
      // also kept while a bot is hidden, the jump home at a respawn is left out too.
      if (isShown && lastSeen.contains(seat) && Distance(place, lastSeen[seat]) < 1) {
        seenWalking[seat] += Distance(place, lastSeen[seat]);
      }
      lastSeen[seat] = place;
    }
  }
  constexpr int kAttackState = 10;
  // One more than the slots, because the value the field holds between abilities is collected as
  // well.
  EXPECT_EQ(slotsUsed.size(), kAbilitySlotCount + 1u);
  EXPECT_THAT(statesSeen, testing::IsSupersetOf({EntityAnimationStateId::Movement, kAttackState}));
  EXPECT_FALSE(seenDead.empty());
  EXPECT_FALSE(seenBack.empty()) << "nobody was seen to respawn";
  // The map gives 0 for a bot that was never seen to walk, so such a seat fails the check by its
  // number.
  for (int seat = kAlly; seat <= 6; ++seat) EXPECT_GT(seenWalking[seat], 10) << "seat " << seat;
}

using RespawnProtection = ArenaTest;

TEST_F(RespawnProtection, NobodyAimsAtARevivedHeroUntilItsProtectionEnds) {
  Hit(kOwn, kEnemy, {.damage = 9000});
  ASSERT_TRUE(match.RunUntil([&] { return Hero(kEnemy).IsAlive(); }, 10));
  EXPECT_TRUE(Has(Hero(kEnemy), EntityStatusType::InvulnerableFlash));
  // Alive and yet no target: being alive alone must not be enough for aiming.
  EXPECT_FALSE(Hero(kEnemy).CanTargeted());
  match.RunFor(3.1);
  EXPECT_TRUE(Hero(kEnemy).CanTargeted());
}

// A bot that beat a team waits nowhere near where that team comes back.
TEST(BotGrid, NoPointLiesOnASpawn) {
  for (const GameModeType mode : kOnlineGameModes) {
    TestMatch match({.mode = mode});
    match.StartRound();
    match.Server().In([&] {
      const auto* grid = Entity::Ai::AiDataGridController::instance();
      ASSERT_TRUE(grid) << EnumName(mode);
      // Without this an empty grid would pass the check below, which asks for no points near a
      // spawn.
      EXPECT_FALSE(grid->GetDataPointsInRange({}, 30).empty()) << EnumName(mode);
      for (const Ref<Transform>& spawn : EnvironmentQuerySystem::instance()->spawnPointsByPlayerIndex) {
        EXPECT_THAT(grid->GetDataPointsInRange(spawn->Position(), 3), testing::IsEmpty()) << EnumName(mode);
      }
    });
  }
}

using BotMover = ArenaTest;

TEST_F(BotMover, ForgetsWhereItWasGoingWhenNoWayLeadsThereAndWhenItsHeroRespawns) {
  Put(kEnemy, {4, 0, 0});
  match.RunFor(3);
  Entity::Ai::AiMover& mover = *Hero(kEnemy).GetComponent<PlayerController>()->aiController->mover;
  mover.SetTargetPoint({});
  EXPECT_GT(Length(mover.GetMoveValue()), 0.9f);
  // The goal set before is still in force here. A failed search must clear it, or the bot would go
  // on towards the old point.
  mover.SetTargetPoint({500, 0, 500});  // far off the arena
  EXPECT_EQ(mover.GetMoveValue(), Vec2());

  // The goal is set again because the failed search removed it; otherwise the check after the
  // respawn would hold without any reset.
  mover.SetTargetPoint({});
  Hit(kOwn, kEnemy, {.damage = 9000});
  ASSERT_TRUE(match.RunUntil([&] { return Hero(kEnemy).IsAlive(); }, 10));
  EXPECT_EQ(mover.GetMoveValue(), Vec2());
}

// Bots of either side go for what scores in these modes: each side takes a zone, or picks up a gem, soon after the
// start. The client's seat stands still, as a new player's might, or plays by itself, which knows nothing of the goals.
struct ObjectiveCase {
  GameModeType mode;
  bool autoplay;
};

class BotObjectives : public testing::TestWithParam<ObjectiveCase> {};

TEST_P(BotObjectives, BotsOfBothSidesGoForTheGoal) {
  const auto [mode, autoplay] = GetParam();
  TestMatch match({.mode = mode, .autoplay = autoplay, .botsPlay = true});
  match.StartRound();
  const RigPeer& server = match.Server();
  std::set<int> sidesThatScored;
  // Sides are gathered over time and stay in the set, so the two need not hold a zone or a gem at
  // the same moment, and one that loses it again still counts.
  const auto bothScored = [&] {
    for (const int team : {kTeamA, kTeamB}) {
      const bool hasGoal = server.In([&] {
        const GameplayManager& gameplay = *server.Gameplay();
        if (mode == GameModeType::ZoneCapture_3v3) {
          return std::ranges::any_of(gameplay.zones, [&](const auto& zone) { return zone->CapturedTeamId == team; });
        }
        return std::ranges::any_of(gameplay.GetAllPlayerData(), [&](const PlayerController* player) {
          return player->teamId == team && player->GemCount > 0;
        });
      });
      if (hasGoal) sidesThatScored.insert(team);
    }
    return sidesThatScored.size() == 2;
  };
  EXPECT_TRUE(match.RunUntil(bothScored, 40))
      << "only team " << (sidesThatScored.empty() ? 0 : *sidesThatScored.begin());
}

INSTANTIATE_TEST_SUITE_P(Modes, BotObjectives,
                         testing::Values(ObjectiveCase{GameModeType::GemGrab_3v3, false},
                                         ObjectiveCase{GameModeType::GemGrab_3v3, true},
                                         ObjectiveCase{GameModeType::ZoneCapture_3v3, false},
                                         ObjectiveCase{GameModeType::ZoneCapture_3v3, true}),
                         [](const auto& info) {
                           // Each mode occurs twice, so the suffix is needed to keep the test
                           // names unique.
                           return EnumName(info.param.mode) + (info.param.autoplay ? "_Autoplay" : "_StandingStill");
                         });

}  // namespace
}  // namespace tovake
