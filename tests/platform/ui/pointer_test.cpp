/*
 * Presses, drags and types on small canvases through simulated input, then checks which objects
 * hear of it and what the controls make of it. Show builds the objects from a text description,
 * the ui helpers send pointer and key events, and The reads the components back. Where the events
 * themselves matter, a recording component notes them in order. The expected numbers follow from
 * the anchors and sizes in each description, so the two must change together.
 */
#include "platform/data/describe.h"
#include "platform/device/device.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "support/engine/canvas_test.h"

namespace tovake {
namespace {

using Kind = InputEvent::Kind;

// Writes down what pointers do to it.
class PointerDiary : public Component, public DragListener {
 public:
  void OnPointerDown(const PointerEvent&) override { entries += "down "; }
  void OnPointerUp(const PointerEvent&) override { entries += "up "; }
  void OnPointerClick(const PointerEvent&) override { entries += "click "; }
  void OnDrag(const PointerEvent& event) override {
    // Measured from the press, not from the last event: two moves of 10 would read 10, then 20.
    const Vec2 way = event.position - event.pressPosition;
    entries += fmt::format("drag({},{}) ", RoundToInt(way.x), RoundToInt(way.y));
  }

  std::string entries;
};
REGISTER_TYPE(PointerDiary);

class UiPointers : public CanvasTest {
 protected:
  // Empties the diary as it reads it, so each check sees only what came after the one before.
  std::string Diary(std::string_view name) { return std::exchange(The<PointerDiary>(name).entries, ""); }
};

TEST_F(UiPointers, EachFingerStaysWithTheObjectThatTookItsPress) {
  Show(R"(
  Left: {components: {RectTransform: {position: [-200, 0], size: 100}, PointerDiary: {}}}
  Right: {components: {RectTransform: {position: [200, 0], size: 100}, PointerDiary: {}}}
)");
  ui.Hold("Left", 0);
  ui.Hold("Right", 1);
  // The move carries finger 0 from Left to over Right. Left still gets the drag and the up, but no
  // click, as the release is not over it.
  ui.Move({400, 0}, 0);
  ui.Release(0);
  ui.Release(1);
  EXPECT_EQ(Diary("Left"), "down drag(400,0) up ");
  EXPECT_EQ(Diary("Right"), "down up click ");
  EXPECT_EQ(app.Get<EventSystem>().Selected(), ui.Find("Right"));

  ui.Hold("Left");
  ui.SetKey(KeyCode::W, true);
  // Losing focus lets go of W without a key event and ends the press without a click. The Release
  // that follows adds no second up.
  ui.Send({.kind = Kind::FocusLost});
  EXPECT_FALSE(app.Get<Input>().GetKey(KeyCode::W));
  ui.Release();
  EXPECT_EQ(Diary("Left"), "down up ");
}

TEST_F(UiPointers, AClickWithinOneFrameCounts) {
  Show("  Pad: {components: {PointerDiary: {}}}");
  app.Get<Input>().Post({.kind = Kind::PointerDown, .position = {9, 9}});
  ui.Send({.kind = Kind::PointerUp, .position = {9, 9}});
  EXPECT_EQ(Diary("Pad"), "down up click ");
  EXPECT_TRUE(app.Get<Input>().GetKeyDown(KeyCode::Mouse0));
}

TEST_F(UiPointers, OnlyWhatAPlayerCouldPressIsWithinReach) {
  // Cover lies over the objects listed before it, except Lifted, whose own canvas sorts higher.
  // Those listed after Cover are above it and fail for reasons of their own: Clipped spans -225 to
  // -175 in a window that ends at -50. Decoration comes last but is no raycast target, so it
  // blocks nothing.
  Show(R"(
  Lifted: {components: {Canvas: {sortingOrder: 1}, RectTransform: {anchor: Left, size: 50}, Button: {}}}
  Covered: {components: {RectTransform: {anchor: Top, size: 50}, Button: {}}}
  Cover: {components: {Image: {raycastTarget: true}}}
  Outside: {components: {RectTransform: {position: [900, 0], size: 50}, Button: {}}}
  Disabled: {components: {RectTransform: {anchor: Right, size: 50}, Button: {interactable: false}}}
  Window:
    components: {RectTransform: {size: 100}, RectMask: {}}
    children:
      Inside: {components: {Button: {}}}
      Clipped: {components: {RectTransform: {position: [0, -200], size: 50}, Button: {}}}
  Ghost: {components: {CanvasGroup: {blocksRaycasts: false}, Button: {}}}
  Decoration: {components: {Image: {}}}
)");
  for (const char* name : {"Lifted", "Window/Inside"}) EXPECT_TRUE(ui.CanPress(name));
  for (const char* name : {"Covered", "Outside", "Disabled", "Clipped", "Ghost", "Missing"}) {
    EXPECT_FALSE(ui.CanPress(name)) << name;
  }
}

TEST_F(UiPointers, AWorldCanvasIsPressedThroughItsCamera) {
  app.Spawn("{tag: MainCamera, position: [0, 5, -5], rotation: [45, 0, 0], components: {Camera: {}}}");
  // At this scale Sign sits 2 units right and 0.5 up in the world, so the press has to be worked
  // out through the tilted camera.
  app.Spawn(R"(
scale: 0.01
components: {Canvas: {mode: World}}
children: {Sign: {components: {RectTransform: {position: [200, 50], size: 40}, PointerDiary: {}}}}
)");
  ui.Press("Sign");
  EXPECT_EQ(Diary("Sign"), "down up click ");
}

TEST_F(UiPointers, AScrollViewTakesOverFromItsButtonsAndSpringsBack) {
  Show(R"(
  View:
    components: {RectTransform: {size: 200}, ScrollRect: {content: Content}}
    children:
      Content:
        components: {RectTransform: {anchor: Top, size: [0, 600]}}
        children:
          First: {components: {RectTransform: {anchor: Top, size: 100}, Toggle: {}}}
          Last: {components: {RectTransform: {anchor: Bottom, size: 100}, Toggle: {}}}
)");
  // A move of 4 still counts as a press and turns First on. The 40 below goes to the scroll view
  // instead, so First is not toggled back.
  ui.Drag("First", {0, 4});
  EXPECT_TRUE(The<Toggle>("First").IsOn());

  ui.Drag("First", {0, -40});
  EXPECT_TRUE(The<Toggle>("First").IsOn());
  EXPECT_LT(The<RectTransform>("Content").AnchoredPosition().y, -5);
  app.RunFor(1);
  EXPECT_NEAR(The<RectTransform>("Content").AnchoredPosition().y, 0, 0.1f);

  // The content is 600 high in a view of 200, so it comes to rest at 600 - 200 = 400, further than
  // the 300 dragged. First is then out of view until ScrollTo brings it back.
  ui.Drag("First", {0, 300});
  app.RunFor(2);
  EXPECT_NEAR(The<RectTransform>("Content").AnchoredPosition().y, 400, 0.1f);
  EXPECT_FALSE(ui.CanPress("First"));
  EXPECT_TRUE(ui.ScrollTo("First"));
}

TEST_F(UiPointers, TogglesSlidersAndDropdownsReportTheirValues) {
  Show(R"(
  Tabs:
    components: {RectTransform: {anchor: Top, size: 100}, ToggleGroup: {}, LayoutGroup: {}}
    children:
      A: {components: {RectTransform: {}, Toggle: {group: .., isOn: true}}}
      B: {components: {RectTransform: {}, Toggle: {group: ..}}}
  Volume: {components: {RectTransform: {anchor: Bottom, size: [200, 40]}, Slider: {maxValue: 10}}}
  Choice:
    components:
      RectTransform: {size: 100}
      Text: {}
      Dropdown: {options: [red, green], captionText: ., list: List, itemPattern: List/Option}
    children:
      List:
        active: false
        components: {RectTransform: {position: [0, -100]}, LayoutGroup: {}}
        children: {Option: {active: false, components: {RectTransform: {}, Button: {}, Text: {}}}}
)");
  // The second press must not turn B off, since the group keeps one toggle on.
  ui.Press("B");
  ui.Press("B");
  EXPECT_FALSE(The<Toggle>("A").IsOn());
  EXPECT_TRUE(The<Toggle>("B").IsOn());

  // From the middle of a 200 wide slider, 50 to the right is 150 / 200 of 10, or 7.5. Leaving the
  // slider by 80 upwards does not end the drag.
  ui.Drag("Volume", {50, 80});
  EXPECT_NEAR(The<Slider>("Volume").Value(), 7.5f, 0.01f);

  ui.Press("Choice");
  // Child 0 is the pattern and the copies follow in the order of the options, so child 2 is green.
  // The new name lets Press find it.
  ui.Find("List")->GetTransform().GetChild(2).GetGameObject().name = "Second";
  ui.Press("Second");
  EXPECT_EQ(The<Dropdown>("Choice").Value(), 1);
  EXPECT_THAT(ui.VisibleTexts(), testing::ElementsAre("green"));
}

// Another test appends more objects to this text, so its top level must keep the same indentation
// as theirs.
constexpr const char* kField = R"(
  Field:
    components:
      RectTransform: {anchor: Top, size: [200, 50]}
      InputField: {label: Label, caret: Label/Caret, characterLimit: 8}
    children:
      Label:
        components: {RectTransform: {}, Text: {align: Left, overflow: Overflow}}
        children: {Caret: {components: {RectTransform: {anchor: Left, size: 2}}}}
)";

TEST_F(UiPointers, AFieldEditsByCharacter) {
  Show(kField);
  InputField& field = The<InputField>("Field");
  std::string submitted;
  field.onSubmit.Subscribe(field, [&](const std::string& text) { submitted = text; });

  ui.Type("Field", "añb");
  // The caret moves before b, and Backspace then takes the whole ñ, which is two bytes.
  ui.TapKey(KeyCode::LeftArrow);
  ui.TapKey(KeyCode::Backspace);
  EXPECT_EQ(field.GetText(), "ab");

  // The line break is dropped, and with "ab" in place a limit of 8 leaves room for six characters:
  // ü12345, put in at the caret.
  app.Get<Device>().SetClipboard("ü\n123456789");
  ui.SetKey(KeyCode::LeftControl, true);
  ui.TapKey(KeyCode::V);
  ui.TapKey(KeyCode::Return);
  // Return has ended the editing, so this text goes nowhere.
  ui.Send({.kind = Kind::Text, .text = "late"});
  EXPECT_EQ(submitted, "aü12345b");
  EXPECT_EQ(ui.TextOf("Field"), submitted);

  field.content = InputField::Content::Password;
  ui.SetKey(KeyCode::LeftControl, false);
  // One dot for each character, not for each byte: ä takes two.
  ui.Type("Field", "pä");
  EXPECT_EQ(ui.TextOf("Field"), "••");
}

TEST_F(UiPointers, KeysActAsFingersUnlessTypingOrCovered) {
  Show(std::string(kField) + R"(
  Stick:
    components:
      RectTransform: {area: [0, 0, 0.5, 0.5]}
      PointerDiary: {}
      KeyFinger: {steers: true, reach: 50, hiddenFromMouse: true}
  Fire:
    components:
      RectTransform: {anchor: BottomRight, size: 100}
      PointerDiary: {}
      KeyFinger: {keys: [Space], aimKeys: [Mouse0], reach: 40}
  Cover: {active: false, components: {Image: {raycastTarget: true}}}
)");
  ui.SetKey(KeyCode::D, true);
  ui.Send({.kind = Kind::PointerDown, .position = {240, 60}});
  ui.Send({.kind = Kind::PointerUp, .position = {240, 60}});
  ui.SetKey(KeyCode::D, false);
  app.RunFor(0.1);
  EXPECT_EQ(Diary("Stick"), "down drag(50,0) up click ");
  // The pull is as long as the reach: 32² + 24² = 40².
  EXPECT_EQ(Diary("Fire"), "down drag(-32,-24) up click ");

  // The first Space goes to the field being edited, the second meets Cover lying over Fire.
  // Neither may press Fire.
  ui.Press("Field");
  ui.TapKey(KeyCode::Space);
  ui.TapKey(KeyCode::Escape);
  ui.Find("Fire")->GetTransform().Parent()->Find("Cover")->GetGameObject().SetActive(true);
  app.RunFrames(1);
  ui.TapKey(KeyCode::Space);
  EXPECT_EQ(Diary("Fire"), "");
}

}  // namespace
}  // namespace tovake
