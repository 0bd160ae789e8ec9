/*
 * Holds a model as shapes and turns them into one skinned triangle list on demand. Loading checks
 * the colours and names the limbs; Build later gives out bones by going through `limbs` in the
 * same order, so the two loops must stay in step.
 */
#include "platform/graphics/models/mesh.h"

#include <fmt/core.h>

#include "platform/data/describe.h"

namespace tovake {

template <>
struct Codec<Shape> {
  static void Read(Shape& shape, const Node& node, Reader&) {
    try {
      shape = Shape::Parse(node.Scalar());
    } catch (const std::invalid_argument& error) {
      node.Fail(error.what());
    }
  }
};

void Mesh::Describe(Type<Mesh>& type) { type.Extends<Asset>().FIELD(palette).FIELD(shapes).FIELD(limbs); }
REGISTER_TYPE(Mesh);

void Mesh::OnLoaded() {
  const auto checkColors = [this](const std::vector<Shape>& parts) {
    // Called only for the throw: a bad colour then fails at loading, not when the triangles are
    // first needed.
    for (const Shape& shape : parts) ColorOf(shape.color), ColorOf(shape.fade);
  };
  checkColors(shapes);
  for (const auto& [limb, parts] : limbs) {
    checkColors(parts);
    if (limb.ends_with('*')) {
      for (const char side : {'R', 'L'}) limbNames.push_back(limb.substr(0, limb.size() - 1) + side);
    } else {
      limbNames.push_back(limb);
    }
  }
  // Bone 0 is taken by `shapes`, which leaves 23 of the 24 for limbs; a starred one uses two.
  if (limbNames.size() >= kMaxBones) throw DataError(fmt::format("a mesh has at most {} limbs", kMaxBones - 1));
}

Color Mesh::ColorOf(const std::string& name) const {
  if (name.empty()) return kWhite;
  if (const Color* named = palette.Find(name)) return *named;
  if (const std::optional<Color> written = Color::FromHex(name)) return *written;
  throw DataError("'" + name + "' is neither a colour in the palette nor a shape's option");
}

Geometry Mesh::Build(float detail) const {
  Geometry whole;
  float bone = 0;
  const auto addBone = [&](const std::vector<Shape>& parts, float side) {
    const size_t first = whole.vertices.size();
    for (Shape shape : parts) {
      shape.detail = detail;
      whole.Append(shape.Build(ColorOf(shape.color), ColorOf(shape.fade.empty() ? shape.color : shape.fade)),
                   ComposeMatrix({}, {}, {side, 1, 1}));
    }
    // Covers just what this call added; a limb without shapes still uses up its bone number.
    for (size_t i = first; i < whole.vertices.size(); ++i) whole.vertices[i].bone = bone;
    ++bone;
  };
  addBone(shapes, 1);
  for (const auto& [limb, parts] : limbs) {
    addBone(parts, 1);
    if (limb.ends_with('*')) addBone(parts, -1);
  }
  return whole;
}

const Geometry& Mesh::GetGeometry() const {
  if (!geometry) geometry = Build(1);
  return *geometry;
}

const Mesh& Mesh::Coarse() const {
  // New colours would be lost in building from the shapes again, and a mesh made from triangles
  // has no shapes to build from.
  if (revision > 0 || (shapes.empty() && limbs.empty())) return *this;
  if (!coarse) coarse = std::make_unique<Mesh>(Build(0.5f));
  return *coarse;
}

// The copy has no shapes, so its Coarse is itself.
std::unique_ptr<Mesh> Mesh::Copy() const {
  auto copy = std::make_unique<Mesh>(GetGeometry());
  copy->limbNames = limbNames;
  return copy;
}

void Mesh::SetColors(std::span<const Color> colors) {
  // GetGeometry also makes sure that `geometry` is filled before it is written to.
  const size_t count = std::min(colors.size(), GetGeometry().vertices.size());
  for (size_t i = 0; i < count; ++i) geometry->vertices[i].color = Color32::From(colors[i]);
  ++revision;
}

}  // namespace tovake
