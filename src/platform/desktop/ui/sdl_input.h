#pragma once

#include "platform/math/math.h"

union SDL_Event;

namespace tovake {

// Posts a window's event to the running application's Input, if it is about keys, text, the mouse, touches or focus.
void TranslateInput(const SDL_Event& event, Vec2 windowSize);

}  // namespace tovake
