/*
 * Presses the buttons of the cheats' scene and checks the outcome twice, on the screen and in what
 * a local service has stored. The trust given to the service decides whether the writes go through
 * or come back as refusals to be shown. The padding of a leaderboard is tested apart from these,
 * as a plain function from rows to rows.
 */
#include "devtools/backend_cheats.h"

#include "platform/device/device.h"
#include "platform/scene/scenes.h"
#include "support/engine/test_app.h"
#include "support/engine/ui_driver.h"
#include "support/service/local_service.h"

namespace tovake {
namespace {

// The cheats' scene, opened from the launcher, against a service that takes the game's writes as `trust` says.
class CheatsScene {
 public:
  explicit CheatsScene(LocalService::Trust trust) : service(":memory:", 1, trust) {
    // The members below are already built when this body runs, and the transport has to be in
    // place before Open loads a scene that talks to the service.
    app.Provide<HttpTransport>(service.MakeTransport());
  }

  // Whether the scene opened and shows the player's id.
  [[nodiscard]] bool Open() { return app.Get<Scenes>().LoadNow(0) && ui.Press("BackendCheats") && ui.Sees(player.id); }

  // The order of the members matters. The player signs in to the service with the device id of the
  // app, so both must exist first, and the service is destroyed after the app that holds its
  // transport.
  LocalService service;
  TestApp app{{.scenes = {"launcher"}}};
  Application::Scope scope{app};
  UiDriver ui{app};
  Caller player = service.SignIn(app.Get<Device>().UniqueId());
};

TEST(BackendCheats, ChangeWhatTheServiceHasStored) {
  CheatsScene scene(LocalService::Trust::Everyone);
  ASSERT_TRUE(scene.Open());

  // FixedCounters comes after RandomCounters and overwrites the random values, which is what lets
  // the stored table be compared exactly.
  for (const char* cheat : {"AddCoins", "AddCoins", "TakeCoins", "SetTrophies", "RandomCounters", "FixedCounters"}) {
    scene.ui.Press(cheat);
  }
  scene.ui.Type("Reward", "TrophyRoad_v2_10");
  scene.ui.TapKey(KeyCode::Return);
  EXPECT_TRUE(scene.ui.Sees("CO: 1100"));
  EXPECT_EQ(scene.service.Call(scene.player, wire::GetInventory{}).currencies.at("CO"), 1100);
  EXPECT_EQ(
      scene.service.Call(scene.player, wire::GetPlayerData{}).data,
      (wire::TextTable{
          {"CurrentWinStreak", "2"}, {"GamePlayedCount", "331"}, {"MaxWinStreak", "10"}, {"VictoryCount", "214"}}));
  scene.ui.Press("DeleteData");
  scene.app.RunFrames(2);
  EXPECT_TRUE(scene.service.Call(scene.player, wire::GetPlayerData{}).data.empty());
}

TEST(BackendCheats, ShowWhyAServiceThatIsNotADevelopersRefusesThem) {
  CheatsScene scene(LocalService::Trust::Nobody);
  ASSERT_TRUE(scene.Open());

  const struct {
    const char* cheat;
    const char* refusal;
  } cheats[] = {{"AddGems", "Only the trophy road gives that currency."},
                {"SetTrophies", "Only a ranked match that a match server reports changes this."},
                {"Unlock", "Heroes are unlocked on the trophy road."}};
  // This error is expected once for the whole test, while the text of each refusal is announced
  // just before the press that causes it.
  scene.app.ExpectError("UpdateUserData failed.");
  for (const auto& [cheat, refusal] : cheats) {
    scene.app.ExpectError(refusal);
    scene.ui.Press(cheat);
    EXPECT_TRUE(scene.ui.Sees(std::string("Refused: ") + refusal)) << cheat;
  }
  // The messages alone would not prove that nothing was written, so the stored gems, statistics
  // and player data are read from the service itself.
  EXPECT_EQ(scene.service.Call(scene.player, wire::GetInventory{}).currencies.at("GE"), 0);
  EXPECT_TRUE(scene.service.Call(scene.player, wire::GetStatistics{}).statistics.empty());
  EXPECT_TRUE(scene.service.Call(scene.player, wire::GetPlayerData{}).data.empty());
}

TEST(BackendCheats, PadALeaderboardToTenSortedRows) {
  TestApp app;
  const Application::Scope scope(app);
  // No rows are filled up to ten, while twelve stay twelve, as padding must not cut a longer list.
  // Values go from high to low, with ties allowed, and positions count from one, so the last one
  // equals the number of rows.
  for (const size_t given : {0, 12}) {
    const auto rows =
        BackendModule::BackendDebugManager::MixDummyLeaderboardEntries(std::vector<wire::LeaderboardEntry>(given));
    ASSERT_EQ(rows.size(), std::max<size_t>(given, 10));
    EXPECT_TRUE(std::ranges::is_sorted(rows, std::greater(), &wire::LeaderboardEntry::value));
    EXPECT_EQ(rows.back().position, std::ssize(rows));
  }
}

}  // namespace
}  // namespace tovake
