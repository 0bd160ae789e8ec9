/*
 * Drives the development tools through their buttons and keys, as a developer would, and checks
 * what they show, log or change in the scene. The fixture starts with the launcher as its scene,
 * and Open goes from there into a tool. The inspector tests read a report and the log, while the
 * key and camera tests compare the time scale and the positions of named objects before and after
 * input.
 */
#include "devtools/aids/wiring_inspector.h"
#include "platform/scene/scenes.h"
#include "support/engine/test_app.h"
#include "support/engine/ui_driver.h"

namespace tovake {
namespace {

class DevelopmentAids : public EngineTest {
 protected:
  DevelopmentAids() : EngineTest({.scenes = {"launcher"}}) {}

  void Open(std::string_view tool) {
    // Scene 0 is the launcher, whose buttons lead to the tools. A failed assertion here leaves
    // Open but not the test that called it.
    ASSERT_TRUE(app.Get<Scenes>().LoadNow(0));
    ui.Press(tool);
    app.RunFrames(2);
  }
  Vec3 PlaceOf(std::string_view path) { return FindObject(path)->GetTransform().Position(); }

  UiDriver ui{app};
};

TEST_F(DevelopmentAids, TheInspectorListsAHerosWiring) {
  Open("Wiring");
  ui.Press("Invokers");
  EXPECT_THAT(ui.TextOf("Report"), testing::ContainsRegex("event invokers object found on.*CanAcceptInputProvider"));

  // The spaces around the name are deliberate: the search must ignore them and still find the
  // method.
  ui.Type("Method", " OnMovementInput ");
  ui.Press("Invokers");
  EXPECT_TRUE(ui.Sees("Specific search on OnMovementInput: 1 targets found."));
  EXPECT_TRUE(app.HasLogged("(PlayerInputHandler) | DragonGirl (CharacterMovementController) - OnMovementInput"));

  ui.Press("Binders");
  EXPECT_TRUE(ui.Sees("(PlayerRoundDataNetworked) - Spawned"));
}

TEST_F(DevelopmentAids, TheInspectorListsEventListsThatNothingIsWiredTo) {
  GameObject& object = app.Spawn("components: {Button: {}, EventBinderSearcher: {root: .}}");
  object.GetComponent<EventBinderSearcher>()->LogInvokers();
  EXPECT_TRUE(app.HasLogged("There is 2 event invokers object found")) << "the button and the inspector itself";
  EXPECT_TRUE(app.HasLogged("\t<color=#FFEA8D>onClick</color> (0)"));
}

TEST_F(DevelopmentAids, DebugKeysActUnlessLocked) {
  Open("DebugAids");
  ui.TapKey(KeyCode::Alpha3);
  EXPECT_EQ(app.clock.timeScale, 1.25f);
  // Shift stays held from here on, so the first L locks the keys and the second unlocks them.
  // Between the two, Alpha0 must leave the time scale at 1.25.
  ui.SetKey(KeyCode::LeftShift, true);
  ui.TapKey(KeyCode::L);
  ui.TapKey(KeyCode::Alpha0);
  EXPECT_EQ(app.clock.timeScale, 1.25f);

  ui.TapKey(KeyCode::L);
  // The reference is to this very object, so it turns empty when R destroys it, even if another
  // Walker takes its place.
  const Ref<GameObject> walker = FindObject("Walker");
  ui.TapKey(KeyCode::R);
  EXPECT_FALSE(walker);
  EXPECT_EQ(app.clock.timeScale, 1);
}

TEST_F(DevelopmentAids, OneCameraFliesAndTheOtherFollows) {
  Open("DebugAids");
  const Vec3 start = PlaceOf("Flying");
  ui.SetKey(KeyCode::D, true);
  app.RunFor(1);
  EXPECT_NEAR(PlaceOf("Flying").x - start.x, 9, 1.5f);

  ui.Press("Follow");
  const Vec3 offset = PlaceOf("Walker") - PlaceOf("Following");
  const Vec3 walkerStart = PlaceOf("Walker");
  app.RunFor(0.5);
  // The walker must really have moved, or the unchanged offset checked next would prove nothing
  // about following.
  EXPECT_GT(Distance(PlaceOf("Walker"), walkerStart), 0.5f);
  EXPECT_LT(Distance(PlaceOf("Walker") - PlaceOf("Following"), offset), 1e-3);
}

}  // namespace
}  // namespace tovake
