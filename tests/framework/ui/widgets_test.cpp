/*
 * Builds small canvases from scene text, operates them through simulated touches, drags and keys
 * or by direct calls, and checks the events, texts, colours and rectangles that result. Tests
 * about event order write words into one shared string, which they read and empty between steps,
 * so a check covers only what happened since the last one. Several expectations depend on the 1280
 * by 720 screen and on how long the app has run.
 */
#include "framework/core/helpers/string_helpers.h"
#include "framework/ui/widgets/buttons.h"
#include "framework/ui/widgets/item_navigator.h"
#include "framework/ui/widgets/layout_components.h"
#include "framework/ui/widgets/selection.h"
#include "framework/ui/widgets/text_components.h"
#include "framework/ui/widgets/toggles.h"
#include "framework/ui/widgets/ui_helpers.h"
#include "platform/ui/scroll_rect.h"
#include "support/engine/canvas_test.h"

namespace tovake {
namespace {

using testing::ElementsAre;

class Widgets : public CanvasTest {
 protected:
  template <class... Args>
  void Record(Event<Args...>& event, const char* word) {
    // Only the pointer to the word is captured, so the word must outlive the subscription; the
    // tests pass string literals. Each entry ends with a space, which is why the expected strings
    // do too.
    event.Subscribe(Owner::WholeRun(), [this, word] { events += fmt::format("{} ", word); });
  }
  std::string TakeEvents() { return std::exchange(events, ""); }

  std::string events;
};

TEST_F(Widgets, AGenericButtonClicksLateAndOnlyIfTheFingerStayed) {
  Show("  Go: {components: {RectTransform: {size: 100}, Image: {}, GenericButton: {changeColorOnPressed: true}}}");
  GenericButton& button = The<GenericButton>("Go");
  Record(button.ReleasedEvent, "released");
  Record(button.buttonOnClickEvent, "click");

  ui.Hold("Go");
  app.RunFor(0.3);
  EXPECT_EQ(The<Image>("Go").color, button.pressedColor);
  EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 0.9f);
  ui.Release();
  // Release is reported at once, but the click follows a little later, so it must not be in the
  // string yet.
  EXPECT_EQ(TakeEvents(), "released ");
  app.RunFor(0.15);
  EXPECT_EQ(TakeEvents(), "click ");

