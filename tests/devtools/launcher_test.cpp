/*
 * Plays through the launcher's screens on one or more peers of a test match: hosting, joining,
 * picking heroes, cancelling and coming back. Each window pairs a peer with a driver that presses
 * its buttons, and every wait of a driver advances all peers together, so one window can react to
 * another. Choices are checked, or set directly, in the player's local data, which the launcher
 * reads when Start is pressed.
 */
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/player_controller.h"
#include "platform/scene/scenes.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "support/engine/ui_driver.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

class LauncherTest : public testing::Test {
 protected:
  struct Window {
    RigPeer& peer;
    UiDriver ui;
  };

  Window Open() {
    RigPeer& peer = rig.AddPeer(fmt::format("dev{}", rig.peers.size()), {"launcher", "debug_room", "match"});
    return {peer, UiDriver(*peer.app, [this] { rig.RunFrame(); })};
  }

  TestMatch rig;
};

TEST_F(LauncherTest, TwoDevelopersAndFourBotsPlayAndComeBack) {
  Window host = Open();
  Window guest = Open();
  host.ui.Press("Start");
  guest.ui.Type("Name", "Ada");
  guest.ui.Press("Start");
  EXPECT_TRUE(host.ui.Sees("Ada"));

  // The session takes two people, as bots have the other four seats, so a third developer is
  // turned away and told why.
  Window late = Open();
  late.ui.Press("Start");
  EXPECT_TRUE(late.ui.Sees("Failed to start or join session: ConnectionRefused"));

  guest.ui.Press("Picker/GunBoy");
  guest.ui.Press("Abilities/Normal");
  // The text is copied before Details is pressed, since the same label is then filled with the
  // longer description.
  const std::string brief = guest.ui.TextOf("Canvas/Description");
  guest.ui.Press("Details");
  EXPECT_GT(guest.ui.TextOf("Canvas/Description").size(), brief.size());
  guest.ui.Press("Ready");
  host.ui.Press("Ready");
  host.ui.Press("Start");

  ASSERT_TRUE(rig.RunUntil([&] { return guest.peer.LocalSeat() && guest.peer.LocalSeat()->CanControl(); }));
  // Two developers and four bots make the six players.
  EXPECT_EQ(host.peer.Gameplay()->GetAllPlayerData().size(), 6u);
  EXPECT_EQ(host.peer.Seat(6)->characterIndex, 0);
  // Only the host leaves. The guest presses nothing and must still end up in the launcher, with
  // its typed name kept.
  host.ui.Press("Quit");
  host.ui.Press("Leave");
  rig.RunFor(3);
  for (const Window* window : {&host, &guest}) EXPECT_EQ(window->peer.app->Get<Scenes>().ActiveName(), "launcher");
  EXPECT_EQ(guest.ui.TextOf("Name/Text"), "Ada");
}

TEST_F(LauncherTest, AStatusClearsAfterTwoSecondsUnlessItIsPermanent) {
  Window window = Open();
  // As a client with no host to find, the launcher goes on searching. Its status outlasts the two
  // seconds, being permanent, while the one for cancelling is gone after 2.1.
  window.peer.Manager().playerLocalData->selectedConnectionMode = ConnectionMode::Client;
  window.ui.Press("Start");
  rig.RunFor(3);
  EXPECT_EQ(window.ui.TextOf("Status"), "Finding game...");
  window.ui.Press("Cancel");
  EXPECT_EQ(window.ui.TextOf("Status"), "Cancelling...");
  rig.RunFor(2.1);
  EXPECT_EQ(window.ui.TextOf("Status"), "");
}

TEST_F(LauncherTest, EachDropdownOptionStandsForTheModeOrHeroOfItsNumber) {
  Window window = Open();
  window.ui.Press("Mode");
  window.ui.Press("Mode/'Zone capture'");
  window.ui.Press("Hero");
  window.ui.Press("Hero/'Lycan'");
  const PlayerData& choices = *window.peer.Manager().playerLocalData;
  // The number of the chosen option is stored as the mode or hero, so a list whose order differs
  // from the enum or the hero indices would start something other than its label says.
  EXPECT_EQ(choices.selectedGameMode, GameModeType::ZoneCapture_3v3);
  EXPECT_EQ(choices.selectedCharacterIndex, 8);
}

TEST_F(LauncherTest, AModeWithoutRulesSaysSoAndStartsNothing) {
  Window window = Open();
  window.peer.Manager().playerLocalData->selectedGameMode = GameModeType::None;
  window.ui.Press("Start");
  EXPECT_EQ(window.ui.TextOf("Status"), "Failed to start or join session: None is not a mode to play");
  // The refusal comes before any network runner is made, so there is nothing to shut down and the
  // scene stays as it was.
  EXPECT_FALSE(window.peer.Runner());
  EXPECT_EQ(window.peer.app->Get<Scenes>().ActiveName(), "launcher");
}

}  // namespace
}  // namespace tovake
