/*
 * Runs visual effects in a test app and checks their fields or the draws that the recording
 * graphics captured. Objects are spawned from YAML text, time is moved on by RunFor or RunFrames,
 * and Capture then gives the meshes to inspect. The tests near the end call the pixel, colour and
 * texture helpers directly, without objects. An expected error is announced before the call that
 * logs it.
 */
#include "framework/core/visuals/color_helpers.h"
#include "framework/core/visuals/material_effects.h"
#include "framework/core/visuals/particle_controls.h"
#include "framework/core/visuals/shadow_trail.h"
#include "framework/core/visuals/texture_helpers.h"
#include "support/engine/recording_graphics.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using namespace TextureTransformUtility;

class Visuals : public EngineTest {
 protected:
  Visuals() { app.Spawn("{position: [0, 0, -10], components: {Camera: {}}}"); }

  // The text is the inside of a YAML map, so several components are joined by commas. The
  // reference is to the one asked for; the object stays in the app.
  template <class T>
  T& Add(const std::string& components) {
    return *app.Spawn("components: {" + components + "}").GetComponent<T>();
  }

  // Member initialisers run before the constructor's body, so the recorder is in place before the
  // camera is spawned.
  RecordingGraphics& graphics = RecordingGraphics::Install();
};

TEST_F(Visuals, FlashReachesOnlyItsOwnCopyAndRestartsFromNothing) {
  // Both balls name the same material. A flash written to the shared asset instead of a copy would
  // show on the second ball too.
  app.AddFile("shared", "type: Material");
  const std::string ball = "MeshRenderer: {mesh: {shapes: [ball 1]}, materials: [shared]}";
  auto& flasher =
      Add<RendererFlasher>(ball + ", RendererFlasher: {target: ., duration: 0.5, targetFlashColorAlpha: 0.8}");
  Add<Renderer>(ball);
  // The index follows the order of spawning: 0 is the flashing ball and 1 the plain one. Each call
  // captures anew, so it sees the present state.
  const auto alphaOf = [&](int draw) { return graphics.Capture().meshes.at(draw).shading.flashColor.a; };

  flasher.Flash();
  app.RunFor(0.5);
  EXPECT_NEAR(alphaOf(0), 0.8f, 0.05f);
  EXPECT_EQ(alphaOf(1), 0);
  // The first flash has ended at its peak of 0.8. A new one must start from 0 at once, and
  // cancelling it 0.3 seconds in must also give 0 without a further frame.
  flasher.Flash();
  EXPECT_EQ(alphaOf(0), 0);
  app.RunFor(0.3);
  flasher.CancelAndReset();
  EXPECT_EQ(alphaOf(0), 0);
}

TEST_F(Visuals, ToggleAndVertexColoursChangeWhatIsDrawn) {
  auto& toggle = Add<RendererMaterialPropertyToggle>(R"(
    MeshRenderer: {mesh: {shapes: [ball 1]}}, MeshColorModifier: {color: "#00ff00", alwaysUpdating: true},
    RendererMaterialPropertyToggle: {target: ., propertyInfoList: [
      {propertyName: _Emission}, {propertyName: _Rim, inverse: true}, {propertyName: _Blend}]})");
  app.RunFrames(1);
  // Both directions are tried: emission follows the switch and rim its inverse. The listed _Blend
  // stays at 0 either way. The vertices stay green throughout, as the switch does not touch the
  // mesh colours.
  for (const bool on : {true, false}) {
    toggle.SetIsOn(on);
    const MeshDraw& draw = graphics.Capture().meshes.at(0);
    EXPECT_EQ(draw.shading.emission, on);
    EXPECT_EQ(draw.shading.rim, !on);
    EXPECT_EQ(draw.shading.textureBlend, 0);
    EXPECT_EQ(draw.mesh->GetGeometry().vertices.back().color, (Color32{0, 255, 0, 255}));
  }
}

TEST_F(Visuals, FadeGoesThereAndBackAndIsUndoneWhenDisabled) {
  auto& fade = Add<AutoFade>("SpriteRenderer: {color: [1, 1, 1, 0.8]}, AutoFade: {sr: .}");
  // After 1.5 seconds the alpha is about 0.4, half of the 0.8 it began with. Disabling must
  // restore exactly 0.8, and the extra 0.2 seconds show that nothing goes on fading.
  app.RunFor(1.5);
  EXPECT_NEAR(fade.sr->color.a, 0.4f, 0.03f);
  fade.SetEnabled(false);
  app.RunFor(0.2);
  EXPECT_EQ(fade.sr->color.a, 0.8f);
}

