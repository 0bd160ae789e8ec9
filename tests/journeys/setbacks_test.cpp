/*
 * Checks that refusals and outages leave the player with a clear message or a menu that works, and
 * with nothing lost. The tests bring trouble about through the service: title data for maintenance
 * and old versions, and switches that make it unreachable, silent or failing in one operation.
 * Errors that the game will report are announced to the app before the step that causes them.
 * IsInUsableMenu then waits until Play can be pressed again.
 */
#include "journeys/journey.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"
#include "platform/files/files.h"

namespace tovake {
namespace {

// With no loading circle over it.
testing::AssertionResult IsInUsableMenu(TestWorld& world, TestPlayer& player, double seconds = 3) {
  // The result of the wait is dropped because asking once more yields an assertion result that can
  // say what stands in the way of Play.
  static_cast<void>(world.RunUntil([&] { return static_cast<bool>(player.ui->CanPress("Play")); }, seconds));
  return player.ui->CanPress("Play");
}

TEST_F(Journey, AnEmailCarriesTheAccountToASecondDevice) {
  TestPlayer& home = world.AddRegular("Ann");
  SetTrophies(home, 123);
  home.ui->Press("MoreButton");
  home.ui->Press("LinkButton");
  home.ui->Type("Username", "ann");
  home.ui->Type("Email", "ann@example.org");
  home.ui->Type("Password", "secret 1");
  Snap(home, "link-email");
  home.ui->Press("Bind");
  EXPECT_TRUE(home.ui->Sees("Bind account succeed."));

  TestPlayer& away = world.AddRegular("Guest");
  away.app->ExpectError("Wrong e-mail address or password.");
  away.ui->Press("MoreButton");
  away.ui->Press("SignInButton");
  away.ui->Type("Email", "ann@example.org");
  away.ui->Type("Password", "a guess");
  away.ui->Press("Login");
  EXPECT_TRUE(away.ui->Sees("Wrong e-mail address or password."));
  Snap(away, "sign-in-refused");
  // The e-mail address is still in its field from the refused attempt, so the password alone is
  // typed again.
  away.ui->Type("Password", "secret 1");
  away.ui->Press("Login");
  // Signing in leads through start-up again. Waiting for that scene first matters: the menu is
  // still showing, and a wait for it alone could end before the account has changed.
  ASSERT_TRUE(away.WaitForScene("startup") && away.WaitForScene("menu"));
  world.RunFor(1);
  EXPECT_EQ(away.ui->TextOf("ProfileButton/Name") + away.ui->TextOf("TrophyButton/Count"), "Ann123");
  // Looks through each file in the second device's profile, so that the password can't have been
  // left there in plain text.
  for (const std::string& file : ListFiles(away.profile.path)) {
    EXPECT_THAT(ReadFile(away.profile.path + "/" + file).value(), testing::Not(testing::HasSubstr("secret 1")));
  }
}

TEST_F(Journey, MaintenanceKeepsThePlayerInTheMenu) {
  TestPlayer& ann = world.AddRegular("Ann");
  world.service.SetTitleData("ServerMaintenance", "1");
  ann.ui->Press("Play");
  Snap(ann, "maintenance");
  ann.ui->Press("Maintenance/Ok");
  EXPECT_TRUE(IsInUsableMenu(world, ann));
  // The notice alone would not be enough: the search must not have reached the service either.
  EXPECT_THAT(world.service.servedOperations, testing::Not(testing::Contains("CreateTicket")));
}

TEST_F(Journey, AnOutdatedGameStopsAtTheUpdateNotice) {
  // Has to be set before the launch, as the version is checked during start-up.
  world.service.SetTitleData("MinAppVersion", "99.0.0");
  TestPlayer& ann = world.AddPlayer("ann");
  ann.Launch();
  EXPECT_TRUE(ann.ui->Sees("v99.0.0"));
  Snap(ann, "update-needed", 5);
  ann.ui->Press("UpdateNotice/Update");
  EXPECT_EQ(ann.app->Get<Device>().openedUrls.size(), 1u);
  EXPECT_EQ(ann.ui->TextOf("Status"), "App version is not valid. Please update the app.");
}

TEST_F(Journey, ACancelledSearchLeadsBackToTheMenuAndToNoMatch) {
  TestPlayer& ann = world.AddRegular("Ann");
  ann.ui->Press("Play");
  ann.ui->Press("Matchmaking/Leave");
  EXPECT_TRUE(IsInUsableMenu(world, ann));
  // A ticket left behind by the cancelled search could still end in a match. The second search
  // below gets into one within 40 seconds, which shows that matches can be had here.
  EXPECT_FALSE(ann.WaitForScene("match", 30));
  ann.ui->Press("Play");
  EXPECT_TRUE(ann.WaitForScene("match", 40));
}

TEST_F(Journey, TheServiceGoingAwayCostsNothingAndLeavesNothingSpinning) {
  TestPlayer& ann = world.AddRegular("Ann");
  SetTrophies(ann, 123);
  // Kept to be compared as a whole at the end, so that a change to any stored field shows up.
  const wire::TextTable before = Data(ann);
  world.keepsServerStandingBy = false;

  world.service.isDown = true;
  ann.Launch();
  EXPECT_TRUE(ann.ui->Sees("Cannot reach the server"));
  Snap(ann, "startup-offline");
  world.service.isDown = false;
  ASSERT_TRUE(ann.ui->Press("Retry"));
  ASSERT_TRUE(ann.WaitForScene("menu"));
  world.RunFor(1.5);

  ann.app->ExpectError("did not answer in time");
  ann.app->ExpectError("GetUserData failed.");
  ann.app->ExpectError("LoadUserTrophyRoadRewardData failed.");
  // Unlike a service that is down, a silent one leaves calls hanging until they time out.
  world.service.isSilent = true;
  // Each panel is closed again without waiting for its data, so the failures have to be handled
  // with the panel already gone.
  for (const std::string panel : {"Profile", "Friends", "News"}) {
    ann.ui->Press(panel + "Button");
    ann.ui->Press(panel + "/Close");
  }
  ann.ui->Press("Play");
  Snap(ann, "loading-circle", 1);
  EXPECT_TRUE(IsInUsableMenu(world, ann, 12));
  EXPECT_EQ(ann.ui->TextOf("TrophyButton/Count"), "123");
  world.service.isSilent = false;

  world.service.failingOperations = {"CreateTicket"};
  ann.ui->Press("Play");
  // Gives the refusal time to arrive, since IsInUsableMenu is content as soon as Play can be
  // pressed.
  world.RunFor(0.9);
  EXPECT_TRUE(IsInUsableMenu(world, ann));
  world.service.failingOperations.clear();

  ann.ui->Press("Play");
  EXPECT_TRUE(ann.ui->Sees("Finding tovaker..."));
  world.service.isDown = true;
  // The cancellation can't reach the service now, and the player must still get out of the search.
  ann.ui->Press("Matchmaking/Leave");
  EXPECT_TRUE(IsInUsableMenu(world, ann, 20));

  // Nobody presses Leave this time: the search has to give up by itself.
  world.service.isDown = false;
  ann.ui->Press("Play");
  EXPECT_TRUE(ann.ui->Sees("Finding tovaker..."));
  world.service.isDown = true;
  EXPECT_TRUE(IsInUsableMenu(world, ann, 30));
  world.service.isDown = false;
  EXPECT_EQ(Trophies(ann), 123);
  EXPECT_EQ(Data(ann), before);
}

}  // namespace
}  // namespace tovake
