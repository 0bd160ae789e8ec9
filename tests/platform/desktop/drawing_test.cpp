// Draws with the real driver, and reads the pixels back.
#include "framework/core/visuals/material_effects.h"
#include "framework/core/visuals/texture_helpers.h"
#include "platform/desktop/graphics/image_files.h"
#include "platform/files/files.h"
#include "platform/graphics/screen.h"
#include "support/desktop/screenshots.h"
#include "support/engine/test_app.h"
#include "support/temporary_folder.h"

namespace tovake {
namespace {

// The camera looks along +z at the origin. One unit is 20 pixels.
class Drawing : public EngineTest {
 protected:
  // An orthographic size of 3 is half the height, so 6 units fill 120 pixels. The blue background
  // shows wherever nothing is drawn.
  Drawing() {
    app.Get<Screen>().size = {120, 120};
    EnableScreenshots(app);
    camera = app.Spawn(R"(
      position: [0, 0, -10]
      components: {Camera: {orthographic: true, orthographicSize: 3, backgroundColor: "#0000ff"}})");
  }

  // Pixel rows count downwards, so y is turned over: the point (1, 2) is read at pixel (80, 20).
  // Each call draws the scene again.
  Color32 At(float x, float y) { return TakeScreenshot(app).At(RoundToInt(60 + x * 20), RoundToInt(60 - y * 20)); }

