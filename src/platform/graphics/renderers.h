#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/images/sprite.h"
#include "platform/graphics/material.h"
#include "platform/graphics/models/mesh.h"
#include "platform/scene/game_object.h"

namespace tovake {

struct DrawList;

// A component that shows something. A subclass that overrides OnEnable or OnDisable calls these too.
class Renderer : public Component {
 public:
  static void Describe(Type<Renderer>& type);

  // At least 1: with none listed, a renderer has its plain one. Each material is drawn over the one before.
  int MaterialCount() const { return std::max(1, static_cast<int>(materials.size())); }
  // This renderer's own copy, made on first use, so that a change reaches no other object.
  Material& GetMaterial(int index = 0);
  void SetMaterial(Ref<Material> material, int index = 0);
  // Whether a camera saw it when the scene was last drawn.
  bool IsVisible() const { return visible; }

  // Adds itself to the list, unless it is out of view. Says whether it did.
  virtual bool Draw(DrawList& list) = 0;

  std::vector<Ref<Material>> materials;
  int sortingLayer = 0;  // higher draws later

 protected:
  void OnEnable() override;
  void OnDisable() override;
  Shading ShadingAt(int index) const;

 private:
  friend class Graphics;

  virtual Shading PlainShading() const { return {}; }

  std::vector<std::unique_ptr<Material>> ownMaterials;
  bool visible = false;
};

// Draws a mesh in one call. The mesh's limbs follow the descendants of the same names.
class MeshRenderer : public Renderer {
 public:
  static void Describe(Type<MeshRenderer>& type);

  // This renderer's own copy, made on first use.
  Mesh& GetOwnMesh();
  // The matrix of each of the mesh's bones as it stands now, valid until the next call.
  std::span<const Mat4> CurrentPose();
  bool Draw(DrawList& list) override;

  Ref<Mesh> mesh;
  Color color = kWhite;
  bool castsShadow = false;  // a sharp one, onto the ground at height 0

 private:
  void OnLoaded() override;
  void FindLimbs();

  std::unique_ptr<Mesh> ownMesh;
  std::vector<Ref<Transform>> limbs;
  std::vector<Mat4> pose;
};

// Draws a sprite in the object's xy plane.
class SpriteRenderer : public Renderer {
 public:
  static void Describe(Type<SpriteRenderer>& type);
  bool Draw(DrawList& list) override;

  Ref<Sprite> sprite;
  Color color = kWhite;
  float pixelsPerUnit = 100;

 private:
  Shading PlainShading() const override { return {.shader = Shader::Unlit, .doubleSided = true}; }
};

// A soft patch on the ground below its object, smaller the higher the object is.
class BlobShadow : public Renderer {
 public:
  static void Describe(Type<BlobShadow>& type);
  BlobShadow() { sortingLayer = -100; }
  bool Draw(DrawList& list) override;

  Ref<Sprite> sprite;
  float size = 1.4f;
  float groundHeight = 0;
  Color color{0.07f, 0.06f, 0.26f, 0.4f};
};

// A descendant at any depth.
Transform* FindLimb(const Transform& root, std::string_view name);

}  // namespace tovake
