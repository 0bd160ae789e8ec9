/*
 * Checks where the layout puts rectangles on the screen and how much of them images paint. Most
 * tests spawn a canvas from text, start the canvas system, run a frame and compare the rectangles
 * by path. The expected numbers are pixels with y upwards, on a screen that starts at 1280 by 720.
 * The image test needs no such frame: it hands each image a painter that measures what is drawn.
 */
#include "platform/graphics/images/sprite.h"
#include "platform/graphics/screen.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/painter.h"
#include "platform/ui/text.h"
#include "support/engine/test_app.h"

namespace tovake {

// Lets a failed comparison print a rectangle's corners. It stays outside the unnamed namespace
// because googletest finds it through its argument's type, and that lookup does not enter an
// unnamed namespace.
void PrintTo(const Rect& r, std::ostream* out) {
  *out << r.min.x << ' ' << r.min.y << ' ' << r.max.x << ' ' << r.max.y;
}

namespace {

class UiLayout : public EngineTest {
 protected:
  // The text goes under a children key, so its top lines must be indented. The system has to be
  // started before the frame, or nothing is listed for drawing.
  void Show(const std::string& children) {
    canvas = app.Spawn("components: {Canvas: {}}\nchildren:\n" + children);
    app.Get<CanvasSystem>().Start();
    app.RunFrames(1);
  }
  Transform& At(std::string_view path) { return *canvas->GetTransform().Find(path); }
  Rect Pixels(std::string_view path) { return WorldRect(At(path)); }

