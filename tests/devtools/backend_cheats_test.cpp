#include "devtools/backend_cheats.h"

#include "platform/device/device.h"
#include "platform/scene/scenes.h"
#include "support/engine/test_app.h"
#include "support/engine/ui_driver.h"
#include "support/service/local_service.h"

namespace tovake {
namespace {

TEST(BackendCheats, ChangeWhatTheServiceHasStored) {
  LocalService service(":memory:", 1, LocalService::Trust::Everyone);
  TestApp app({.scenes = {"launcher"}});
  const Application::Scope scope(app);
  app.Provide<HttpTransport>(service.MakeTransport());
  UiDriver ui(app);
  const Caller player = service.SignIn(app.Get<Device>().UniqueId());
  ASSERT_TRUE(app.Get<Scenes>().LoadNow(0));
  ASSERT_TRUE(ui.Press("BackendCheats"));
  ASSERT_TRUE(ui.Sees(player.id));

  for (const char* cheat : {"AddCoins", "AddCoins", "TakeCoins", "SetTrophies", "RandomCounters", "FixedCounters"}) {
    ui.Press(cheat);
  }
  ui.Type("Reward", "TrophyRoad_v2_10");
  ui.TapKey(KeyCode::Return);
  EXPECT_TRUE(ui.Sees("CO: 1100"));
  EXPECT_EQ(service.Call(player, wire::GetInventory{}).currencies.at("CO"), 1100);
  EXPECT_EQ(
      service.Call(player, wire::GetPlayerData{}).data,
      (wire::TextTable{
          {"CurrentWinStreak", "2"}, {"GamePlayedCount", "331"}, {"MaxWinStreak", "10"}, {"VictoryCount", "214"}}));
  ui.Press("DeleteData");
  app.RunFrames(2);
  EXPECT_TRUE(service.Call(player, wire::GetPlayerData{}).data.empty());
}

TEST(BackendCheats, ShowWhyAServiceThatIsNotADevelopersRefusesThem) {
  LocalService service(":memory:", 1, LocalService::Trust::Nobody);
  TestApp app({.scenes = {"launcher"}});
  const Application::Scope scope(app);
  app.Provide<HttpTransport>(service.MakeTransport());
  UiDriver ui(app);
  const Caller player = service.SignIn(app.Get<Device>().UniqueId());
  ASSERT_TRUE(app.Get<Scenes>().LoadNow(0));
  ASSERT_TRUE(ui.Press("BackendCheats"));
  ASSERT_TRUE(ui.Sees(player.id));

  const struct {
    const char* cheat;
    const char* refusal;
  } cheats[] = {{"AddGems", "Only the trophy road gives that currency."},
                {"SetTrophies", "Only a ranked match that a match server reports changes this."},
                {"Unlock", "Heroes are unlocked on the trophy road."}};
  app.ExpectError("UpdateUserData failed.");
  for (const auto& [cheat, refusal] : cheats) {
    app.ExpectError(refusal);
    ui.Press(cheat);
    EXPECT_TRUE(ui.Sees(std::string("Refused: ") + refusal)) << cheat;
  }
  EXPECT_EQ(service.Call(player, wire::GetInventory{}).currencies.at("GE"), 0);
  EXPECT_TRUE(service.Call(player, wire::GetStatistics{}).statistics.empty());
  EXPECT_TRUE(service.Call(player, wire::GetPlayerData{}).data.empty());
}

TEST(BackendCheats, PadALeaderboardToTenSortedRows) {
  TestApp app;
  const Application::Scope scope(app);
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
