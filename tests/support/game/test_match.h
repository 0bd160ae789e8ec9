#pragma once

#include "rig/match_rig.h"
#include "support/engine/test_app.h"

namespace tovake {

// A MatchRig whose peers are TestApps, so that any error line on any of them fails the test.
//
//   TestMatch match({.mode = GameModeType::GemGrab_3v3, .clients = 2, .heroes = {6, 0}, .botsPlay = false});
//   match.StartRound();
//   match.Server().In([&] { match.Server().Seat(1)->AddScore(3); });
//   match.RunFor(0.5);
//   EXPECT_EQ(match.Client(1).Score(1), 3);
class TestMatch : public MatchRig {
 public:
  explicit TestMatch(MatchSetup setup = {});

  static TestApp& AppOf(const RigPeer& peer) { return static_cast<TestApp&>(*peer.app); }

  // Matchmakes, and runs until every client has control of its hero. Throws if that does not come about.
  void StartRound();
};

}  // namespace tovake
