#pragma once

#include "support/engine/test_app.h"
#include "support/engine/ui_driver.h"

namespace tovake {

// A fixture for UI written in place, and used through a driver.
class CanvasTest : public EngineTest {
 protected:
  // Puts these children, indented by two, on a new screen canvas, and runs a frame.
  void Show(const std::string& children) {
    app.Spawn("components: {Canvas: {}}\nchildren:\n" + children);
    app.RunFrames(1);
  }
  template <class T>
  T& The(std::string_view name) {
    const Ref<GameObject> object = ui.Find(name);
    return *Ref<T>(object->GetComponent<T>());
  }

  UiDriver ui{app};
};

}  // namespace tovake