  Ref<GameObject> camera;
};

TEST_F(Drawing, ToonModelHasTwoTonesAndAnOutlineAndFlashes) {
  app.Get<Screen>().size = {720, 720};
  GameObject& ball = app.Spawn(R"(
    components:
      MeshRenderer: {mesh: {shapes: ["ball 4 #ff0000"]}}
      RendererFlasher: {target: ., duration: 0.5})");
  // With 720 pixels a unit is 120, and the ball's radius of 2 reaches from the centre at 360 to
  // 600. Pixel 601 therefore lies on the outline and 620 beyond it. The two points inside lie on
  // the lit side and the shaded side.
  const Pixels pixels = TakeScreenshot(app);
  EXPECT_GT(pixels.At(280, 280).r, 235);
  EXPECT_NEAR(pixels.At(510, 510).r, 185, 20);
  const Color32 outline = pixels.At(601, 360);
  EXPECT_LT(outline.r + outline.g + outline.b, 150);
  EXPECT_EQ(pixels.At(620, 360), kBlue);

  ball.GetComponent<RendererFlasher>()->Flash();
  app.RunFor(0.5);
  // The ball's own colour has no green, so a high green value can only come from the flash.
  EXPECT_GT(TakeScreenshot(app).At(280, 280).g, 230);
}

TEST_F(Drawing, SpritesAreUprightAndHiddenByWhatIsInFront) {
  // Only the upper left quarter of the image is filled, so a sprite that is mirrored or upside
  // down would show green in the wrong place.
  app.AddFile("flag.svg", R"(<svg width="400" height="400"><rect width="200" height="200" fill="#0f0"/></svg>)");
  app.Spawn("components: {SpriteRenderer: {sprite: flag}}");
  EXPECT_EQ(At(-1, 1), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(At(1, 1), kBlue);
  EXPECT_EQ(At(-1, -1), kBlue);

  // The camera is at z = -10, so a box at -2 is nearer than the sprite at 0 and must cover it.
  app.Spawn(R"(components: {MeshRenderer: {mesh: {shapes: ["box 1 at -1 1 -2 glow #ff0000"]}}})");
  EXPECT_EQ(At(-1, 1), (Color32{255, 0, 0, 255}));
}

TEST_F(Drawing, ModelsHideASceneImageButNoWorldCanvas) {
  camera->tag = "MainCamera";
  app.Spawn(R"(
    components: {MeshRenderer: {mesh: {shapes: ["box 6 1 1 at 0 0 -2 glow #ff0000"]}}}
    children:
      Mark:
        position: [-1.5, 0, 0]
        components: {SceneImage: {image: .}, RectTransform: {size: [2, 4]}, Image: {sprite: art/ui/plate, borderScale: 0.01}}
      Label:
        position: [1.5, 0, 0]
        components: {Canvas: {mode: World}, RectTransform: {size: [2, 4]}, Image: {}})");
  app.RunFrames(1);
  // The red box crosses both pictures at y = 0 and is nearer than either. Green tells who wins:
  // the scene image shows above the box but is hidden behind it, while the world canvas is still
  // seen at the box's height.
  EXPECT_EQ(At(-1.5f, 1.5f).g, 255);
  EXPECT_EQ(At(-1.5f, 0).g, 0);
  EXPECT_EQ(At(1.5f, 0).g, 255);
}

TEST_F(Drawing, ParticlesAndTrailsBlendOrAddLight) {
  app.Spawn(R"(components: {ParticleSystem: {sprite: art/particles/dot, burst: 1, color: "#ff0000", additive: 1}})");
  GameObject& comet =
      app.Spawn(R"({position: [-2, 2, 0], components: {TrailRenderer: {width: 1, color: "#ff000080"}}})");
  app.RunFrames(1);
  // The trail needs a frame at each end, as it is drawn between the places where the object has
  // been.
  comet.GetTransform().SetPosition({2, 2, 0});
  app.RunFrames(1);
  // Added to the blue background, red gives both channels in full. The trail's alpha of 128 blends
  // instead: red 128, and 255 - 128 = 127 left of blue.
  EXPECT_EQ(At(0, 0), (Color32{255, 0, 255, 255}));
  EXPECT_NEAR(At(1, 2).r, 128, 2);
  EXPECT_NEAR(At(1, 2).b, 127, 2);
}

TEST_F(Drawing, OverlappingShadowsDarkenTheGroundOnce) {
  // Seen from above, the second coordinate of a point is world z. The light falls at 45 degrees
  // towards +x, so a shadow moves by the height of its box: -1 + 2 and -2 + 3 both give x = 1. At
  // z = 0 the two shadows overlap, at 1.5 only the longer box casts one, and at 2.6 neither does.
  camera->GetTransform().SetPositionAndRotation({0, 10, 0}, Euler(90, 0, 0));
  app.Spawn("{rotation: [45, 90, 0], components: {Light: {}}}");
  app.Spawn(R"(
    components:
      MeshRenderer: {castsShadow: true, mesh: {shapes: [quad 6 6 glow, box 1 at -1 2 0, box 1 1 4 at -2 3 0]}})");
  EXPECT_EQ(At(1, 2.6f).r, 255);
  EXPECT_LT(At(1, 1.5f).r, 210);
  EXPECT_EQ(At(1, 0), At(1, 1.5f));
}

TEST_F(Drawing, PictureShowsItsModelPosedAndLeavesNoTrace) {
  app.AddFile("templates/flag", R"(
    components: {MeshRenderer: {mesh: {limbs: {Arm: ["box 1 at 0 1 0 glow #00ff00"]}}}}
    children: {Arm: {}})");
  app.AddFile("picture",
              "{type: Picture, size: [40, 40], model: templates/flag, pose: {Arm: [0, 0, 90]}, "
              "focus: 0, height: 4, viewAngles: 0}");
  // A height of 4 units on 40 pixels makes 10 pixels a unit. The pose turns Arm by 90 degrees,
  // which takes its box from above the centre, at (20, 10), to the left of it, at (10, 20).
  const Pixels pixels = LoadAsset<Sprite>("picture")->GetPixels();
  EXPECT_EQ(pixels.At(10, 20), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(pixels.At(20, 10).a, 0);
  app.RunFrames(1);
  // Only the camera remains: the model built for the picture must be gone after a frame.
  EXPECT_EQ(SceneRoots().size(), 1u);
}

TEST_F(Drawing, ImageFilesAreDecodedAndDrawnAgainWhenChanged) {
  const TemporaryFolder folder;
  const Pixels saved{{2, 1}, {{255, 0, 0, 255}, {255, 0, 0, 255}}};
  ASSERT_TRUE(SavePng(saved, folder.path + "/red.png"));
  const std::string file = *ReadFile(folder.path + "/red.png");

  const auto texture = TextureUtility::CreateTextureFromBase64String("bm8gaW1hZ2U=");
  EXPECT_EQ(texture->size, Vec2Int(1, 1));
  app.Spawn("components: {MeshRenderer: {mesh: {shapes: [quad 2 2 turn -90 0 0]}, materials: [art/materials/flat]}}")
      .GetComponent<Renderer>()
      ->GetMaterial()
      .mainTexture = *texture;
  EXPECT_EQ(At(0, 0), kBlue);
  // The texture has already been drawn once, so the new image shows only if its changed pixels are
  // sent to the driver again.
  ASSERT_TRUE(texture->LoadImage(std::vector<uint8_t>(file.begin(), file.end())));
  EXPECT_EQ(At(0, 0), saved.colors[0]);
}

// Drawn far smaller than it is, a texture shows the average of its texels, weighed by how opaque they are.
TEST_F(Drawing, MipmappedTextureDrawnSmallShowsItsAverage) {
  Texture texture({64, 64}, TextureFormat::RGBA32, true);
  Pixels stripes{texture.size};
  // Every other texel is green but fully transparent. The quad is 4 pixels wide for 64 texels, so
  // each pixel averages many stripes. Weighed by alpha the colour stays pure red at half opacity,
  // which over blue gives about 128, 0, 127; a plain average would let green through.
  for (int i = 0; i < 64 * 64; ++i) stripes.colors.push_back(i % 2 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 0});
  texture.SetPixels(stripes);
  app.Spawn(
         "components: {MeshRenderer: {mesh: {shapes: [quad 0.2 0.2 turn -90 0 0]}, materials: [art/materials/flat]}}")
      .GetComponent<Renderer>()
      ->GetMaterial()
      .mainTexture = texture;
  const Color32 shown = At(0, 0);
  EXPECT_NEAR(shown.r, 128, 3);
  EXPECT_LE(shown.g, 3);
  EXPECT_NEAR(shown.b, 127, 3);
}

}  // namespace
}  // namespace tovake
