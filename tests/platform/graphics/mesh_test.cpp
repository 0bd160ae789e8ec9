/*
 * Builds models, sprites and tile maps from short texts and checks their geometry, the errors for
 * faulty texts, and what would be drawn. VolumeOf serves as the test for sound solids.
 * RecordingGraphics is installed before the scene is made, and each Capture gives the draw list
 * for the scene as it then stands, so the tests move objects or the camera between captures.
 */
#include "platform/graphics/models/mesh.h"

#include "platform/graphics/images/sprite.h"
#include "platform/physics/collider.h"
#include "support/engine/recording_graphics.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

// Positive only if the surface is closed and its triangles face outward.
float VolumeOf(const Geometry& geometry) {
  float volume = 0;
  for (size_t i = 0; i < geometry.indices.size(); i += 3) {
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. The shift
    // does not change the sum for a closed surface, but without it a missing face in a plane
    // through the origin would add nothing either way and go unnoticed.
    const auto corner = [&](int k) { return geometry.vertices[geometry.indices[i + k]].position + Vec3(3, 5, 7); };
    volume += Dot(corner(0), Cross(corner(1), corner(2))) / 6;
  }
  return volume;
}

TEST(Shape, SolidsAreClosedAndOfTheirStatedSize) {
  // In the limb, two round ends of width 2 set 3 apart make a cylinder of 3π and a ball of 4π/3,
  // together 13π/3, with a height of 3 + 2 = 5. In the mirrored row, boxes at x 2 and -2 and at y
  // 0 and 3 make four, 5 wide and 4 high.
  const struct {
    const char* line;
    float volume;
    Vec3 size;
  } cases[] = {
      {"ball 2 4 2", 8 * kPi / 3, {2, 4, 2}},
      {"dome 2 1 2", 2 * kPi / 3, {2, 1, 2}},
      {"box 1 2 3 turn 0 90 0", 6, {3, 2, 1}},
      {"box 2 round 1", 4 * kPi / 3, {2, 2, 2}},
      {"cylinder 2 3", 3 * kPi, {2, 3, 2}},
      {"cone 2 3 flat", kPi, {2, 3, 2}},
      {"ring 4 1", kPi * kPi * 0.9f, {5, 1, 5}},
      {"limb 0 0 0 2, 0 3 0 2", 13 * kPi / 3, {2, 5, 2}},
      {"plate 1 0 0 0 2 1 2 1 1 2 1 2 0", 3, {2, 2, 1}},
      {"box 1 at 2 0 0 row 2 0 3 0 mirror", 4, {5, 4, 1}},
      {"box 1 at 0 0 2 around 4", 4, {5, 1, 5}},
  };
  for (const auto& [line, volume, size] : cases) {
    const Geometry geometry = Shape::Parse(line).Build(kWhite, kWhite);
    // Flat faces cut inside a round surface and enclose less than the formula says, hence the
    // margin of 8 percent.
    EXPECT_NEAR(VolumeOf(geometry), volume, volume * 0.08f) << line;
    EXPECT_LT(Distance(geometry.bounds.Size(), size), 0.06f) << line;
  }
}

using GraphicsData = EngineTest;

TEST_F(GraphicsData, MistakesAreReportedWithTheirPlace) {
  // The number in a message is the line within the text, counted from 1: the blob stands on the
  // third.
  const std::pair<const char*, const char*> cases[] = {
      {"type: Mesh\nshapes:\n  - blob 1", ":3: 'blob' is no shape"},
      {"type: Mesh\nshapes: [ball 1 2]", ":2: 'ball' takes"},
      {"type: Mesh\nshapes: [ball 1 at 0 1]", ":2: 'at' is short of a number"},
      {"type: Mesh\nshapes: [ball 1 sides 0]", ":2: 'sides' needs a count"},
      {"type: Mesh\nshapes: [ball 1 miror]", "'miror' is neither a colour"},
      {"components: {MeshRenderer: {mesh: {limbs: {Arm: [ball 1]}}}}", "no descendant has that name"},
      {"components: {TileMap: {map: .x}}", "the legend has no tile 'x'"},
      {"components: {TileMap: {map: \"..\\n.\"}}", "row 2 is not as long"},
  };
  int number = 0;
  for (const auto& [yaml, message] : cases) {
    const std::string path = "wrong" + std::to_string(++number);
    app.AddFile(path, yaml);
    app.ExpectError(message);
    // A mistake gives null and not a half-built asset.
    EXPECT_EQ(LoadAsset<Object>(path), nullptr) << yaml;
  }
}

