/*
 * Checks how the app's version is compared with the required minimum, and how the startup scene
 * gets from the login to the next scene. The scene tests set delays, failures or a minimum version
 * on the service before the launch, as startup asks for these in sequence. They then watch the
 * states it reports, the scene it reaches or the status and the button it leaves on the screen.
 */
#include "menus/startup/app_version.h"
#include "menus/startup/startup_scene.h"
#include "platform/ui/text.h"
#include "support/world/test_world.h"

namespace tovake {
namespace {

using Startup::StartupState;

TEST(AppVersion, PartsCompareAsNumbersAndMustBeAsMany) {
  const struct {
    const char* app;
    const char* minimum;
    bool isValid;
  } cases[] = {
      {"1.2.3", "1.2.3", true}, {"1.2.10", "1.2.9", true}, {"1.3.0", "1.2.9", true}, {"1.2.3", "1.2.4", false},
      {"2.0.0", "1.3", false},  {"1.0", "1.0.0", false},   {"1.x.3", "1.3", true},   {"dev", "", false},
  };
  // Numbers decide and not text: 1.2.10 passes a minimum of 1.2.9, though it sorts before it as
  // text. A differing count of parts fails, as 2.0.0 does against 1.3. A part that is no number is
  // left out of the count, which is how 1.x.3 can meet 1.3.
  for (const auto& pair : cases) {
    EXPECT_EQ(AppVersionChecker::IsVersionValid(pair.minimum, pair.app), pair.isValid)
        << pair.app << " " << pair.minimum;
  }
}

TEST(Startup, WaitsForEachAnswerInTurnButNotForTheFirstRunAndProceedsOnce) {
  TestWorld world;
  // SetDisplayName is by far the slowest and belongs to the first run, which startup must not wait
  // for.
  world.service.latencies = {{"GetTitleData", 0.5}, {"GetPlayerData", 1}, {"GetInventory", 1.5}, {"SetDisplayName", 4}};
  TestPlayer& ann = world.AddPlayer("ann");
  ann.Launch();
  std::vector<StartupState> states;
  ann.In(FindObjectOfType<Startup::StartupSceneManager>)
      ->StartupStateUpdatedEvent.Subscribe(Owner::WholeRun(), [&](StartupState state) {
        // Earlier states are noted once however often they are reported. The last two are noted
        // each time, so proceeding twice would add an element and fail the comparison.
        if (state >= StartupState::ReadyToProceed || std::ranges::count(states, state) == 0) states.push_back(state);
      });
  ASSERT_TRUE(ann.WaitForScene("tutorial", 2));
  using enum StartupState;
  EXPECT_THAT(states,
              testing::ElementsAre(LoggingIn, GettingTitleData, ValivatingAppVersion, GettingUserData,
                                   InitializingUserData, GettingCurrencyData, ReadyToProceed, ProceedingToNextScene));
  // Gives the first run time to finish in the background; its flag is stored although the scene
  // has already changed.
  world.RunFor(4);
  EXPECT_EQ(world.service.Call(ann.account, wire::GetPlayerData{}).data["HasInitializedUserData"], "1");
}

TEST(Startup, AnErrorThatStopsItStaysOnTheScreenUntilThePlayerRetries) {
  for (const char* operation : {"SignInWithCustomId", "GetTitleData", "GetPlayerData"}) {
    // A new world for each operation, so that nothing stored in one round helps the next past its
    // failure.
    TestWorld world;
    world.service.failingOperations = {operation};
    TestPlayer& ann = world.AddPlayer("ann");
    ann.Launch();
    ann.app->TolerateError("Out of order.");
    ann.app->TolerateError("GetUserData failed.");
    EXPECT_FALSE(ann.WaitForScene("tutorial", 2));
    EXPECT_THAT(ann.ui->TextOf("Status"), testing::EndsWith("Out of order.")) << operation;
    // In the colour of a failure, not in that of the steps before it.
    EXPECT_NE(ann.ui->Find("Status")->GetComponent<Text>()->color, kWhite) << operation;

    // Once the service is back, one press runs the whole sequence again.
    world.service.failingOperations.clear();
    ASSERT_TRUE(ann.ui->Press("Retry")) << operation;
    EXPECT_TRUE(ann.WaitForScene("tutorial", 3)) << operation;
  }
}

TEST(Startup, AnAppTooOldIsNotOfferedARetry) {
  TestWorld world;
  world.service.SetTitleData("MinAppVersion", "999.0.0");
  TestPlayer& ann = world.AddPlayer("ann");
  ann.Launch();
  EXPECT_FALSE(ann.WaitForScene("tutorial", 2));
  EXPECT_TRUE(ann.ui->Sees("UPDATE NEEDED"));
  // Asking again would give the same minimum, so only the update is named.
  EXPECT_FALSE(ann.ui->CanPress("Retry"));
}

}  // namespace
}  // namespace tovake
