#pragma once

#include "framework/ui/views/view_controller.h"

namespace tovake {

// The view that covers a change of scene. A subclass may show the progress.
class SceneTransitionController : public ViewController {
 public:
  virtual void UpdateLoadingProgress(float /*progress*/) {}
};

}  // namespace tovake
