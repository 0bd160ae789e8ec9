#pragma once

#include "platform/data/named_enum.h"

namespace tovake {

// How progress is spread over time. "In" starts slowly, "Out" ends slowly.
// clang-format off
NAMED_ENUM(Ease,
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InFlash, OutFlash, InOutFlash,
  Flash);
// clang-format on

// The progress at time `t`: exactly 0 up to t = 0 and exactly 1 from t = 1. Elastic and back overshoot in between.
float ApplyEase(Ease ease, float t);

}  // namespace tovake