TEST_F(Visuals, AfterimagesStayWhereTheyWereMadeAndEndEvenWithoutAColourTween) {
  auto& trail = Add<ShadowTrailController>(R"(
    MeshRenderer: {mesh: {shapes: [ball 1]}},
    ShadowTrailController: {shadowMaterial: art/materials/bubble, playOnAwake: false, tweenColor: false})");
  trail.Play(2.0f);
  // A second, shorter Play comes while the first has just begun. Afterimages must still be there
  // at 1.9 seconds, so it may not cut the trail down to 0.5.
  trail.Play(0.5f);
  app.RunFor(1.9);
  trail.GetTransform().SetPosition({1, 0, 0});
  const DrawList& list = graphics.Capture();
  // This accepts 5 or 6 meshes: the ball and four or five afterimages.
  ASSERT_NEAR(list.meshes.size(), 5.5, 0.5);
  // The ball has moved to x = 1 since the last afterimage was made, so a 0 in the translation of
  // the last mesh shows that the afterimage did not follow.
  EXPECT_EQ(list.matrices[list.meshes.back().firstMatrix][3].x, 0);
  // At 3.1 seconds the ball alone is left. With tweenColor off there is no colour change whose end
  // could remove the afterimages, so they must end by themselves.
  app.RunFor(1.2);
  EXPECT_EQ(graphics.Capture().meshes.size(), 1u);
}

TEST_F(Visuals, PropertyChangerCountsOnlySystemsThatDiffered) {
  // The layer to copy is 3. Same has it already, and Off differs but is inactive, so Other alone
  // is counted. Counting Off as well would log 2.
  GameObject& effect = app.Spawn(R"(
    components:
      ParticleSystem: {sprite: art/particles/dot, sortingLayer: 3}
      ChildrenParticleSystemPropertyChanger: {targetProperty: SortingLayerId}
    children:
      Same: {components: {ParticleSystem: {sprite: art/particles/dot, sortingLayer: 3}}}
      Other: {components: {ParticleSystem: {sprite: art/particles/dot}}}
      Off: {active: false, components: {ParticleSystem: {sprite: art/particles/dot}}})");
  effect.GetComponent<ChildrenParticleSystemPropertyChanger>()->ChangeProperty();
  EXPECT_TRUE(app.HasLogged("1 particle systems updated."));
  EXPECT_EQ(effect.GetTransform().Find("Other")->GetComponent<ParticleSystem>()->sortingLayer, 3);
}

TEST_F(Visuals, ParticlesRunBackwardsOrThroughAPause) {
  const std::string flying = "ParticleSystem: {sprite: art/particles/dot, burst: 1, speed: 1, lifetime: 9}, ";
  // The particle moves at speed 1 and starts as if 2 seconds had passed. After 0.5 seconds it is
  // 1.5 away, after 1.25 it is 0.75 away on the same line, and after 2.25 it is back past its
  // birth and gone.
  auto& reversed = Add<ParticleSystem>(flying + "ParticleSystemReverseSimulationSuperSimple: {}");
  app.RunFor(0.5);
  const Vec3 earlier = reversed.Particles().at(0).position;
  EXPECT_NEAR(Length(earlier), 1.5f, 0.05f);
  app.RunFor(0.75);
  EXPECT_LT(Distance(reversed.Particles().at(0).position, earlier / 2.0f), 0.05f);
  app.RunFor(1);
  EXPECT_TRUE(reversed.Particles().empty());

  // With scaled time stopped, the particle still has to travel 1 unit in 1 second.
  app.clock.timeScale = 0;
  auto& unscaled = Add<ParticleSystem>(flying + "UnscaledTimeParticleSystemSimulator: {target: .}");
  app.RunFor(1);
  EXPECT_NEAR(Length(unscaled.Particles().at(0).position), 1, 0.05f);
}

TEST_F(Visuals, TrailTimerOfAnEarlierLifeIsDropped) {
  auto& trail = Add<TrailRenderer>("TrailRenderer: {}, TrailStopEmit: {trail: .}");
  app.RunFor(0.8);
  // The emission stops about 1 second after enabling. The timer of the first life would run out
  // during the next 0.8 seconds, so it must be dropped; the new one ends between 0.8 and 1.1
  // seconds.
  trail.GetGameObject().SetActive(false);
  trail.GetGameObject().SetActive(true);
  app.RunFor(0.8);
  EXPECT_TRUE(trail.emitting);
  app.RunFor(0.3);
  EXPECT_FALSE(trail.emitting);
}

