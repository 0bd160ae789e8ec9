#pragma once

#include "platform/data/named_enum.h"

namespace tovake {

// Keys by their place on the keyboard, and the mouse buttons. Letters, digits and function keys each count up.
// clang-format off
NAMED_ENUM(KeyCode, None,
           A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
           Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
           F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
           Space, Return, Escape, Tab, Backspace, Delete, Home, End, BackQuote, Minus, Equals,
           LeftArrow, RightArrow, UpArrow, DownArrow,
           LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, AltGr,
           Mouse0, Mouse1, Mouse2);
// clang-format on

}  // namespace tovake
