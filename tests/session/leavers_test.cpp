// Whenever somebody goes, everybody else plays on or gets home.
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/player_controller.h"
#include "match/modes/capturable_zone.h"
#include "match/modes/gems.h"
#include "match/round/round_scores.h"
#include "platform/net/link/links.h"
#include "platform/scene/scenes.h"
#include "session/networking_manager.h"
#include "support/engine/ui_driver.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

bool IsIn(const RigPeer& peer, std::string_view scene) { return peer.app->Get<Scenes>().ActiveName() == scene; }
bool HasControl(const RigPeer& peer) { return peer.LocalSeat() && peer.LocalSeat()->CanControl(); }

// Each runs for a player who says goodbye, and for one who just vanishes.
class LeaverTest : public testing::TestWithParam<bool> {
 protected:
  // The parameter only decides whether the client calls LeaveSession first. Its peer is frozen
  // either way, so nothing that it might do later helps those who stay. The last test passes the
  // server's peer.
  void Leave(RigPeer& client) {
    if (GetParam()) client.In([&] { client.Manager().LeaveSession(); });
    client.isFrozen = true;
  }

  // The number of players is taken before the client goes, so the wait ends only when the server
  // has dropped somebody since. The 0.3 seconds after it let the change reach the other clients.
  void LeaveAndBeMissed(RigPeer& client) {
    const size_t before = match.Server().Runner()->ActivePlayers().size();
    Leave(client);
    ASSERT_TRUE(match.RunUntil([&] { return match.Server().Runner()->ActivePlayers().size() < before; }, 10));
    match.RunFor(0.3);
  }

  // Moves the server's copy of the client's hero, found by its seat number, and gives the change
  // time to take effect there and to reach the clients.
  void PutOnServer(const RigPeer& client, Vec3 position) {
    match.Server().In(
        [&] { match.Server().Seat(client.LocalSeat()->playerIndex)->GetTransform().SetPosition(position); });
    match.RunFor(0.3);
  }

  TestMatch match{{.clients = 2, .link = {.roundTrip = 0.05}, .botsPlay = false}};
};

