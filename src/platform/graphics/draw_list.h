// What one camera sees in one frame, in terms that any device can draw.
#pragma once

#include <array>
#include <vector>

#include "platform/graphics/material.h"
#include "platform/graphics/models/mesh.h"

namespace tovake {

struct View {
  // Places the eye, derives the frustum, and puts the light over the viewer's left shoulder.
  void Set(Vec3 eye, Quat rotation, const Mat4& projection);
  bool Sees(const Bounds& bounds) const;
  float PixelsPerUnit(Vec3 at) const;
  // Grown to hold the shadow that it casts on the ground.
  Bounds WithShadow(Bounds bounds) const;

  Mat4 viewProjection;
  Vec3 position;
  Vec3 right = kRight;
  Vec3 up = kUp;
  Vec3 forward = kForward;
  std::array<Vec4, 4> sides;

  const Texture* target = nullptr;  // none is the screen
  Rect viewport;                    // in pixels
  std::optional<Color> background;  // none keeps what earlier cameras drew
  const Texture* backdrop = nullptr;
  float maxOutlineWidth = 0.005f;  // as a share of the viewport's height
  float spread = 1;                // half the height of what is seen, per unit of distance

  Vec3 toLight = kUp;
  Color lightColor = kWhite;
};

struct MeshDraw {
  const Mesh* mesh = nullptr;
  Shading shading;
  size_t firstMatrix = 0;  // in DrawList::matrices
  size_t matrixCount = 1;  // more for a skinned mesh
  int sortingLayer = 0;
  bool castsShadow = false;
  std::span<const uint32_t> parts;  // the ones to draw, of a mesh that has parts
};

struct QuadVertex {
  Vec3 position;
  Vec2 uv;
  Color32 color;  // premultiplied, so an alpha of 0 adds light
};

// Particles, trails and blob shadows that share a texture and a layer take one draw call.
struct QuadBatch {
  // Corners go bottom left, bottom right, top left, top right.
  void Add(const std::array<Vec3, 4>& corners, Color32 bottom, Color32 top, float vBottom = 0, float vTop = 1);
  void Add(Vec3 center, Vec3 halfWidth, Vec3 halfHeight, Color32 color);

  Ref<Texture> texture;
  int sortingLayer = 0;
  std::vector<QuadVertex> vertices;
};

Color32 Premultiplied(Color color, float additive = 0);

struct DrawList {
  // Keeps the memory for the next frame.
  void Clear();
  MeshDraw& Add(const Mesh& mesh, const Shading& shading, std::span<const Mat4> bones, int sortingLayer = 0);
  // Valid until the next call.
  QuadBatch& Quads(Ref<Texture> texture, int sortingLayer);
  // Solid meshes, then blended ones; each by layer, and within it solid ones near to far, blended ones far to near.
  // Batches go by layer.
  void Sort();

  View view;
  std::vector<MeshDraw> meshes;
  std::vector<Mat4> matrices;
  std::vector<QuadBatch> batches;  // some may be empty
};

}  // namespace tovake
