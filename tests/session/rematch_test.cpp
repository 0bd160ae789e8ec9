/*
 * Plays twenty matches in one client application and compares what it holds after the last with
 * what it held after the eighth, so that anything a match leaves behind shows as growth. Each
 * match gets a server that is discarded before the measurement, while the client lives through
 * them all.
 */
#include <malloc.h>

#include "combat/entities/game_core.h"
#include "framework/core/scenes/scene_flow.h"
#include "match/round/round_controller.h"
#include "session/networking_manager.h"
#include "session/players/network_players_data.h"
#include "session/players/teams.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

// The initializers take the measurements as it is constructed, so it must be made inside the scope
// of the client to be measured.
struct Footprint {
  size_t objects = App().CountObjects();
  size_t subscriptions = CountSubscriptions();
  size_t bytes = mallinfo2().uordblks;  // 0 under the sanitizers, which look for leaks themselves

  static size_t CountSubscriptions() {
    size_t count = NetworkTeamsManager::TeamEmptyAfterPlayerLeftEvent->CountSubscribers() +
                   SessionEventsHandler::instance()->SceneLoadingDoneHandler.CountSubscribers() +
                   NetworkingManager::instance()->networkPlayersData->PlayerDataDeregisteredEvent.CountSubscribers();
    // Goes by number from 0 to EndOfFrame, so a phase placed after that one would not be counted.
    for (int phase = 0; phase <= static_cast<int>(FramePhase::EndOfFrame); ++phase) {
      count += App().Phase(static_cast<FramePhase>(phase)).CountSubscribers();
    }
    return count;
  }
};

TEST(Rematch, TwentyMatchesLeaveNothingBehindInAClient) {
  // Not TestApps: they keep their whole log, which would be growth of its own.
  MatchRig rig({.heroes = {6, 0, 2, 7, 5, 9}, .autoplay = true}, MatchRig::MakeQuietApp);
  rig.AddClient();
  std::vector<Footprint> footprints;
  for (int number = 0; number < 20; ++number) {
    rig.setup.mode = kOnlineGameModes[number % 3];
    // The same seed each time keeps the client's own random choices from making one match larger
    // than another.
    rig.Client(0).app->random = Random(1);
    rig.Matchmake();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.IsRoundRunning(); }));
    rig.RunFor(20);
    rig.Server().In([] { GameCore::Current().GameRoundController()->EndRound(); });
    rig.RunFor(1);
    rig.Client(0).In([] {
      NetworkingManager::instance()->LeaveSession();
      GameSceneManager::GoToScene(1);
    });
    rig.RunFor(5);
    // The heap figure belongs to the process and not to one application, so the server has to be
    // gone before it is taken.
    rig.DiscardServer();
    footprints.push_back(rig.Client(0).In([] { return Footprint(); }));
  }

  EXPECT_EQ(rig.Client(0).app->log.errorCount, 0);
  // The matches repeat, so by then every template that they use has been loaded.
  const Footprint& settled = footprints[7];
  EXPECT_LE(footprints.back().objects, settled.objects);
  EXPECT_LE(footprints.back().subscriptions, settled.subscriptions);
  // Objects and subscriptions may not grow at all, but the heap has some slack: 100,000 bytes over
  // the twelve matches since the eighth, or about 8,300 for each.
  EXPECT_LE(footprints.back().bytes, settled.bytes + 100'000);
}

}  // namespace
}  // namespace tovake