INSTANTIATE_TEST_SUITE_P(Session, LeaverTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Leaves" : "Vanishes"; });

// The server waits for everyone it was promised, so the one who stays is sent home rather than left waiting.
TEST_P(LeaverTest, InTheWaitingRoom) {
  match.Matchmake();
  match.RunFor(1);
  ASSERT_TRUE(match.Client(0).Runner());
  Leave(match.Client(1));
  ASSERT_TRUE(match.RunUntil([&] { return !match.Client(0).Runner(); }));
  // Bounds the wait from below: a server that gave up as soon as the client left would also send
  // the other one home.
  EXPECT_GT(match.Server().app->clock.time, 40) << "it waited for a while";
  EXPECT_TRUE(IsIn(match.Client(0), MatchRig::kHomeScene));
  EXPECT_EQ(match.Server().Manager().finalGameMode, GameModeType::None);
  EXPECT_TRUE(match.RunUntil([&] { return match.Server().app->IsQuitRequested(); }, 20));
}

TEST_P(LeaverTest, WhileLoading) {
  match.Matchmake();
  ASSERT_TRUE(match.RunUntil([&] { return match.Client(1).app->Get<Scenes>().IsLoading(); }));
  Leave(match.Client(1));
  ASSERT_TRUE(match.RunUntil([&] { return HasControl(match.Client(0)); }));
  // Six seats less one: the leaver's hero is gone and nobody has taken its place.
  EXPECT_EQ(match.Client(0).Gameplay()->GetAllPlayerData().size(), 5u);
}

TEST_P(LeaverTest, DuringTheCountdown) {
  match.Matchmake();
  // Only a TestApp keeps its log lines, so the moment is found through AppOf.
  ASSERT_TRUE(
      match.RunUntil([&] { return TestMatch::AppOf(match.Client(1)).HasLogged("Round Prestart Countdown 5"); }));
  LeaveAndBeMissed(match.Client(1));
  ASSERT_TRUE(match.RunUntil([&] { return HasControl(match.Client(0)); }));
  EXPECT_EQ(match.Client(0).Gameplay()->GetAllPlayerData().size(), 5u);
}

TEST_P(LeaverTest, InAZone) {
  match.setup.mode = GameModeType::ZoneCapture_3v3;
  match.StartRound();
  const CapturableZone& zone = *match.Server().Gameplay()->zones.back();
  // The two clients are on opposite teams, and each stands one unit from the centre of the zone,
  // on either side. Both being inside, the capture is interrupted, and team 1 can score only once
  // the other hero is gone.
  PutOnServer(match.Client(0), zone.GetTransform().Position() + kRight);
  PutOnServer(match.Client(1), zone.GetTransform().Position() - kRight);
  ASSERT_EQ(zone.State, CapturableZone::ZoneState::CapturingInterupted);
  LeaveAndBeMissed(match.Client(1));
  EXPECT_TRUE(match.RunUntil([&] { return match.Client(0).Score(1) > 0; }));
}

TEST_P(LeaverTest, CarryingGems) {
  match.setup.mode = GameModeType::GemGrab_3v3;
  match.StartRound();
  const auto& gems = match.Server().Gameplay()->activeGems;
  ASSERT_TRUE(match.RunUntil([&] { return !gems.empty(); }));
  match.RunFor(1);
  // The factor keeps x and z and sets the height to 0, so the hero is put on the ground beneath
  // the gem.
  PutOnServer(match.Client(1), gems[0]->GetTransform().Position() * Vec3(1, 0, 1));
  ASSERT_EQ(match.Client(0).Score(2), 1);
  // A place away from where the gem was picked up, so a gem found within 4 units of it was dropped
  // by the leaver.
  const Vec3 aside(8, 0, 0);
  PutOnServer(match.Client(1), aside);
  LeaveAndBeMissed(match.Client(1));
  EXPECT_EQ(match.Client(0).Score(2), 0);
  EXPECT_TRUE(std::ranges::any_of(match.Client(0).In(FindObjectsOfType<NetworkGem>), [&](const NetworkGem* gem) {
    return Distance(gem->GetTransform().Position(), aside) < 4;
  }));
}

TEST_P(LeaverTest, AWholeTeamForfeitsAndLeavingTheEndScreenDisturbsNobody) {
  match.setup.clients = 6;
  match.StartRound();
  // Clients 1, 3 and 5 are team 2. Giving it 3 points puts client 0's team behind, so the victory
  // below can come only from the forfeit and not from the score.
  match.Server().In([] { GameCore::Current().RoundScoreController()->AddScore(2, 3); });
  for (const int number : {1, 3, 5}) LeaveAndBeMissed(match.Client(number));
  ASSERT_TRUE(match.RunUntil([&] { return match.IsGameFinished(); }, 3));
  LeaveAndBeMissed(match.Client(2));
  EXPECT_TRUE(UiDriver(*match.Client(0).app, [&] { match.RunFrame(); }).Sees("VICTORY!")) << "though it was behind";
  EXPECT_TRUE(IsIn(match.Client(0), "match"));
}

TEST_P(LeaverTest, TheHostGoesAndTheNextMatchIsLikeTheFirst) {
  match.setup.autoplay = match.setup.botsPlay = true;
  // The same clients play both times, so whatever the first match left behind in them would show
  // in the second.
  for (int i = 0; i < 2; ++i) {
    match.StartRound();
    EXPECT_TRUE(match.RunUntil([&] { return match.Client(0).Score(1) + match.Client(0).Score(2) > 0; }));
    Leave(match.Server());
    // A host that vanishes is noticed only by its silence, so the clients need the whole time-out
    // and a little more to get home.
    match.RunFor(kSilenceTimeout + 2);
    for (const RigPeer* client : match.clients) {
      EXPECT_TRUE(IsIn(*client, MatchRig::kHomeScene));
      EXPECT_THAT(client->In(FindObjectsOfType<NetworkObject>), testing::IsEmpty());
    }
  }
}

}  // namespace
}  // namespace tovake
