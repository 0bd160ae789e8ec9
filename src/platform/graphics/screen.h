#pragma once

#include "platform/math/math.h"

namespace tovake {

// The surface that is drawn to. Screen points are in pixels from its bottom left corner.
struct Screen {
  Vec2Int size{1280, 720};

  float Aspect() const { return static_cast<float>(size.x) / static_cast<float>(size.y); }
};

}  // namespace tovake
