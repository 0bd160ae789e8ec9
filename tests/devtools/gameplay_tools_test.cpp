/*
 * Opens the gameplay tools from the launcher, each on a peer of one shared test match, and checks
 * what their keys and buttons do. Open adds the peer, presses the tool's button and lets the match
 * run until the tool is ready. Tests then act through the window's driver and read the scene, the
 * log or the peer's round state. Where two windows are open, the first acts as host and the second
 * as client.
 */
#include "combat/entities/heroes/player_controller.h"
#include "devtools/gameplay/spawn_testers.h"
#include "platform/scene/scenes.h"
#include "support/engine/ui_driver.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

// Reaches each tool as a developer does, from the launcher.
class GameplayToolsTest : public testing::Test {
 protected:
  struct Window {
    bool HasLogged(std::string_view text) const { return TestMatch::AppOf(peer).HasLogged(text); }

    // The peer belongs to the rig, so a window must not outlive it, and the rig has to keep its
    // peers in place when another one is added.
    RigPeer& peer;
    UiDriver ui;
  };

  Window Open(std::string_view tool) {
    RigPeer& peer = rig.AddPeer(fmt::format("dev{}", rig.peers.size()), {"launcher", "debug_room", "match"});
    // While the driver waits, it runs a frame of the whole rig rather than of its own app, so the
    // other peers and the link between them move on too.
    Window window{peer, UiDriver(*peer.app, [this] { rig.RunFrame(); })};
    window.ui.Press(tool);
    rig.RunFor(2);
    return window;
  }

  TestMatch rig{{.link = {.roundTrip = 0.1}}};
};

TEST_F(GameplayToolsTest, TheMapEditorReplacesAndTurnsTiles) {
  Window editor = Open("MapEditor");
  const Transform& grid = editor.ui.Find("Editor/Grid")->GetTransform();
  // The fold over the comma operator taps the keys from left to right, and the result depends on
  // that order.
  const auto tap = [&](auto... keys) { (editor.ui.TapKey(keys), ...); };
  ASSERT_EQ(grid.ChildCount(), 81);

  tap(KeyCode::E, KeyCode::Space, KeyCode::LeftArrow, KeyCode::D, KeyCode::W, KeyCode::Tab, KeyCode::Alpha2,
      KeyCode::Alpha0, KeyCode::E);
  // The grid is 9 by 9 and centred, so child 9 + 1 is the second tile of the second row, at 1 - 4
  // = -3 on both axes. The new tile takes over the child index of the one it replaces, and the
  // count stays at 81.
  const Transform& tile = grid.GetChild(9 + 1);
  EXPECT_EQ(tile.GetName(), "C_2");
  EXPECT_NEAR(tile.Forward().x, 1, 1e-4);
  EXPECT_EQ(tile.Position(), Vec3(-3, 0, -3));
  EXPECT_EQ(grid.ChildCount(), 81);
  EXPECT_THAT(editor.ui.TextOf("Tool/Palette"), testing::StartsWith("<color=#FFD23A>Walls"));
  EXPECT_THAT(editor.ui.TextOf("Tool/Palette"), testing::HasSubstr("<color=#FFD23A>2  Corner</color>"));

  editor.ui.Press("Clear");
  // With the grid emptied, the same kinds of keys must do no harm and add no tile, even after
  // FindGrid has looked for it again.
  tap(KeyCode::D, KeyCode::Q, KeyCode::Space);
  editor.ui.Press("FindGrid");
  tap(KeyCode::W, KeyCode::Alpha1);
  EXPECT_EQ(grid.ChildCount(), 0);
}

TEST_F(GameplayToolsTest, TestersSpawnIntoARunningRound) {
  Window window = Open("SpawnTesters");
  rig.RunFor(12);
  std::vector<int> teams;
  for (const PlayerController* hero : window.peer.In(FindObjectsOfType<PlayerController>))
    teams.push_back(hero->teamId);
  EXPECT_THAT(teams, testing::UnorderedElementsAre(1, 1, 2));

  window.ui.Press("AddScore");
  EXPECT_EQ(window.peer.Score(1), 1);
  window.ui.Press("EndRound");
  EXPECT_TRUE(window.HasLogged("Rpc_ShowGameEndedUI"));
  window.ui.Press("Tool/Back");
  rig.RunFor(2);
  EXPECT_EQ(window.peer.app->Get<Scenes>().ActiveName(), "launcher");
  EXPECT_FALSE(window.peer.Runner());
}

TEST_F(GameplayToolsTest, AShotByInputIsConfirmedAndOneByRemoteCallIsNot) {
  Window host = Open("PredictedSpawn");
  Window client = Open("PredictedSpawn");
  client.ui.TapKey(KeyCode::Space);
  rig.RunFor(1);
  EXPECT_TRUE(client.HasLogged("PredictedSpawnSuccess"));
  // This has to be checked before the shot by call, because the log keeps its lines and that shot
  // does report a failure.
  EXPECT_FALSE(client.HasLogged("PredictedSpawnFailed"));

  client.ui.Press("ByCall");
  rig.RunFor(0.6);
  EXPECT_TRUE(client.HasLogged("PredictedSpawnFailed"));
  for (const Window* window : {&host, &client}) {
    // Two objects on both peers, one for each shot: the failed prediction leaves no extra copy
    // behind on the client, yet its shot still spawns.
    EXPECT_EQ(window->peer.In(FindObjectsOfType<Testing::PrespawnableObject>).size(), 2u);
  }
}

TEST_F(GameplayToolsTest, TheModelTestsAnswerTheirButtons) {
  Window window = Open("ModelTests");
  for (int i = 0; i < 6; ++i) window.ui.Press("More");
  // The sixth press brings this model in and a single Fewer takes it away again, so the crowd
  // shrinks from its newest member.
  EXPECT_TRUE(window.ui.Find("Crowd/Monyet"));
  window.ui.Press("Fewer");
  EXPECT_FALSE(window.ui.Find("Crowd/Monyet"));

  window.ui.Press("Turn");
  const Transform& watcher = window.ui.Find("Watcher")->GetTransform();
  EXPECT_LT(Angle(watcher.Forward(), window.ui.Find("Walker")->GetTransform().Position() - watcher.Position()), 3);
  window.ui.Press("Cheer");
  EXPECT_TRUE(window.ui.Sees("OnSelect"));
  window.ui.Press("Search");
  EXPECT_TRUE(window.HasLogged("Watcher/Hips"));
}

}  // namespace
}  // namespace tovake
