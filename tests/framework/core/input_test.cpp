/*
 * Feeds pointer and key events into the on-screen controls and reads the axes and buttons that
 * come out, either from the widgets or by name through GameInput. Sources reach GameInput in three
 * ways here: a registered axis, a registered extension and adapters that answer while they are
 * enabled. Where several know the same name, the first with something to report wins, so the order
 * of the steps matters in these tests.
 */
#include "framework/core/input/game_input.h"
#include "framework/core/input/pointer_followers.h"
#include "framework/core/input/touch_controls.h"
#include "platform/data/describe.h"
#include "support/engine/canvas_test.h"

namespace tovake {
namespace {

class TouchControls : public CanvasTest {
 protected:
  UIVirtualJoystick& Joystick(const std::string& fields) {
    // Puts away the pad of the case before, so that the new one is the active object of that name.
    if (GameObject* old = ui.Find("Pad")) old->SetActive(false);
    Show(R"(
  Pad:
    children: {Base: {components: {RectTransform: {size: 9}}}, Stick: {components: {RectTransform: {size: 9}}}}
    components: {UIVirtualJoystick: {JoystickBase: Base, Stick: Stick, )" +
         fields + "}}");
    return The<UIVirtualJoystick>("Pad");
  }
};

TEST_F(TouchControls, AStickTurnsADragIntoAnAxis) {
  // The stick reaches 50 units from its base. A drag of 120 overshoots by 70, so the base follows
  // to 70; with MoveBase off the base stays and the stick stops at 50. A drag of 25 gives 25 / 50
  // = 0.5. The remap curve works on the size and the sign is put back, turning -0.5 into -0.25,
  // while the stick itself still shows the raw -25.
  const struct {
    const char* fields;
    Vec2 drag, axis, base, stick;
  } cases[] = {
      {"", {120, 0}, {1, 0}, {70, 0}, {120, 0}},
      {"MoveBase: false", {120, 0}, {1, 0}, {0, 0}, {50, 0}},
      {"SnapsToFinger: false", {25, 25}, {0.5f, 0.5f}, {0, 0}, {25, 25}},
      {"JoystickMoveAxis: Horizontal", {25, 25}, {0.5f, 0}, {0, 0}, {25, 0}},
      {"shouldRemapAxis: true, axisRemapCurve: [[0, 0], [0.5, 0.25]]", {-25, 0}, {-0.25f, 0}, {0, 0}, {-25, 0}},
  };
  for (const auto& c : cases) {
    UIVirtualJoystick& joystick = Joystick(c.fields);
    ui.Hold("Pad");
    ui.Move(c.drag);
    EXPECT_LT(Distance(joystick.axis, c.axis), 0.001f) << c.fields;
    EXPECT_LT(Distance(joystick.JoystickBase->AnchoredPosition(), c.base), 0.01f) << c.fields;
    EXPECT_LT(Distance(joystick.Stick->AnchoredPosition(), c.stick), 0.01f) << c.fields;
    ui.Release();
    EXPECT_EQ(joystick.axis, Vec2(0));
    // Compared with the base, not with the origin, because the base may have moved during the
    // drag.
    EXPECT_EQ(joystick.Stick->AnchoredPosition(), joystick.JoystickBase->AnchoredPosition());
  }
}

TEST_F(TouchControls, OneFingerHoldsTheStickUntilItIsHidden) {
  UIVirtualJoystick& joystick = Joystick("");
  ui.Hold("Pad", 0);
  ui.Move({0, 50}, 0);
  // The second finger lands while the first still holds the stick. Neither its move nor its
  // release may change the axis.
  ui.Hold("Pad", 1);
  ui.Move({50, 0}, 1);
  ui.Release(1);
  EXPECT_EQ(joystick.axis, Vec2(0, 1));

  // Finger 0 was never released. Hiding has to drop its hold, or finger 1 could not take the stick
  // afterwards.
  joystick.Hide(true);
  joystick.Hide(false);
  ui.Hold("Pad", 1);
  ui.Move({-50, 0}, 1);
  EXPECT_EQ(joystick.axis, Vec2(-1, 0));
}

TEST_F(TouchControls, TheWidgetsWorkTogetherFromTheKeyboard) {
  Show(R"(
  Move: {extends: templates/ui/joystick}
  Fire: {extends: templates/ui/ability_button, with: {keys: [Space]}}
)");
  ui.SetKey(KeyCode::W, true);
  ui.SetKey(KeyCode::A, true);
  ui.SetKey(KeyCode::Space, true);
  // Two keys at once give a diagonal, which is scaled to length 1 so that it is no faster than a
  // single direction.
  EXPECT_LT(Distance(The<UIVirtualJoystickAdapter>("Move").Axis(), Normalized(Vec2(-1, 1))), 0.001f);
  EXPECT_TRUE(The<UIVirtualButtonAdapter>("Fire").IsPressing());

  // No key-up is sent here, so losing the focus must itself release what was held.
  ui.Send({.kind = InputEvent::Kind::FocusLost});
  EXPECT_EQ(The<UIVirtualJoystickAdapter>("Move").Axis(), Vec2(0));
  EXPECT_FALSE(The<UIVirtualButtonAdapter>("Fire").IsPressing());
}

TEST_F(TouchControls, AFollowerLetsGoWithTheMouseButton) {
  app.Spawn("{tag: MainCamera, components: {Camera: {}}}");
  Show("  Ghost: {components: {FollowPointerMovement: {followType: Overlay, offset: [1, 2, 0]}}}");
  ui.Send({.kind = InputEvent::Kind::PointerDown, .position = {10, 20}});
  // Released elsewhere in the same frame of input: the ghost keeps the place of the press, 10 and
  // 20 plus its offset, and does not jump to 300.
  ui.Send({.kind = InputEvent::Kind::PointerUp, .position = {300, 300}});
  EXPECT_EQ(The<Transform>("Ghost").Position(), Vec3(11, 22, 0));
}

using NamedInput = CanvasTest;

TEST_F(NamedInput, TheFirstSourceWithSomethingToSayAnswers) {
  GameInputAxis axis;
  axis.name = "Horizontal";
  float value = -1.7f;
  // Reads the variable by reference, so a later change to it shows in the next query.
  axis.getValueRawFunction = [&] { return value; };
  GameInput::RegisterAxis(&axis);
  auto& keyboard =
      *app.Spawn("components: {StandaloneGameInputExtension: {}}").GetComponent<StandaloneGameInputExtension>();
  ui.SetKey(KeyCode::D, true);
  ui.SetKey(KeyCode::Space, true);
  // The component exists and Space is held, but GameInput does not ask it before it is registered.
  EXPECT_EQ(GameInput::GetButtonState("Jump"), GameInputButtonState::Default);

  GameInput::RegisterExtension(&keyboard);
  // The axis answers first and its -1.7 is limited to -1, although the D key pulls the other way.
  EXPECT_EQ(GameInput::GetAxisRaw("Horizontal"), -1);
  // A zero counts as having nothing to say, so the question passes on to the keyboard.
  value = 0;
  EXPECT_EQ(GameInput::GetAxisRaw("Horizontal"), 1);
  EXPECT_EQ(GameInput::GetButtonState("Jump"), GameInputButtonState::Down);
  EXPECT_FALSE(GameInput::GetButton("Jump", GameInputButtonState::Default));
}

TEST_F(NamedInput, ADirectionIsSeenFromTheCamera) {
  const Transform& camera = app.Spawn("rotation: [50, 90, 0]").GetTransform();
  // The input has length 5 and becomes (0.6, 0.8). Facing along x after a turn of 90 degrees,
  // forward is +x and right is -z, hence (0.8, 0, -0.6). The downward tilt of 50 degrees leaves no
  // trace.
  const Vec3 direction = GameInputUtility::ConvertInputDirectionToWorldDirectionInView({3, 4}, camera);
  EXPECT_LT(Distance(direction, {0.8f, 0, -0.6f}), 0.001f);
}

// Gives a different constant from each axis getter, so a result tells which of them was asked.
class HeldStick : public JoystickInputAdapter {
  bool GetSnapToTouch() const override { return false; }
  void SetSnapToTouch(bool) override {}
  bool GetFollowTouch() const override { return false; }
  void SetFollowTouch(bool) override {}
  float GetHorizontalAxis() override { return 0.1f; }
  float GetHorizontalAxisRaw() override { return 0.2f; }
  float GetVerticalAxis() override { return 0.3f; }
  float GetVerticalAxisRaw() override { return 0.4f; }
};
REGISTER_TYPE(HeldStick);

class HeldButton : public ButtonInputAdapter {
  GameInputButtonState GetButtonState() override { return GameInputButtonState::Hold; }
};
REGISTER_TYPE(HeldButton);

TEST_F(NamedInput, AdaptersAnswerWhileTheyAreEnabled) {
  GameObject& pad = app.Spawn("components: {HeldStick: {verticalAxisName: Lift}, HeldButton: {buttonName: Fire}}");
  // The horizontal name was not set, so its default, Horizontal, applies; the vertical axis
  // answers to the name given.
  EXPECT_EQ(Vec2(GameInput::GetAxis("Horizontal"), GameInput::GetAxisRaw("Lift")), Vec2(0.1f, 0.4f));
  EXPECT_TRUE(GameInput::GetButton("Fire"));
  // Disabled adapters stop answering, and with no other source the axis falls to 0 and the button
  // to not pressed.
  pad.SetActive(false);
  EXPECT_EQ(GameInput::GetAxis("Lift"), 0);
  EXPECT_FALSE(GameInput::GetButton("Fire"));
}

}  // namespace
}  // namespace tovake
