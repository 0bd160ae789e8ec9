#include "rig/hello_flood.h"
#include "combat/entities/heroes/player_controller.h"
#include "match/round/player_round_data.h"
#include "platform/net/link/greeting_budget.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

// What a crowd of 200 addresses at the host's loopback sends: hellos from 600 ports, each said again with the cookie
// that its port was given, and junk. The host keeps nothing for it.
constexpr HelloFlood::Setup kFlood{.addresses = 200, .ports = 600, .hellosPerSecond = 13000, .junkPerSecond = 26000};

// A whole match of six players on loopback, with a flood at the host from another address of it.
class FloodedMatch : public testing::Test {
 protected:
  void StartFlood(HelloFlood::Setup setup) {
    match.Matchmake();
    ASSERT_EQ(match.directory.hosts.size(), 1u);
    flood.emplace(match.directory.hosts.begin()->second.port, setup);
    floodStart = now;
  }

  // Each of the flood's addresses gets its few challenges a second, and no more.
  void ExpectFewChallenges() const {
    const double perAddress = GreetingBudget::kBurst + (now - floodStart) / GreetingBudget::kLeakInterval + 1;
    EXPECT_LE(flood->Sent().challenges, kFlood.addresses * perAddress);
    EXPECT_GT(flood->Sent().challenges, 0u);
  }

  // Runs frames, with what the flood sends meanwhile ahead of each, until the condition holds or the time is up.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds) {
    for (const double end = now + seconds; !condition(); now += MatchRig::kFrameSeconds) {
      if (now > end) return false;
      if (flood) flood->SendUntil(now);
      match.RunFrame();
    }
    return true;
  }

  bool EveryoneHasControl() const {
    return std::ranges::all_of(
        match.clients, [](const RigPeer* client) { return client->LocalSeat() && client->LocalSeat()->CanControl(); });
  }

  // Plays the rest of the match, and checks that all six played all of it and that everybody saw the same ending.
  void PlayToTheEnd() {
    ASSERT_TRUE(RunUntil([&] { return match.IsGameFinished(); }, 900));
    EXPECT_EQ(match.Server().Runner()->ActivePlayers().size(), 6u);
    for (int seat = 1; seat <= 6; ++seat) {
      const PlayerController* hero = match.Server().Seat(seat);
      ASSERT_TRUE(hero);
      EXPECT_FALSE(hero->isBot) << seat;
      EXPECT_GT(hero->roundData->TotalDamageDealt, 0) << seat;
    }
    const auto agrees = [&](const RigPeer* client) {
      return client->Score(1) == match.Server().Score(1) && client->Score(2) == match.Server().Score(2);
    };
    EXPECT_TRUE(RunUntil([&] { return std::ranges::all_of(match.clients, agrees); }, 3));
  }

  TestMatch match{{.mode = GameModeType::Deathmatch_3v3, .clients = 6, .autoplay = true, .overUdp = true}};
  std::optional<HelloFlood> flood;
  double now = 0;
  double floodStart = 0;
};

constexpr const char* kSmallBuffer = "Did the system grant the host's socket its receive buffer? See net.core.rmem_max";

TEST_F(FloodedMatch, SixPlayersJoinAndPlayThroughAFloodOfHellos) {
  StartFlood(kFlood);
  ASSERT_TRUE(RunUntil([&] { return EveryoneHasControl(); }, 60)) << kSmallBuffer;
  ASSERT_TRUE(RunUntil([&] { return match.IsRoundRunning(); }, 30));
  ASSERT_FALSE(RunUntil([&] { return match.IsGameFinished(); }, 20));
  EXPECT_GT(flood->Sent().hellos, 100'000u);
  ExpectFewChallenges();
  flood.reset();
  PlayToTheEnd();
}

// The same with the flood to the very end: half a minute on one core, so scripts/test runs it in CI only, with
// --gtest_also_run_disabled_tests.
TEST_F(FloodedMatch, DISABLED_SixPlayersPlayAWholeMatchUnderAFloodOfHellos) {
  StartFlood(kFlood);
  ASSERT_TRUE(RunUntil([&] { return EveryoneHasControl(); }, 60)) << kSmallBuffer;
  PlayToTheEnd();
  ExpectFewChallenges();
}

}  // namespace
}  // namespace tovake
