/*
 * Plays the gem mode and the zone mode on staged matches and compares the host's state with what
 * the clients show. A fixture for each mode reaches into the host's gameplay object; the tests
 * then move heroes by player index, where 1 and 2 play for team 1 and 4 for team 2, and let time
 * run. ZoneCapture starts its round on construction, while the gem tests call Start themselves.
 */
#include "match/modes/capturable_zone.h"
#include "match/modes/gems.h"
#include "match/round/player_round_data.h"
#include "match/staged_round.h"
#include "platform/ui/image.h"

namespace tovake {
namespace {

class GemGrab : public StagedRound {
 protected:
  GemGrab() : StagedRound(GameModeType::GemGrab_3v3) {}

  const std::vector<Ref<NetworkGem>>& Gems() { return match.Server().Gameplay()->activeGems; }
  GemGeneratorController& Generator() { return *match.Server().Gameplay()->gemGenerator; }
};

TEST_F(GemGrab, OneGemComesInEachIntervalAndScoresForWhoeverTouchesIt) {
  Start();
  const size_t before = Gems().size();
  match.RunFor(2 * Generator().generateInterval);
  ASSERT_EQ(Gems().size(), before + 2);

  // The loop runs over a copy, because stepping on a gem can change the host's list meanwhile. A
  // gem that is gone by its turn leaves a null reference, which sends the hero to the origin
  // instead.
  for (const Ref<NetworkGem>& gem : std::vector(Gems())) Place(4, gem ? gem->endPosition.Get() : Vec3());
  Place(4, {0, 0, 12});
  match.RunFor(1);
  const int collected = Seat(4).GemCount;
  EXPECT_GE(collected, static_cast<int>(before) + 2);
  EXPECT_EQ(match.Client(0).Score(2), collected);
  EXPECT_EQ(blue.TextOf("Gems/Count"), std::to_string(collected));
  EXPECT_EQ(match.Client(0).In(FindObjectsOfType<NetworkGem>).size(), Gems().size());
}

TEST_F(GemGrab, AFallenCarrierLosesItsPointsToWhoeverStandsThere) {
  Start();
  const Vec3 spot(0, 0, -11);
  Place(1, spot);
  Place(4, spot);
  OnHost([&] {
    for (int i = 0; i < 3; ++i) Seat(1).GemCollected();
  });
  Kill(5, 1);
  // The points leave the fallen carrier at once, but team 2 has nothing until hero 4, who stands
  // on the spot, has picked up what was dropped.
  EXPECT_EQ(match.Server().Score(1), 0);
  EXPECT_EQ(match.Server().Score(2), 0);
  match.RunFor(1);
  EXPECT_EQ(match.Server().Score(2), 3);
}

TEST_F(GemGrab, AGemThatTheHostDoesNotGrantReappears) {
  Start();
  const Vec3 spot(0, 0, -11);
  OnHost([&] { Generator().DropGems(1, spot, NetworkGem::kNoPlayer); });
  match.RunFor(1);
  // With the trigger off on the host, the host does not notice the pickup. The client hides its
  // gem on its own first and has to show it again when no grant comes.
  OnHost([&] { Gems().back()->pickUpTrigger->SetEnabled(false); });
  const NetworkGem& seen = *match.Client(0).In(FindObjectsOfType<NetworkGem>).back();
  Place(1, spot);
  EXPECT_TRUE(match.RunUntil([&] { return !seen.main->IsActiveSelf(); }, 1));
  EXPECT_TRUE(match.RunUntil([&] { return seen.main->IsActiveSelf(); }, 1));
  EXPECT_EQ(match.Client(0).Score(1), 0);
}

class ZoneCapture : public StagedRound {
 protected:
  using enum CapturableZone::ZoneState;
  static constexpr Vec3 kOutside{0, 0, 12};

  ZoneCapture() : StagedRound(GameModeType::ZoneCapture_3v3) { Start(); }

  CapturableZone& Zone() { return *match.Server().Gameplay()->zones.back(); }
  void Capture(int playerIndex) {
    Place(playerIndex, {});
    ASSERT_TRUE(match.RunUntil([&] { return Zone().CapturedTeamId == Seat(playerIndex).teamId; }, 10));
  }
};

TEST_F(ZoneCapture, MoreCapturersAreFasterAndAnEnemyFreezesThem) {
  const auto progressIn = [&](double seconds) {
    const float before = Zone().CaptureProgress;
    match.RunFor(seconds);
    return Zone().CaptureProgress - before;
  };
  Place(1, {});
  // Half a second at a speed per second gives half of it: entry 0 of the speeds is for one
  // capturer, entry 1 for two.
  EXPECT_NEAR(progressIn(0.5), Zone().captureSpeeds[0] / 2, 0.002);
  Place(2, {});
  EXPECT_NEAR(progressIn(0.5), Zone().captureSpeeds[1] / 2, 0.002);
  Place(4, {});
  EXPECT_EQ(progressIn(0.5), 0);

  const float frozen = Zone().CaptureProgress;
  Kill(1, 4);
  EXPECT_EQ(Zone().State, Capturing);
  EXPECT_EQ(Zone().CaptureProgress, frozen);
  // Three spells of 0.5 seconds make 1.5, so the spell frozen by the enemy counts as time in the
  // zone too.
  EXPECT_GT(Seat(1).roundData->TotalTimeInZone, 1.5f);
}

TEST_F(ZoneCapture, AnAbandonedCapturePassesOnOrReturnsToTheOwner) {
  Place(1, {});
  match.RunFor(1);
  Place(4, {});
  Place(1, kOutside);
  EXPECT_EQ(Zone().CapturingTeamId, 2);
  // Team 1's second of progress is not inherited: team 2 begins again from near zero.
  EXPECT_LT(Zone().CaptureProgress, 0.05f);

  Capture(4);
  Place(1, {});
  EXPECT_EQ(Zone().State, CapturingInterupted);
  Place(1, kOutside);
  EXPECT_EQ(Zone().State, Captured);
  EXPECT_EQ(Zone().CapturedTeamId, 2);
}

TEST_F(ZoneCapture, AZoneScoresForItsOwnerExceptWhileItIsBeingTaken) {
  Capture(1);
  Place(1, kOutside);
  match.RunFor(2.5 * Zone().scoringInterval);
  // The first point comes with the capture, not an interval later: points at 0, 1 and 2 intervals
  // make 3 within 2.5.
  EXPECT_EQ(match.Server().Score(1), 3);
  for (const int client : {0, 1}) {
    const CapturableZone& seen = *match.Client(client).In(FindObjectsOfType<CapturableZone>).back();
    EXPECT_EQ(seen.capturedStateIndicator->color, client == 0 ? seen.friendlyBaseColor : seen.enemyBaseColor);
  }

  Capture(4);
  match.RunFor(0.05);
  EXPECT_EQ(match.Server().Score(1), 3);
  EXPECT_EQ(match.Server().Score(2), 1);
}

}  // namespace
}  // namespace tovake
