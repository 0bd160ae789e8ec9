#pragma once

#include <cstdint>
#include <tuple>

#include "platform/math/math.h"

namespace tovake {

// What a player, or a bot, does in one tick. All zero means nothing.
struct NetworkInputData {
  bool HasMovement() const { return SqrLength(movement) > 0.01f; }
  bool HasAiming() const { return SqrLength(aimDirection) > 0.01f; }
  Vec2 AutoAimDirection() const { return isAutoAim ? aimDirection : Vec2(0); }
  Vec2 ManualAimDirection() const { return isAutoAim ? Vec2(0) : aimDirection; }

  auto Fields() { return std::tie(buttons, movement, isAutoAim, aimDirection); }

  uint32_t buttons = 0;  // bit n: the button of InputButtonType n is held
  Vec2 movement{};
  bool isAutoAim = false;  // target detection chose the aim, not the player
  Vec2 aimDirection{};     // in screen axes
};

}  // namespace tovake