  Ref<GameObject> canvas;
};

TEST_F(UiLayout, AnchorsHoldWhenTheScreenChangesShape) {
  Show(R"(
  Corner: {components: {RectTransform: {anchor: BottomRight, position: [-20, 10], size: [100, 50]}}}
  Bar: {components: {RectTransform: {anchor: Top, size: [0, 60], margin: [40, 10]}}}
  Half: {components: {RectTransform: {area: [0.5, 0, 1, 1]}}}
  Plain: {children: {Pivoted: {components: {RectTransform: {anchor: TopLeft, pivot: 0.5, size: 40}}}}}
)");
  EXPECT_EQ(Pixels("Corner"), (Rect{{1160, 10}, {1260, 60}}));
  EXPECT_EQ(Pixels("Bar"), (Rect{{40, 650}, {1240, 710}}));
  // Plain has no RectTransform, yet its child is still anchored to the whole screen. The child's
  // own pivot does not push it out of the corner.
  EXPECT_EQ(Pixels("Plain/Pivoted"), (Rect{{0, 680}, {40, 720}}));

  app.Get<Screen>().size = {3200, 1440};
  // Sizes scale by the smaller ratio of the screen to 1280 by 720. Here that is 2, from the
  // height, as the width would give 2.5; at 640 by 480 it is 0.5, from the width.
  EXPECT_EQ(Pixels("Corner"), (Rect{{2960, 20}, {3160, 120}}));
  app.Get<Screen>().size = {640, 480};
  EXPECT_EQ(Pixels("Bar"), (Rect{{20, 445}, {620, 475}}));
  EXPECT_EQ(Pixels("Half"), (Rect{{320, 0}, {640, 480}}));
}

TEST_F(UiLayout, TheTransformStaysTheTruth) {
  Show("  Box: {components: {RectTransform: {anchor: Left, position: [30, 0], size: 10}}}");
  // A move made straight on the transform is taken into the anchored position, so the layout for
  // the new screen size keeps it: 30 + 5 = 35 and 0 + 7 = 7.
  At("Box").SetLocalPosition(At("Box").LocalPosition() + Vec3(5, 7, 0));
  app.Get<Screen>().size = {1600, 720};
  app.RunFrames(1);
  EXPECT_EQ(At("Box").GetComponent<RectTransform>()->AnchoredPosition(), Vec2(35, 7));

  const GameObject& copy = Instantiate(At("Box").GetGameObject(), &canvas->GetTransform());
  EXPECT_EQ(WorldRect(copy.GetTransform()), Pixels("Box"));
}

TEST_F(UiLayout, GroupsShareRoomAndGrowWithTheirContent) {
  Show(R"(
  Row:
    components:
      RectTransform: {anchor: BottomLeft, size: [300, 40]}
      LayoutGroup: {direction: Row, spacing: 10, padding: 5}
    children:
      Icon: {components: {RectTransform: {size: 20}}}
      Hidden: {active: false, components: {RectTransform: {size: 99}}}
      Rest: {components: {RectTransform: {}}}
      Label: {components: {RectTransform: {fit: Width}, Text: {text: four, size: 20}}}
  Column:
    components:
      RectTransform: {anchor: TopLeft, size: [100, 0], fit: Height}
      LayoutGroup: {spacing: 4, whenEmpty: /Empty}
    children:
      Story: {components: {RectTransform: {fit: Height}, Text: {text: one two three four, size: 20, wrap: true}}}
  Grid:
    components:
      RectTransform: {anchor: BottomLeft, size: [110, 200]}
      LayoutGroup: {direction: Grid, spacing: 10, align: TopLeft}
    children:
      A: {components: {RectTransform: {size: 50}}}
      B: {components: {RectTransform: {size: 50}}}
      C: {components: {RectTransform: {size: 50}}}
  Empty: {}
)");
  EXPECT_EQ(Pixels("Row/Icon"), (Rect{{5, 10}, {25, 30}}));
  // Rest has no size and takes what is left: 300 less 10 of padding, 20 for the icon, 40 for the
  // label and two gaps of 10 leaves 210. Hidden takes neither room nor a gap.
  EXPECT_EQ(Pixels("Row/Rest"), (Rect{{35, 5}, {245, 35}}));
  EXPECT_EQ(Pixels("Row/Label"), (Rect{{255, 5}, {295, 35}}));
  // The story wraps into two lines of 24 in a width of 100, and the column grows down from its top
  // to 48.
  EXPECT_EQ(Pixels("Column"), (Rect{{0, 672}, {100, 720}}));
  // Two cells of 50 and a gap of 10 fill the width of 110, so C opens the second row.
  EXPECT_EQ(Pixels("Grid/C"), (Rect{{0, 90}, {50, 140}}));

  // The object named by whenEmpty is active just while the group has no active child.
  EXPECT_FALSE(At("Empty").GetGameObject().IsActiveSelf());
  At("Column/Story").GetGameObject().SetActive(false);
  app.RunFrames(1);
  EXPECT_TRUE(At("Empty").GetGameObject().IsActiveSelf());
}

TEST_F(UiLayout, NothingIsListedUntilTheSystemIsStarted) {
  // Spawned directly, because Show would start the system.
  app.Spawn("components: {Canvas: {}, Text: {text: unseen}}");
  app.RunFrames(2);
  EXPECT_TRUE(app.Get<CanvasSystem>().Items().empty());
}

// Adds up the area of the sprite quads it is given and keeps the scale of the last call, so an
// image can be checked without drawing it.
struct AreaPainter final : Painter {
  void DrawSprite(Texture*, float spriteScale, std::span<const Quad> quads, Color) override {
    scale = spriteScale;
    for (const Quad& quad : quads) {
      // Half the cross product of the diagonals is the quad's area, also when the quad is turned
      // or cut to a triangle.
      const Vec2 a = quad.corners[2] - quad.corners[0];
      const Vec2 b = quad.corners[3] - quad.corners[1];
      area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
  }
  void DrawTexture(Texture&, const Quad&, Color) override {}
  void DrawGlyph(const PlacedGlyph&, Vec2, float, Color) override {}

  float area = 0;
  float scale = 0;
};

TEST_F(UiLayout, ImagesCoverWhatTheirFillAndScalingSay) {
  app.AddFile("art/plain.svg", R"(<svg width="20" height="10"/>)");
  app.AddFile("art/sliced.svg", R"(<svg width="300" height="300" data-border="100"/>)");
  // The images are painted into 100 by 100, so a full one covers 10000, and a fill of 7 counts as
  // 1. Fit scales 20 by 10 by 5 and covers 100 by 50; Cover scales by 10 and is cut to the
  // rectangle. For the sliced image, two borders of 100 at scale 0.25 just fit the filled height
  // of 50.
  const struct {
    const char* image;
    float area;
    float scale;
  } cases[] = {
      {"{fillAmount: 0.3}", 3000, 1},
      {"{fillAmount: 7}", 10000, 1},
      {"{fill: Clockwise, fillAmount: 0.375}", 3750, 1},
      {"{sprite: art/plain, scaling: Fit}", 5000, 5},
      {"{sprite: art/plain, scaling: Cover}", 10000, 10},
      {"{sprite: art/sliced, fill: Up, fillAmount: 0.5}", 5000, 0.25f},
  };
  for (const auto& c : cases) {
    // The area is a running sum, so each case needs a painter of its own.
    AreaPainter painter;
    app.Spawn(fmt::format("components: {{Image: {}}}", c.image))
        .GetComponent<Image>()
        ->Paint(painter, {{}, {100, 100}});
    EXPECT_NEAR(painter.area, c.area, 1) << c.image;
    EXPECT_FLOAT_EQ(painter.scale, c.scale) << c.image;
  }
}

}  // namespace
}  // namespace tovake