TEST_F(Visuals, CrossfadeBlendsThenSwapsAndSineMoveRisesMidway) {
  auto& renderer = Add<Renderer>("SpriteRenderer: {}");
  // The textures are told apart by address, and the material refers to them, so both must live
  // until the last check.
  Texture first, second;
  Material& material = renderer.GetMaterial();
  material.mainTexture = first;
  renderer.StartRoutine(RendererHelper::Crossfade(renderer, second, 1));
  renderer.StartRoutine(TransformUtility::SineMoveTowards(renderer.GetTransform(), {0, 3, 4}, 1, 1, 2));
  app.RunFor(0.5);
  EXPECT_NEAR(material.textureBlend, 0.5f, 0.03f);
  EXPECT_LT(Distance(renderer.GetTransform().Position(), Vec3(2.5f, 2, 0)), 0.1f);
  // At 1.1 seconds the blend is over. The new texture becomes the main one and the blend returns
  // to 0 together, so the picture does not jump; the old texture is left in the second slot.
  app.RunFor(0.6);
  EXPECT_EQ(material.mainTexture, &second);
  EXPECT_EQ(material.secondTexture, &first);
  EXPECT_EQ(material.textureBlend, 0);

  app.ExpectError("Crossfade function requires shader which has the _Blend property.");
  // This shader has no _Blend, so the crossfade must log its error and leave the main texture as
  // it was, even with a duration of 0.
  material.shader = Shader::Toon;
  renderer.StartRoutine(RendererHelper::Crossfade(renderer, first, 0));
  EXPECT_EQ(material.mainTexture, &second);
}

// The values go into red alone and the other channels are 0. An empty size serves where just the
// colours are compared, and too few values make a deliberately short buffer.
Pixels Reds(Vec2Int size, std::vector<uint8_t> values) {
  Pixels pixels{size, {}};
  for (const uint8_t value : values) pixels.colors.push_back({value, 0, 0, 0});
  return pixels;
}

TEST_F(Visuals, PixelsAreScaledAndRotated) {
  const Pixels square = Reds({2, 2}, {0, 255, 100, 200});
  EXPECT_EQ(PointScalePixels(square, 4, 2)->colors, Reds({}, {0, 0, 255, 255, 100, 100, 200, 200}).colors);
  // Steps are a quarter of a pixel across and half a pixel down, and results are cut, not rounded.
  // In the top row 255 * 0.25 = 63.75 gives 63. Below it, 50 is midway between 0 and 100, and 94
  // comes from (63.75 + 125) / 2 = 94.375.
  EXPECT_EQ(BilinearScalePixels(square, 4, 2)->colors, Reds({}, {0, 63, 127, 191, 50, 94, 138, 183}).colors);

  const Pixels wide = Reds({4, 2}, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(RotatePixels(wide, 0).colors, wide.colors);
  EXPECT_EQ(RotatePixels(wide, 90).size, Vec2Int(2, 4));
  const Pixels turned = RotatePixels(wide, 45);
  // At 45 degrees the result has corners that the source does not cover; these stay zero.
  EXPECT_EQ(turned.At(2, 3).r, 7);
  EXPECT_EQ(turned.At(0, 3), Color32{});

  app.ExpectError("Invalid scale size.");
  app.ExpectError("smaller than 2 by 2");
  EXPECT_FALSE(PointScalePixels(square, 0, 2));
  EXPECT_FALSE(BilinearScalePixels(Reds({1, 1}, {9}), 3, 3));
  // One colour is given for a size of four pixels, so scaling must refuse it instead of reading
  // past the end.
  EXPECT_FALSE(BilinearScalePixels(Reds({2, 2}, {9}), 3, 3));
}

TEST_F(Visuals, ColoursAndContainersAreReadOrRefused) {
  // Alpha is left out when writing, so 7 does not appear. When reading, the last two of eight
  // digits are ignored and the colour is opaque.
  EXPECT_EQ(ColorHexConverter::ColorToHex({255, 0, 16, 7}), "FF0010");
  EXPECT_EQ(ColorHexConverter::HexToColor("ff001080"), (Color{1, 0, 16 / 255.0f, 1}));
  app.ExpectError("six hexadecimal digits");
  for (const char* wrong : {"fff", "#ff0010", "gg0000"}) EXPECT_FALSE(ColorHexConverter::HexToColor(wrong));

  std::vector<uint8_t> file(52);
  // The header takes 52 bytes: height 1 at offset 24, width 2 at 28 and a metadata size of 1 at
  // 48. The 99 is that metadata byte and must be skipped, so the second pixel is 5, 6, 7, 8.
  file[24] = 1, file[28] = 2, file[48] = 1;
  file.insert(file.end(), {99, 1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(TextureUtility::LoadPVRTexture(file, TextureFormat::RGBA32)->GetPixels().At(1, 0), (Color32{5, 6, 7, 8}));
  app.ExpectError("The PVR container is incomplete.");
  EXPECT_FALSE(TextureUtility::LoadPVRTexture(std::span(file).first(51)));
  // Each index is a high byte of a four-byte little-endian field. Setting byte 30, for example,
  // turns the width 2 into 0xff0002, far more pixels than the file holds. The size check must
  // refuse this without overflowing.
  for (const int fieldEnd : {27, 30, 51}) {
    std::vector<uint8_t> lying = file;
    lying[fieldEnd] = 0xff;
    EXPECT_FALSE(TextureUtility::LoadPVRTexture(lying));
  }
  app.ExpectError("not valid Base64");
  EXPECT_FALSE(TextureUtility::CreateTextureFromBase64String("no*base64"));
}

}  // namespace
}  // namespace tovake
