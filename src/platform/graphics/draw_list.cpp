/*
 * Holds the geometry of one view and collects what is to be drawn in it. Set derives the frustum
 * and the measures that Sees and PixelsPerUnit work with. Meshes and quads are then added in any
 * order, and Sort arranges them by their place in the view, so the view must be set before
 * sorting. Mesh draws refer to their matrices by index, which lets both lists grow and the draws
 * be reordered freely.
 */
#include "platform/graphics/draw_list.h"

#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <tuple>

namespace tovake {

void View::Set(Vec3 eye, Quat rotation, const Mat4& projection) {
  position = eye;
  right = rotation * kRight;
  up = rotation * kUp;
  forward = rotation * kForward;
  toLight = rotation * Normalized(Vec3(-0.5f, 0.5f, -0.7f));
  viewProjection = projection * glm::inverse(ComposeMatrix(eye, rotation, Vec3(1)));
  // This is the tangent of half the vertical angle in perspective, and half the height seen in an
  // orthographic view.
  spread = 1 / projection[1][1];
  const Mat4 rows = glm::transpose(viewProjection);
  // A point is inside when its clip x and y lie between -w and w, and each sum or difference of
  // rows is one of those four tests as a plane facing inwards. Near and far are not tested. The
  // planes are not normalized, which is enough for checking a sign.
  sides = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1], rows[3] - rows[1]};
}

bool View::Sees(const Bounds& bounds) const {
  if (bounds.IsEmpty()) return false;
  const Vec3 center = bounds.Center(), half = bounds.Size() * 0.5f;
  // The second term is how far the box reaches towards the plane, so this tests its innermost
  // corner. A box that merely touches counts as seen, and one just outside a frustum corner may
  // too.
  return std::ranges::all_of(
      sides, [&](Vec4 side) { return Dot(Vec3(side), center) + Dot(glm::abs(Vec3(side)), half) + side.w >= 0; });
}

float View::PixelsPerUnit(Vec3 at) const {
  // w is the distance in perspective and 1 in an orthographic view. With 1080 pixels, a spread of
  // 0.36 and a w of 10, a unit covers 1080 / 7.2 = 150 pixels. The floor of 0.01 avoids dividing
  // by zero at the eye.
  return viewport.Size().y / (2 * spread * std::max(std::abs((viewProjection * Vec4(at, 1)).w), 0.01f));
}

Bounds View::WithShadow(Bounds bounds) const {
  if (bounds.IsEmpty() || toLight.y <= 0) return bounds;
  // The ground is y = 0. For a top at 2 and a toLight of (0.5, 0.5, 0) the fall is (-2, -2, 0).
  // Two opposite top corners are enough, because the bounds are aligned to the axes.
  const Vec3 fall = toLight * (-bounds.max.y / toLight.y);
  const Vec3 topCorners[] = {{bounds.min.x, bounds.max.y, bounds.min.z}, bounds.max};
  for (const Vec3 corner : topCorners) bounds.Add(corner + fall);
  return bounds;
}

void QuadBatch::Add(const std::array<Vec3, 4>& corners, Color32 bottom, Color32 top, float vBottom, float vTop) {
  vertices.push_back({corners[0], {0, vBottom}, bottom});
  vertices.push_back({corners[1], {1, vBottom}, bottom});
  vertices.push_back({corners[2], {0, vTop}, top});
  vertices.push_back({corners[3], {1, vTop}, top});
}

void QuadBatch::Add(Vec3 center, Vec3 halfWidth, Vec3 halfHeight, Color32 color) {
  const Vec3 bottom = center - halfHeight, top = center + halfHeight;
  Add({bottom - halfWidth, bottom + halfWidth, top - halfWidth, top + halfWidth}, color, color);
}

Color32 Premultiplied(Color color, float additive) {
  // With `additive` at 1 the alpha becomes 0 while the colour keeps its strength, so blending adds
  // it without dimming what lies behind.
  return Color32::From((color * color.a).WithAlpha(color.a * (1 - additive)));
}

void DrawList::Clear() {
  view = {};
  meshes.clear();
  matrices.clear();
  for (QuadBatch& batch : batches) batch.vertices.clear();
}

MeshDraw& DrawList::Add(const Mesh& mesh, const Shading& shading, std::span<const Mat4> bones, int sortingLayer) {
  // `bones` must hold at least one matrix, since Sort reads the first for the distance. The
  // returned reference lasts until the next Add, which may move the list.
  meshes.push_back({&mesh, shading, matrices.size(), bones.size(), sortingLayer});
  matrices.insert(matrices.end(), bones.begin(), bones.end());
  return meshes.back();
}

QuadBatch& DrawList::Quads(Ref<Texture> texture, int sortingLayer) {
  for (QuadBatch& batch : batches) {
    if (batch.texture == texture && batch.sortingLayer == sortingLayer) return batch;
  }
  return batches.emplace_back(QuadBatch{texture, sortingLayer});
}

void DrawList::Sort() {
  std::ranges::sort(meshes, {}, [&](const MeshDraw& draw) {
    const bool blended = draw.shading.IsBlended();
    const float distance = Dot(Vec3(matrices[draw.firstMatrix][3]) - view.position, view.forward);
    // The sort is not stable, so firstMatrix, which follows the order of adding, settles ties and
    // keeps equal draws from swapping between frames.
    return std::tuple(blended, draw.sortingLayer, blended ? -distance : distance, draw.firstMatrix);
  });
  std::ranges::sort(batches, {},
                    [](const QuadBatch& batch) { return std::pair(batch.sortingLayer, batch.texture.Id()); });
}

}  // namespace tovake
