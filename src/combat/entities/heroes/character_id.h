#pragma once

#include "platform/data/named_enum.h"

namespace tovake {

// The numbers are stored in players' data and sent between peers.
NAMED_ENUM(GameCharacterId, GunBoy = 0, OnePunch = 1, Mercy = 2, Supard = 3, Alan = 4, Mantis = 5, DragonGirl = 6,
           Giant = 7, Lycan = 8, Monyet = 9);

inline constexpr int kHeroCount = 10;

// An index that names no hero, as another player may send, counts as 0.
constexpr int ValidHeroIndex(int index) { return index >= 0 && index < kHeroCount ? index : 0; }

}  // namespace tovake