TEST_F(GraphicsData, SpriteReadsOnlyItsRootElement) {
  // The stroke width and the width of the inner rectangle are there to mislead a search for the
  // first "width".
  app.AddFile("a.svg",
              R"(<svg stroke-width="9" width="40px" height="30" data-border="1 2 3 4"><rect width="5"/></svg>)");
  const Sprite* sprite = LoadAsset<Sprite>("a");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->size, Vec2Int(40, 30));
  EXPECT_EQ(sprite->border, Vec4(1, 2, 3, 4));

  // A viewBox does not stand in for the size, and the size of the inner rectangle must not be
  // borrowed.
  app.AddFile("b.svg", R"(<svg viewBox="0 0 4 4"><rect width="5" height="5"/></svg>)");
  app.ExpectError("needs a width and a height");
  EXPECT_EQ(LoadAsset<Sprite>("b"), nullptr);
}

TEST_F(GraphicsData, LimbsFollowTheirObjectsInOneDraw) {
  auto& graphics = RecordingGraphics::Install();
  app.Spawn("{position: [0, 0, -5], components: {Camera: {}}}");
  // The pattern Arm* matches both arms, so one line of shapes serves two limbs.
  GameObject& model = app.Spawn(R"(
    components: {MeshRenderer: {mesh: {limbs: {Arm*: [box 1 at 1 0 0]}}}}
    children: {Body: {children: {ArmR: {}, ArmL: {}}}})");
  model.GetTransform().Find("Body/ArmL")->SetLocalPosition({0, 2, 0});

  const DrawList& list = graphics.Capture();
  ASSERT_EQ(list.meshes.size(), 1u);
  for (const Vertex& vertex : list.meshes[0].mesh->GetGeometry().vertices) {
    const Vec3 world = list.matrices[static_cast<size_t>(vertex.bone)] * Vec4(vertex.position, 1);
    // Each vertex is placed by the matrix its bone number selects. Only ArmL was raised, to y = 2,
    // and its box is expected mirrored to negative x. High vertices must therefore be those on the
    // left; a wrong bone or a missing mirror breaks the match.
    ASSERT_EQ(world.y > 1, world.x < 0);
  }

  model.GetTransform().SetPosition({50, 0, 0});
  EXPECT_TRUE(graphics.Capture().meshes.empty());
}

TEST_F(GraphicsData, TileMapMergesItsMeshesAndItsSolidCells) {
  auto& graphics = RecordingGraphics::Install();
  GameObject& camera = app.Spawn("{position: [0, 30, 0], rotation: [90, 0, 0], components: {Camera: {}}}");
  const GameObject& map = app.Spawn(R"(
    components:
      TileMap:
        symmetric: true
        legend: {W: {meshes: [{shapes: [box 1]}], solid: true}}
        map: |
          WWW..
          WWW..
          .....)");

  // The three rows become five by a half turn about the middle of the third. The block of 3 by 2
  // cells centred at x -1, z 1.5 comes back at x 1, z -1.5. The cells of a block share one
  // collider, so there are two and not twelve.
  const std::vector<BoxCollider*> boxes = map.GetComponents<BoxCollider>();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->center, Vec3(-1, 1.25f, 1.5f));
  EXPECT_EQ(boxes[1]->center, Vec3(1, 1.25f, -1.5f));
  EXPECT_EQ(boxes[1]->size, Vec3(3, 2.5f, 2));

  const DrawList& list = graphics.Capture();
  ASSERT_EQ(list.meshes.size(), 1u);
  // Twelve solid cells, each with a box of volume 1, end up in one mesh.
  EXPECT_NEAR(VolumeOf(list.meshes[0].mesh->GetGeometry()), 12, 0.01f);

  // Low over one end, only the patches near it are drawn; past the end, none.
  const size_t allParts = list.meshes[0].parts.size();
  for (const float x : {-4.0f, 4.0f}) {
    camera.GetTransform().SetPosition({x, 3, 0});
    const DrawList& near = graphics.Capture();
    ASSERT_EQ(near.meshes.size(), 1u) << x;
    EXPECT_GT(near.meshes[0].parts.size(), 0u) << x;
    EXPECT_LT(near.meshes[0].parts.size(), allParts) << x;
  }
  camera.GetTransform().SetPosition({6, 3, 0});
  EXPECT_TRUE(graphics.Capture().meshes.empty());
}

}  // namespace
}  // namespace tovake
