#pragma once

#include "platform/data/named_enum.h"

namespace tovake {

NAMED_ENUM(RoundState, Pending, PreStart, Ongoing, Ended, PostEnd);

// A match's result from one player's side. Lists of results are in this order.
NAMED_ENUM(RoundResultType, Draw, Win, Lose);

inline constexpr int kNoWinner = -1;

inline RoundResultType ResultForTeam(int teamId, int winnerTeamId) {
  if (winnerTeamId <= 0) return RoundResultType::Draw;
  return winnerTeamId == teamId ? RoundResultType::Win : RoundResultType::Lose;
}

}  // namespace tovake
