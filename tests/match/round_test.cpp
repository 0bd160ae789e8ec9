/*
 * Takes staged rounds from matchmaking through the fight to the results and the home scene, and
 * checks both the host's figures and the texts that two players see. blue is the screen of client
 * 0 on seat 1 of team 1, red that of client 1 on seat 4 of team 2. Tests change state on the host,
 * through OnHost, Hit and Kill among others, then run time on so that it reaches the clients
 * before their screens are read.
 */
#include "match/modes/map_object_entity.h"
#include "match/round/player_round_data.h"
#include "match/round/round_controller.h"
#include "match/round/round_states.h"
#include "match/screens/round_start.h"
#include "match/screens/score_bar.h"
#include "match/staged_round.h"
#include "platform/graphics/screen.h"
#include "platform/net/link/links.h"
#include "platform/scene/scenes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "session/host_network_object.h"
#include "session/networking_manager.h"

namespace tovake {
namespace {

using testing::Contains;
using testing::Not;
using Round = StagedRound;

// The texts that float over the arena and are drawn this frame.
int WorldTextsOn(RigPeer& peer) {
  // In runs the count as that peer, so App() inside finds its canvases and not those of another.
  return peer.In([] {
    return std::ranges::count_if(App().Get<CanvasSystem>().Items(), [](const CanvasSystem::Item& item) {
      return item.state.canvas->mode == Canvas::Mode::World && dynamic_cast<const Text*>(item.graphic.Get());
    });
  });
}

TEST_F(Round, TheCountdownGoesFromLineUpsToTheFight) {
  match.Matchmake();
  ASSERT_TRUE(match.RunUntil([&] { return match.Client(1).LocalSeat(); }));
  // Given before the round runs, these points must not count: the last line of the test finds a
  // score of 0.
  OnHost([&] { Seat(1).AddScore(5); });
  EXPECT_TRUE(red.Sees("client0"));
  match.RunFor(2.5);
  EXPECT_EQ(red.TextOf("Team1/First/Name"), "client0");
  EXPECT_EQ(red.TextOf("Team2/First/Name"), "client1");

  EXPECT_TRUE(red.Sees(Mode().description));
  EXPECT_TRUE(red.Sees("TOVAKE!"));
  EXPECT_EQ(red.TextOf("Clock/Time"), " 03:00");
  EXPECT_FALSE(match.Client(1).LocalSeat()->CanControl());
  ASSERT_TRUE(match.RunUntil([&] { return match.Client(1).LocalSeat()->CanControl(); }, 2.2));
  match.RunFor(1.5);
  EXPECT_FALSE(red.Find("RoundStart"));
  // About 1.5 seconds after control is given, some 178.5 seconds are left, and the clock drops the
  // fraction.
  EXPECT_EQ(red.TextOf("Clock/Time"), " 02:58");
  EXPECT_EQ(match.Server().Score(1), 0);
}

TEST_F(Round, APlayerWhoNeverConfirmsHoldsItUpOnlyUntilTheTimeOut) {
  match.Matchmake();
  ASSERT_TRUE(match.RunUntil([&] { return match.Server().Manager().hostNetworkObject; }));
  // Each setting needs its object first, hence the waits between the steps. With the client's
  // automatic confirmation put off, the host's timeout of 10 seconds and the delays around it
  // bring the start between 16 and 18 seconds after the last setting.
  match.Server().Manager().hostNetworkObject->GetComponent<RoundPreStartState>()->clientWaitingTimeout = 10;
  ASSERT_TRUE(match.RunUntil([&] { return match.Client(1).Gameplay(); }));
  match.Client(1).In(
      [] { FindObject("Screen/RoundStart")->GetComponent<RoundPreStartUIController>()->autoContinueDelayTime = 999; });
  EXPECT_FALSE(match.RunUntil([&] { return match.IsRoundRunning(); }, 16));
  EXPECT_TRUE(match.RunUntil([&] { return match.IsRoundRunning(); }, 2));
}

TEST_F(Round, APlayerWhoFinishesLoadingAfterTheStartJoinsIn) {
  match.Matchmake();
  ASSERT_TRUE(match.RunUntil([&] { return match.Server().Manager().hostNetworkObject; }));
  RoundPreStartState& preStart = *match.Server().Manager().hostNetworkObject->GetComponent<RoundPreStartState>();
  preStart.clientWaitingTimeout = preStart.startRoundDelay = 1;
  RigPeer& late = match.Client(1);
  ASSERT_TRUE(match.RunUntil([&] { return late.app->Get<Scenes>().IsLoading(); }));
  // The client is stopped in the middle of loading, and the host's two waits were cut to 1 so that
  // the round soon starts without it. Once it runs again it has to get past the start screen and
  // have its controls within 2 seconds.
  late.isFrozen = true;
  ASSERT_TRUE(match.RunUntil([&] { return match.IsRoundRunning(); }));
  match.RunFor(0.5);
  late.isFrozen = false;
  match.RunFor(2);

  EXPECT_TRUE(late.LocalSeat()->CanControl());
  EXPECT_FALSE(red.Find("RoundStart"));
  EXPECT_TRUE(red.Find("Allies/First"));
  EXPECT_TRUE(red.CanPress("Controls/Skill"));
}

TEST_F(Round, OnlyEnemyHeroesCountAsKillsAndEachSideSeesItsOwnScoreFirst) {
  Start();
  const Ref<MapObjectEntity> crate = OnHost(FindObjectOfType<MapObjectEntity>);
  Hit(1, *crate, 8000);
  Kill(1, 2);
  Kill(1, 4);
  match.RunFor(kTimeToArrive);

  EXPECT_FALSE(crate->IsAlive());
  // Of the three victims only hero 4 is a kill: the crate is no hero, and hero 2 is on the same
  // side, though his death is still counted for him.
  EXPECT_EQ(match.Client(1).Seat(1)->roundData->KillCount, 1);
  EXPECT_EQ(match.Client(1).Seat(2)->roundData->DeathCount, 1);
  // The two scores are joined, own side first: 10 is one to nil for blue, and the same score is 01
  // for red.
  EXPECT_EQ(blue.TextOf("Allies/Score") + blue.TextOf("Enemies/Score"), "10");
  EXPECT_EQ(red.TextOf("Allies/Score") + red.TextOf("Enemies/Score"), "01");
  EXPECT_EQ(red.TextOf("Allies/First/Seconds"), "5");
  EXPECT_TRUE(red.Find("Numbers/Raised"));
  EXPECT_TRUE(red.Sees("Revive in 4."));
  EXPECT_FALSE(blue.Find("Hud/Respawn"));

  match.RunFor(5.2);
  EXPECT_FALSE(red.Find("Hud/Respawn"));
  EXPECT_FALSE(red.Find("Allies/First/Seconds"));
  EXPECT_EQ(match.Client(0).In(FindObjectsOfType<MapObjectEntity>).size(), 3u);
}

TEST_F(Round, TheKillFeedShowsOneKillAtATime) {
  Start();
  const Transform& feed = blue.Find("KillFeed")->GetTransform();
  Kill(1, 4);
  Kill(1, 5);
  match.RunFor(1);
  // The second kill waits its turn, so the names read next can only be those of the first; a
  // second later both entries are up.
  EXPECT_EQ(feed.ChildCount(), 1);
  EXPECT_EQ(blue.TextOf("KillerName") + " " + blue.TextOf("VictimName"), "client0 client1");
  match.RunFor(1);
  EXPECT_EQ(feed.ChildCount(), 2);
  match.RunFor(3);
  EXPECT_EQ(feed.ChildCount(), 0);
}

TEST_F(Round, ReachingTheScoreEndsItAndTheScreensLeadBackToTheMenu) {
  Start();
  EXPECT_GT(WorldTextsOn(match.Client(0)), 0);
  // Leaves team 2 one point short, so that killing hero 1 ends the round. The kill by hero 2 comes
  // after the end and must earn team 1 nothing.
  OnHost([&] { Seat(4).AddScore(Mode().ScoreToWin() - 1); });
  Hit(1, Hero(5), 1234);
  Kill(4, 1);
  Kill(2, 6);
  match.RunFor(kTimeToArrive);
  EXPECT_TRUE(match.IsGameFinished());
  EXPECT_EQ(match.Server().Score(1), 0);
  const PlayerRoundDataNetworked& lastVictim = *Seat(1).roundData;
  // Damage dealt counts twice, damage received once, and a death costs 500. For the killer below,
  // a point is worth 5000 and a kill 500.
  EXPECT_NEAR(lastVictim.FinalPerformanceScore, 2 * 1234 + lastVictim.TotalDamageReceived - 500, 0.1);
  const PlayerRoundDataNetworked& lastKiller = *Seat(4).roundData;
  EXPECT_NEAR(lastKiller.FinalPerformanceScore, 5000 * Mode().ScoreToWin() + 500 + 2 * lastKiller.TotalDamageDealt, 1);
  EXPECT_TRUE(red.Sees("VICTORY!"));
  EXPECT_TRUE(blue.Sees("DEFEAT"));
  EXPECT_EQ(WorldTextsOn(match.Client(0)), 0) << "names and numbers float over the verdict";

  blue.Press("Buttons/Results");
  EXPECT_TRUE(blue.Sees("LOSE"));
  const Color lost = match.Client(0).In([&] { return blue.Find("Ribbon")->GetComponent<Image>()->color; });
  EXPECT_GT(lost.r, lost.b) << "a loss is red";
  EXPECT_EQ(blue.TextOf("Lines/Name"), "client0");
  EXPECT_EQ(blue.TextOf("Lines/Deaths"), "1");
  EXPECT_EQ(blue.TextOf("Lines/Damage"), "1234");
  EXPECT_TRUE(blue.Find("LosersMvp"));
  EXPECT_FALSE(blue.Find("WinnersMvp"));
  blue.Press("Continue");
  EXPECT_TRUE(blue.Sees("-15"));
  blue.Press("Continue");

  red.Press("Buttons/Exit");
  EXPECT_EQ(red.TextOf("Payout/Value"), "+250");
  red.Press("Payout/Leave");
  match.RunFor(1);
  for (const RigPeer* client : match.clients) EXPECT_EQ(client->app->Get<Scenes>().ActiveName(), MatchRig::kHomeScene);
}

// A dedicated server ends its program some time after the game, whether or not its players have read their results.
TEST_F(Round, TheResultsOutlastTheServer) {
  Start();
  OnHost([&] { Seat(4).AddScore(Mode().ScoreToWin()); });
  match.RunFor(kTimeToArrive);
  ASSERT_TRUE(match.IsGameFinished());
  EXPECT_TRUE(blue.Sees("DEFEAT"));
  match.DiscardServer();
  // Outlasts the silence after which a client gives up on its link. The result screens then have
  // only what the client already holds.
  match.RunFor(kSilenceTimeout + 1);
  EXPECT_EQ(match.Client(0).Runner(), nullptr) << "the client has not noticed that the server went";

  blue.Press("Buttons/Results");
  EXPECT_TRUE(blue.Sees("LOSE"));
  EXPECT_EQ(blue.TextOf("Lines/Name"), "client0");
  blue.Press("Continue");
  EXPECT_TRUE(blue.Sees("-15"));
  blue.Press("Continue");
  match.RunFor(1);
  EXPECT_EQ(match.Client(0).app->Get<Scenes>().ActiveName(), MatchRig::kHomeScene);
}

TEST_F(Round, EqualScoresAtTheTimeLimitAreADraw) {
  match.Matchmake();
  // Changed before the round runs; the checks at 3.95 and 4.05 seconds then close in on the limit
  // of 4.
  Mode().timeLimit = 4;
  ASSERT_TRUE(match.RunUntil([&] { return match.IsRoundRunning(); }));
  match.RunFor(3.95);
  EXPECT_FALSE(match.IsGameFinished());
  match.RunFor(0.1);
  EXPECT_TRUE(match.IsGameFinished());
  EXPECT_TRUE(blue.Sees("DRAW"));
  EXPECT_TRUE(red.Sees("DRAW"));
  blue.Press("Buttons/Results");
  const Color drawn = match.Client(0).In([&] { return blue.Find("Ribbon")->GetComponent<Image>()->color; });
  EXPECT_LT(drawn.r, drawn.b) << "a draw does not wear a loss's colour";
}

TEST_F(Round, ThePerformanceScoreWeighsEveryContribution) {
  Start();
  PlayerRoundDataNetworked& data = *Seat(1).roundData;
  Hit(1, Hero(4), 1200);
  Hit(4, Hero(1), 800);
  Hit(2, Hero(1), 300);
  OnHost([&] {
    Hero(1).OnHealingStarted(&Hero(1), "Test", {EntityStatRecoverType::FixedAmount, 50});
    Seat(1).AddScore(2);
    data.KillCount = 3;
    data.DeathCount = 1;
    data.TotalTimeInZone = 10;
    data.CalculateFinalPerformanceScore();
  });
  // In order: 2 x 1200 dealt, 800 received, 3 kills at 500, a death at -500, 2 x 50 healed, 2
  // points at 5000, 10 seconds in the zone at 500. The 300 from hero 2 are missing because a hit
  // from the same side does not count.
  EXPECT_NEAR(data.FinalPerformanceScore, 2400 + 800 + 1500 - 500 + 100 + 10000 + 5000, 0.1);
}

TEST_F(Round, TheScoreBarCoversAFallenHeroUntilHeRevivesAndOneWhoHasGoneForGood) {
  Start();
  // How many faces of the local team are covered, and how many of them count down.
  const auto faces = [&] {
    return match.Client(0).In([] {
      std::pair<int, int> covered;
      for (const MemberAliveStateUI* face : FindObjectsOfType<MemberAliveStateUI>()) {
        covered.first += face->blackCover->GetGameObject().IsActiveSelf();
        covered.second += face->countdownText->GetGameObject().IsActiveSelf();
      }
      return covered;
    });
  };
  EXPECT_EQ(faces(), std::pair(0, 0));
  Kill(4, 2);
  match.RunFor(0.5);
  EXPECT_EQ(faces(), std::pair(1, 1));
  // Taking the hero away during his countdown leaves no one to revive: after 6 seconds the cover
  // must stay and the number be gone, hence one and zero.
  OnHost([&] { match.Server().Runner()->Despawn(Hero(2).GetNetworkObject()); });
  match.RunFor(6);
  EXPECT_EQ(faces(), std::pair(1, 0)) << "no countdown stands still on a hero who is not coming back";
}

TEST_F(Round, TheHeadDisplayAndTheInfoCardFollowTheHero) {
  Start();
  blue.Press("Info");
  Hit(4, Hero(1), 1);
  match.RunFor(kTimeToArrive);
  EXPECT_FALSE(blue.Find("Numbers/Raised"));
  OnHost([&] {
    const EntityAffectorInfo slow{true, {{EntityStatusType::Slow, 1}}};
    Hero(4).OnDamagingStarted(Hero(1), "Test", {.damage = 777, .affectorInfo = slow}, {}, {});
  });
  EXPECT_TRUE(blue.Sees("777"));
  EXPECT_TRUE(blue.Sees("Slowed"));
  EXPECT_NE(blue.TextOf("HeroInfo/Stats/Speed"), "Move speed   100.00%");
  // Three shapes of screen: 16:9, 4:3 and 20:9. A moment passes after the change so that the
  // layout can follow. y grows upwards, so the card's lower edge has to lie above the stick's
  // upper edge.
  for (const Vec2Int& size : {Vec2Int(1280, 720), Vec2Int(1024, 768), Vec2Int(1600, 720)}) {
    match.Client(0).app->Get<Screen>().size = size;
    match.RunFor(0.05);
    match.Client(0).In([&] {
      const Rect card = WorldRect(blue.Find("HeroInfo")->GetTransform());
      const Rect stick = WorldRect(blue.Find("Stick/Base")->GetTransform());
      EXPECT_GT(card.min.y, stick.max.y) << "the card covers the stick at " << size.x << "x" << size.y;
    });
  }
  match.RunFor(1.2);
  EXPECT_THAT(blue.VisibleTexts(), Not(Contains("Slowed")));
  EXPECT_EQ(blue.TextOf("HeroInfo/Stats/Speed"), "Move speed   100.00%");

  blue.Press("Controls/Ultimate");
  EXPECT_TRUE(blue.Sees("Not charged yet!"));
  EXPECT_THAT(red.VisibleTexts(), Not(Contains("Not charged yet!")));
  blue.Press("HeroInfo/Abilities");
  EXPECT_TRUE(blue.Sees("Flame Wave"));
}

TEST_F(Round, QuittingAsksFirstAndLeavesTheOthersPlaying) {
  Start();
  blue.Press("Quit");
  blue.Press("QuitPrompt/Leave");
  match.RunFor(2);
  EXPECT_EQ(match.Client(0).app->Get<Scenes>().ActiveName(), MatchRig::kHomeScene);
  EXPECT_TRUE(match.IsRoundRunning());
  // To the others, the hero of a player who left looks like a fallen one: his face is covered
  // while the round goes on.
  EXPECT_TRUE(red.Find("Enemies/First/Cover"));
}

}  // namespace
}  // namespace tovake
