#pragma once

#include <memory>
#include <optional>
#include <span>

#include "platform/data/asset.h"
#include "platform/data/dictionary.h"
#include "platform/graphics/models/shape.h"

namespace tovake {

// A model's triangles. They are made from its shapes when first needed, so a server never makes them.
class Mesh : public Asset {
 public:
  static constexpr size_t kMaxBones = 24;
  static void Describe(Type<Mesh>& type);

  Mesh() = default;
  explicit Mesh(Geometry geometry) : geometry(std::move(geometry)) {}

  const Geometry& GetGeometry() const;
  // The names of the objects that carry the limbs. Limb n is bone n + 1: bone 0 carries `shapes`.
  const std::vector<std::string>& LimbNames() const { return limbNames; }
  // The same model in about a quarter of the triangles, for when it is small on the screen.
  const Mesh& Coarse() const;
  // Of the triangles alone, to be changed.
  std::unique_ptr<Mesh> Copy() const;

  // One colour for each vertex.
  void SetColors(std::span<const Color> colors);
  // Differs after every change of the geometry.
  uint32_t Revision() const { return revision; }

  Dictionary<std::string, Color> palette;
  std::vector<Shape> shapes;
  // By the name of the object that carries them. "Arm*" stands for "ArmR" as written and "ArmL" mirrored.
  Dictionary<std::string, std::vector<Shape>> limbs;

 private:
  void OnLoaded() override;
  Color ColorOf(const std::string& name) const;
  Geometry Build(float detail) const;

  std::vector<std::string> limbNames;
  mutable std::optional<Geometry> geometry;
  mutable std::unique_ptr<Mesh> coarse;
  uint32_t revision = 0;
};

}  // namespace tovake