  // The finger ends 200 units away from a button that is 100 wide, so this gives a release without
  // a click. The press on the disabled button then adds nothing, which leaves a single "released
  // ".
  ui.Drag("Go", {200, 0});
  button.SetInteractable(false);
  ui.Press("Go");
  app.RunFor(0.3);
  EXPECT_EQ(TakeEvents(), "released ");
}

TEST_F(Widgets, SwipesGoByDistanceOrSpeed) {
  Show("  Pad: {components: {RectTransform: {size: 9000}, GenericSwipeButton: {}}}");
  GenericSwipeButton& pad = The<GenericSwipeButton>("Pad");
  Record(pad.SwipedUpEvent, "up");
  Record(pad.SwipedDownEvent, "down");
  Record(pad.SwipedLeftEvent, "left");
  Record(pad.SwipedRightEvent, "right");
  pad.minDragNormDistance = 0.4f;

  using enum SwipeDetectionType;
  // Drags are given as fractions of the screen and a number of frames. A swipe counts if it is
  // long enough or fast enough: 0.45 in 90 frames passes the 0.4 distance, 0.3 in 15 frames passes
  // on speed, and 0.3 in 60 frames fails both. Horizontal mode also accepts a long vertical drag,
  // and reports it as left. Of the four-direction modes, the free one assigns an exact diagonal to
  // a side and the fixed-axis one rejects it.
  const struct {
    SwipeDetectionType type;
    Vec2 screens;
    int frames;
    const char* swipe;
  } cases[] = {
      {Horizontal, {-0.45f, 0}, 90, "left "},
      {Horizontal, {0.3f, 0}, 15, "right "},
      {Horizontal, {0.3f, 0}, 60, ""},
      {Horizontal, {0, 0.45f}, 90, "left "},
      {Vertical, {0, -0.3f}, 15, "down "},
      {FourDirectionFreeForm, {0.25f, 0.25f}, 4, "up "},
      {FourDirectionFreeForm, {0.25f, -0.25f}, 4, "right "},
      {FourDirectionFreeForm, {-0.25f, -0.25f}, 4, "left "},
      {FourDirectionFixAxis, {0.25f, 0.25f}, 4, ""},
      {FourDirectionFixAxis, {0.1f, 0.25f}, 4, "up "},
  };
  for (const auto& c : cases) {
    pad.swipeDetectionType = c.type;
    ui.Drag("Pad", c.screens * Vec2(1280, 720), c.frames);
    EXPECT_EQ(TakeEvents(), c.swipe) << EnumName(c.type) << ' ' << c.screens.x << ' ' << c.screens.y;
  }

  std::vector<float> offsets;
  // Dragging 256 of 1280 pixels gives an offset of 0.2. The subscription comes after the drag, so
  // it hears only the decay that follows: the first value has already shrunk twice by 0.9, to
  // 0.162, and the last is exactly 0.
  ui.Drag("Pad", {256, 0});
  pad.DragNormDistanceUpdateEvent.Subscribe(pad, [&](Vec2 offset) { offsets.push_back(offset.x); });
  app.RunFor(1);
  ASSERT_FALSE(offsets.empty());
  EXPECT_NEAR(offsets.front(), 0.2f * 0.9f * 0.9f, 0.001f);
  EXPECT_EQ(offsets.back(), 0);
}

TEST_F(Widgets, AHeldButtonRepeatsAndAKeyClicksUnlessItIsCovered) {
  Show(R"(
  More:
    components:
      RectTransform: {anchor: TopRight, size: 100}
      RepeatButton: {interval: 0.21}
      ButtonKeyBinding: {key: M, shouldRaycastHitButton: true}
  Cover: {components: {Image: {}}}
)");
  Record(The<RepeatButton>("More").OnRepeatEvent, "+");
  Record(The<Button>("More").onClick, "click");
  // An idle second first, which must not produce repeats.
  app.RunFor(1);
  ui.Hold("More");
  // Five repeats fit into one second at 0.21 apart if the first comes at once: about 0, 0.21,
  // 0.42, 0.63 and 0.84. Letting go still counts as one click.
  app.RunFor(1);
  ui.Release();
  EXPECT_EQ(TakeEvents(), "+ + + + + click ");

  ui.TapKey(KeyCode::M);
  // Once the cover takes raycasts, the key no longer reaches the button. Two taps of M therefore
  // give a single click.
  The<Image>("Cover").raycastTarget = true;
  app.RunFrames(1);
  ui.TapKey(KeyCode::M);
  EXPECT_EQ(TakeEvents(), "click ");
}

TEST_F(Widgets, PagesTurnOncePerTap) {
  app.AddFile("templates/dot", R"(
components:
  RectTransform: {size: 50}
  Text: {}
  Image: {}
  PageToggle: {pageText: ., onValueChanged: [ToggleChangeColor.OnToggleValueChanged]}
  ToggleChangeColor: {toggle: ., targetGraphic: ., colorOff: "#000"}
)");
  Show(R"(
  Book:
    components:
      LayoutGroup: {direction: Row}
      ToggleGroup: {}
      PagingPanelController: {view: ., isViewReadyInitially: true, pageTogglePrefab: templates/dot, pageToggleGroup: .}
)");
  PagingPanelController& book = The<PagingPanelController>("Book");
  std::vector<int> pages;
  book.PageChangedEvent.Subscribe(book, [&](int page) { pages.push_back(page); });
  book.Initialize(5);
  // Initializing again replaces the five pages with three. Neither call, nor the step back from
  // the first page, raises PageChangedEvent, since the list checked below starts with the tap.
  book.Initialize(3);
  book.GoToPreviousPage();
  EXPECT_THAT(ui.VisibleTexts(), ElementsAre("1", "2", "3"));

  // The toggles come from one template, so the third gets a name of its own for the driver to
  // find.
  book.GetTransform().GetChild(2).GetGameObject().name = "Last";
  ui.Press("Last");
  // Page index 2 is already the last, so this does nothing; the step back then reports 1. The
  // toggle of the page left behind returns to its black off colour.
  book.GoToNextPage();
  book.GoToPreviousPage();
  EXPECT_THAT(pages, ElementsAre(2, 1));
  EXPECT_EQ(book.previousPageIndex, 2);
  EXPECT_EQ(The<Image>("Last").color, kBlack);
}

TEST_F(Widgets, ANavigatorLoopsOrStopsAtItsEnds) {
  Show(R"(
  Pager:
    components: {ItemNavigator: {items: [A, B, C], nextButton: Next, disableButtonOnLimitReached: true, allowKeyToNavigate: true}}
    children: {A: {active: false}, B: {active: false}, C: {active: false}, Next: {components: {Button: {}}}}
)");
  ItemNavigator& pager = The<ItemNavigator>("Pager");
  std::vector<int> heard;
  pager.SelectedItemUpdatedEvent.Subscribe(pager, [&](int index) { heard.push_back(index); });
  ui.TapKey(KeyCode::LeftArrow);
  pager.OverrideIndex(7);
  pager.loopItems = false;
  pager.OverrideIndex(7);
  pager.SwitchItem(1);
  // From 0, the left arrow loops round to 2. Index 7 lies past the end and becomes 0 while
  // looping, not 7 mod 3 = 1, and becomes 2 once looping is off. Listeners must cope with hearing
  // the same index twice in a row.
  EXPECT_THAT(heard, ElementsAre(0, 2, 2, 0, 0, 2, 2));
  EXPECT_TRUE(ui.Find("C") && !ui.Find("A"));
  EXPECT_FALSE(ui.CanPress("Next"));
}

TEST_F(Widgets, SelectionGroupsReplaceOrRefuse) {
  Show(R"(
  Group:
    components: {LayoutGroup: {}, SelectableItemGroup: {}}
    children:
      A: {components: {RectTransform: {}, SelectableItem: {group: ..}, SelectableItemEvents: {item: .}}}
      B: {components: {RectTransform: {}, SelectableItem: {group: .., canToggleSelection: true}}}
      C: {components: {RectTransform: {}, SelectableItem: {group: ..}}}
)");
  SelectableItemGroup& group = The<SelectableItemGroup>("Group");
  group.ItemSelectionUpdatedEvent.Subscribe(
      group, [&](SelectableItem& item, bool isSelected) { events += (isSelected ? "+" : "-") + item.GetName() + " "; });
  Record(The<SelectableItemEvents>("A").passivelyDeselectedEvent, "passive");
  Record(The<SelectableItemEvents>("A").deselectedEvent, "active");

  for (const char* name : {"A", "A", "B", "B"}) ui.Press(name);
  // The second press on A does nothing because A cannot be toggled off. Selecting B pushes A out,
  // which counts as passive, and A's own event comes before the group's. B can be toggled, so its
  // second press deselects it.
  EXPECT_EQ(TakeEvents(), "+A passive -A +B -B ");

  // With room for two, a third selection is refused instead of replacing an earlier one.
  // DeselectAll then reports B before A, and A hears the active event rather than the passive one.
  group.maximumSelectionAmount = 2;
  for (const char* name : {"A", "B", "C"}) ui.Press(name);
  group.DeselectAll();
  EXPECT_EQ(TakeEvents(), "+A +B -B active -A ");
}

TEST_F(Widgets, AFlexibleGridFitsItsCells) {
  Show(R"(
  Grid:
    components:
      RectTransform: {anchor: BottomLeft, size: [330, 330]}
      FlexibleLayoutGroup: {spacing: 10, padding: 5}
    children: {A: {}, B: {}, C: {}, D: {active: false}, E: {components: {RectTransform: {}}}}
  Empty: {components: {FlexibleLayoutGroup: {fitType: FixedRow}}}
)");
  // The inactive D still takes a cell, so five children need a 3 by 3 grid. A cell is (330 - 2 * 5
  // - 2 * 10) / 3 = 100 wide, and E, the fifth, lands in the middle one, starting at 5 + 100 + 10
  // = 115.
  EXPECT_EQ(WorldRect(The<Transform>("E")), (Rect{{115, 115}, {215, 215}}));

  FlexibleLayoutGroup& grid = The<FlexibleLayoutGroup>("Grid");
  grid.fitType = FlexibleLayoutGroup::FitType::FixedColumn;
  grid.columns = 2;
  grid.CalculateLayout();
  // Two columns are (330 - 10 - 10) / 2 = 155 wide, and five children need three rows of 100. E
  // opens the last row, at the bottom left.
  EXPECT_EQ(WorldRect(The<Transform>("E")), (Rect{{5, 5}, {160, 105}}));
}

TEST_F(Widgets, ImagesAreSizedScrolledAndPicked) {
  app.AddFile("art/small.svg", R"(<svg width="50" height="25"/>)");
  Show(R"(
  Fitted: {components: {RectTransform: {}, Image: {}, ImageSpriteReplacer: {targetWidth: 100, targetHeight: 100}}}
  Raw:
    components:
      RectTransform: {anchor: BottomLeft, size: 100}
      RawImage: {texture: art/small, uvPosition: [0.9, 0]}
      RawImageUVRectScroller: {rawImage: ., scrollSpeed: [0.5, 0]}
)");
  ImageSpriteReplacer& replacer = The<ImageSpriteReplacer>("Fitted");
  replacer.SetSprite(LoadAsset<Sprite>("art/small"));
  // The 50 by 25 image is scaled by the smaller of 100 / 50 and 100 / 25, which keeps its
  // proportions and gives 100 by 50.
  EXPECT_EQ(The<RectTransform>("Fitted").size, Vec2(100, 50));
  replacer.allowEnlargement = false;
  replacer.SetSprite(LoadAsset<Sprite>("art/small"));
  // Clearing the sprite must not touch the size, so the unenlarged 50 by 25 remains.
  replacer.SetSprite(nullptr);
  EXPECT_EQ(The<RectTransform>("Fitted").size, Vec2(50, 25));

  app.RunFor(0.4);
  // 0.9 + 0.5 * 0.4 = 1.1, which wraps round to 0.1.
  EXPECT_NEAR(The<RawImage>("Raw").uvPosition.x, 0.1f, 0.02f);
  // The 100-unit square shows a 50 by 25 texture, so x is 25.5 and y is -0.25. Both are rounded
  // down, and a point outside the image is not clamped to its edge.
  EXPECT_EQ(UIHelper::ScreenToTextureCoord(The<RawImage>("Raw"), {51, -1}, nullptr), Vec2(25, -1));
}

TEST_F(Widgets, SnappingCentresAnItemButNotPastTheStart) {
  Show(R"(
  View:
    components: {RectTransform: {size: 200}, ScrollRect: {content: Content, horizontal: true}}
    children:
      Content:
        components: {RectTransform: {anchor: Left, size: [1000, 0]}}
        children:
          First: {components: {RectTransform: {anchor: Left, size: 50}}}
          Middle: {components: {RectTransform: {size: 50}}}
)");
  ScrollRectUtility::SnapToItem(The<ScrollRect>("View"), The<RectTransform>("Middle"));
  // The view sits in the middle of the 1280-wide screen, so a centred item is at 640.
  EXPECT_EQ(WorldRect(The<Transform>("Middle")).Center().x, 640);
  // Centring First, whose middle is 25 from the start, would push the content 75 to the right and
  // open a gap. It stops at 0 instead.
  ScrollRectUtility::SnapToItem(The<ScrollRect>("View"), The<RectTransform>("First"));
  EXPECT_EQ(The<RectTransform>("Content").AnchoredPosition().x, 0);
}

TEST_F(Widgets, TextsAreCutSplitFormattedAndTyped) {
  Show(R"(
  Label:
    components:
      RectTransform: {size: [100, 24]}
      Text: {size: 20, minScale: 1}
      UIFormattedText: {uiText: ., format: "<b>{0}</b>: {1:F1}"}
      TextScrambler: {playOnEnable: false, scrambleMode: Numerals}
)");
  Text& label = The<Text>("Label");
  // A label without text has no lines to return.
  EXPECT_FALSE(UIHelper::GetTextLines(&label));
  UITextUtility::SetTextWithEllipsis(label, "fourteen chärs");
  EXPECT_EQ(label.text, "fourtee...");

  label.text = "one twö three\nfour";
  label.wrap = true;
  label.overflow = TextOverflow::Overflow;
  // Each line keeps its trailing space or newline, so joining the lines gives back the whole text.
  EXPECT_THAT(*UIHelper::GetTextLines(&label), ElementsAre("one twö ", "three\n", "four"));

  The<UIFormattedText>("Label").Format("Speed", 2.25f);
  The<TextScrambler>("Label").Play();
  app.RunFor(0.2);
  // The text is revealed from the left, tags included, with digits standing in for part of the
  // rest.
  EXPECT_THAT(label.text, testing::MatchesRegex("<b>Spee?[0-9]{6,7}"));
  // Playing again in the middle of a run must still end on the real text, not on the digits shown
  // at that moment. The value 2.25 is formatted as 2.3.
  The<TextScrambler>("Label").Play();
  app.RunFor(1.1);
  EXPECT_EQ(label.text, "<b>Speed</b>: 2.3");
}

TEST_F(Widgets, WrappingMeasuresOnALabelAndLeavesItsText) {
  Show("  Label: {components: {Text: {text: kept}}}");
  Text& label = The<Text>("Label");
  // The extra 2 leaves room for two words but not for a third.
  const float width = StringHelper::MeasureTextMeshWidth(label, "one one") + 2;
  // Set again after measuring, so that the last check depends on WrapTextMesh alone.
  label.text = "kept";
  EXPECT_EQ(StringHelper::WrapTextMesh(label, "one one one", width), "one one \none");
  EXPECT_EQ(label.text, "kept");
}

}  // namespace
}  // namespace tovake
