#pragma once

#include <vector>

#include "platform/graphics/renderers.h"

namespace tovake {

// A ribbon through points in the world, turned toward the camera.
class LineRenderer : public Renderer {
 public:
  static void Describe(Type<LineRenderer>& type);
  bool Draw(DrawList& list) override;

  std::vector<Vec3> points;
  Ref<Sprite> sprite;  // stretched from its bottom at the first point to its top at the last; none is solid
  float width = 0.3f;
  Color color = kWhite;
  float additive = 0;
  // Factors spaced evenly from the first point to the last.
  std::vector<float> widthAlong;
  std::vector<Color> colorAlong;
};

// A line that starts at its object and runs back along the way the object came.
class TrailRenderer : public LineRenderer {
 public:
  static void Describe(Type<TrailRenderer>& type);
  TrailRenderer() { widthAlong = {1, 0}; }

  void Clear();

  float time = 0.25f;  // for which a point lasts
  float minVertexDistance = 0.15f;
  bool emitting = true;

 private:
  void OnDisable() override;
  void OnPresent() override;

  std::vector<float> ages;  // of each point
};

}  // namespace tovake
