/*
 * Shows pieces of user interface, takes a screenshot and finds where a pure colour landed, so that
 * layout, clipping and drawing order are judged by the final pixels. BoundsOf gives a rectangle
 * with y pointing up, which ExpectNear compares with figures for a screen of 1280 by 720. The last
 * test goes the other way, turning SDL events into the input that the next frame reports.
 */
#include <SDL2/SDL_events.h>

#include "platform/desktop/ui/sdl_input.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/desktop/screenshots.h"
#include "support/engine/canvas_test.h"

namespace tovake {
namespace {

class UiDrawing : public CanvasTest {
 protected:
  UiDrawing() { EnableScreenshots(app); }

  // The bounds, in screen pixels, of all that has exactly this colour.
  Rect BoundsOf(Color32 color) {
    const Pixels pixels = TakeScreenshot(app);
    // Starts inside out, so the first match sets both corners. If nothing matches, the corners
    // stay infinite and ExpectNear fails.
    Rect bounds{Vec2(INFINITY), Vec2(-INFINITY)};
    for (int y = 0; y < pixels.size.y; ++y) {
      for (int x = 0; x < pixels.size.x; ++x) {
        // Rows of the screenshot count from the top, while the bounds count from the bottom.
        if (pixels.At(x, pixels.size.y - 1 - y) != color) continue;
        bounds.min = {std::min<float>(bounds.min.x, x), std::min<float>(bounds.min.y, y)};
        // The upper corner lies past the last pixel: a single match at x = 15 gives 15 to 16.
        bounds.max = {std::max<float>(bounds.max.x, x + 1), std::max<float>(bounds.max.y, y + 1)};
      }
    }
    return bounds;
  }
  // Blended edge pixels do not have the exact colour and are left out of the bounds, so shapes
  // with soft edges need some tolerance.
  static void ExpectNear(Rect actual, Rect expected, float pixels) {
    EXPECT_LE(Distance(actual.min, expected.min), pixels) << actual.min.x << ' ' << actual.min.y;
    EXPECT_LE(Distance(actual.max, expected.max), pixels) << actual.max.x << ' ' << actual.max.y;
  }
};

TEST_F(UiDrawing, ASlicedSpriteKeepsItsCornersAndIsClipped) {
  app.AddFile("art/corner.svg", R"(<svg width="60" height="60" data-border="20">
    <rect width="60" height="60" fill="#00f"/><rect width="16" height="16" fill="#f00"/></svg>)");
  Show(R"(
  Window:
    components: {RectTransform: {anchor: TopLeft, size: [300, 200]}, RectMask: {}}
    children: {Sheet: {components: {RectTransform: {anchor: TopLeft, size: 600}, Image: {sprite: art/corner}}}}
)");
  // The sheet is stretched from 60 to 600, which would make the red square 160 wide if the whole
  // sprite were scaled. Inside the border of 20 it keeps its 16 pixels. The mask then cuts the
  // blue at 300 by 200, so it ends at 720 - 200 = 520.
  ExpectNear(BoundsOf(kRed), {{0, 704}, {16, 720}}, 2);
  ExpectNear(BoundsOf(kBlue), {{0, 520}, {300, 720}}, 0);
}

TEST_F(UiDrawing, CapitalsAreCentredAndOutlined) {
  Show("  Word: {components: {Text: {text: HHH, size: 100, color: '#f00', outlineColor: '#00f'}}}");
  const Rect letters = BoundsOf(kRed);
  EXPECT_LT(Distance(letters.Center(), Vec2(640, 360)), 2);
  // An H has flat ends, so the height of the red is the cap height itself, without the overshoot
  // of round letters.
  EXPECT_NEAR(letters.Size().y, 100 * FontMetrics::kCapHeight, 3);
  ExpectNear(BoundsOf(kBlue), {letters.min - Vec2(10, 17), letters.max + 10.0f}, 3);
}

TEST_F(UiDrawing, AWorldCanvasIsDrawnWhereItsCameraSeesIt) {
  // The camera stands one unit to the side, so a canvas merely drawn at the middle of the screen
  // would not pass.
  const GameObject& camera = app.Spawn("{tag: MainCamera, position: [1, 0, -9], components: {Camera: {}}}");
  app.Spawn("components: {Canvas: {mode: World}, RectTransform: {size: 2}, Image: {color: '#f00'}}");
  app.RunFrames(1);
  const auto onScreen = [&](Vec3 point) { return WorldToScreen(point, camera.GetComponent<Camera>()); };
  ExpectNear(BoundsOf(kRed), {onScreen({-1, -1, 0}), onScreen({1, 1, 0})}, 2);
}

// A camera's texture is made as the scene is drawn, which comes after the UI has been painted.
TEST_F(UiDrawing, AnImageOfACameraShowsWhatItSawInTheSameFrame) {
  Texture seen({64, 64});
  app.Spawn("components: {Camera: {backgroundColor: '#ff0000'}}").GetComponent<Camera>()->targetTexture = seen;
  Show("  View: {components: {RectTransform: {size: 100}, RawImage: {}}}");
  The<RawImage>("View").texture = seen;
  // The view of 100 is centred on (640, 360), which gives 590 to 690 and 310 to 410, whatever the
  // size of the texture.
  ExpectNear(BoundsOf(kRed), {{590, 310}, {690, 410}}, 1);
}

// Drawings are rasterised away from the main thread; one that the library cannot read is still reported there.
TEST_F(UiDrawing, AnUnreadableDrawingIsReportedAndSeenThrough) {
  // The only svg tag is inside a comment and the root element is another one, so a plain search
  // for the tag is misled.
  app.AddFile("art/hidden.svg", R"(<!-- <svg width="40" height="40"> --><p/>)");
  app.ExpectError("art/hidden: the drawing could not be read");
  Show(R"(
  Under: {components: {RectTransform: {size: 100}, Image: {color: '#f00'}}}
  Over: {components: {RectTransform: {size: 100}, Image: {sprite: art/hidden}}})");
  // Both squares cover the same pixels, so a placeholder drawn for the failed image would hide the
  // red.
  ExpectNear(BoundsOf(kRed), {{590, 310}, {690, 410}}, 1);
}

using WindowInput = EngineTest;

TEST_F(WindowInput, ArrivesInScreenPixelsAndKeyCodes) {
  const Input& input = app.Get<Input>();
  // The window has half as many units as the screen has pixels, as on a dense display. The click
  // at (160, 90) from the top left becomes 160 * 2 = 320 and 720 - 90 * 2 = 540.
  const Vec2 windowSize = Vec2(app.Get<Screen>().size) / 2.0f;
  TranslateInput(
      {.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .state = SDL_PRESSED, .x = 160, .y = 90}},
      windowSize);
  // SDL places the scancode of 0 after that of 9, so the digits cannot be mapped as one run
  // starting at 0.
  for (const SDL_Scancode code : {SDL_SCANCODE_Z, SDL_SCANCODE_9, SDL_SCANCODE_0, SDL_SCANCODE_F12}) {
    TranslateInput({.key = {.type = SDL_KEYDOWN, .keysym = {.scancode = code}}}, windowSize);
  }
  app.RunFrames(1);
  EXPECT_EQ(input.mousePosition, Vec2(320, 540));
  for (const KeyCode key : {KeyCode::Mouse0, KeyCode::Z, KeyCode::Alpha9, KeyCode::Alpha0, KeyCode::F12}) {
    EXPECT_TRUE(input.GetKeyDown(key)) << EnumName(key);
  }
}

}  // namespace
}  // namespace tovake
