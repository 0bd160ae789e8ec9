/*
 * Draws a ribbon of quads through world points, each rung lying across both the line and the view
 * direction. The trail feeds that list: each OnPresent ages its points, drops expired ones from
 * the back and keeps the front one on the object. Points and ages run in parallel, newest first,
 * so a change to one must be matched in the other.
 */
#include "platform/graphics/trail_renderer.h"

#include "platform/data/describe.h"
#include "platform/graphics/draw_list.h"
#include "platform/graphics/particle_system.h"

namespace tovake {

void LineRenderer::Describe(Type<LineRenderer>& type) {
  type.Extends<Renderer>().FIELD(points).OPTIONAL(sprite).FIELD(width).FIELD(color).FIELD(additive);
  type.FIELD(widthAlong).FIELD(colorAlong);
}
REGISTER_TYPE(LineRenderer);

bool LineRenderer::Draw(DrawList& list) {
  if (points.size() < 2) return false;
  struct Rung {
    Vec3 left, right;
    Color32 color;
    float along;
  };
  const size_t last = points.size() - 1;
  const auto rungAt = [&](size_t i) {
    const float along = static_cast<float>(i) / static_cast<float>(last);
    // Spans both neighbours, so the quads on either side of a corner share one rung; at the ends
    // the single adjoining segment serves. With three points, i = 1 uses points[2] - points[0].
    const Vec3 heading = points[std::min(i + 1, last)] - points[i ? i - 1 : 0];
    const Vec3 half =
        Normalized(Cross(heading, list.view.forward)) * (width * SampleEvenly(widthAlong, along, 1.0f) / 2);
    const Color tint = color * SampleEvenly(colorAlong, along, kWhite);
    return Rung{points[i] - half, points[i] + half, Premultiplied(tint, additive), along};
  };

  QuadBatch& batch = list.Quads(sprite, sortingLayer);
  Rung from = rungAt(0);
  for (size_t i = 1; i <= last; ++i) {
    const Rung to = rungAt(i);
    batch.Add({from.left, from.right, to.left, to.right}, from.color, to.color, from.along, to.along);
    from = to;
  }
  return true;
}

void TrailRenderer::Describe(Type<TrailRenderer>& type) {
  type.Extends<LineRenderer>().FIELD(time).FIELD(minVertexDistance).FIELD(emitting).METHOD(Clear);
}
REGISTER_TYPE(TrailRenderer);

void TrailRenderer::Clear() {
  points.clear();
  ages.clear();
}

void TrailRenderer::OnDisable() {
  LineRenderer::OnDisable();
  // Otherwise the ribbon would stretch from the old place to wherever the object is enabled again.
  Clear();
}

void TrailRenderer::OnPresent() {
  // The points field is public and may have changed size; points added at the back start at age 0.
  ages.resize(points.size());
  for (float& age : ages) age += App().clock.deltaTime;
  // The oldest is at the back, so the first survivor ends the search.
  while (!ages.empty() && ages.back() > time) {
    ages.pop_back();
    points.pop_back();
  }
  if (!emitting) return;

  // The first point rides with the object until it is far enough from the second to be left behind.
  if (points.size() < 2 || Distance(points[0], points[1]) >= minVertexDistance) {
    points.emplace(points.begin());
    ages.emplace(ages.begin());
  }
  points[0] = GetTransform().Position();
  ages[0] = 0;
}

}  // namespace tovake
