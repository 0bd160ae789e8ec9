// What a ranked match costs and pays. Each client settles its own, by the rules that the service holds it to.
#pragma once

#include "match/round/round_types.h"
#include "platform/online/wire/match_rules.h"

namespace tovake {

class PlayerCurrencyDataSO;
class PlayerProfileDataSO;

struct MatchReward {
  static MatchReward For(RoundResultType result);

  int coins = 0;
  int rankChange = 0;
};

// Neither writes a part of the profile that never loaded: it would replace the stored values by ones counted from zero.
namespace MatchRewards {

// Read once, from the file that the service reads too.
const wire::MatchRules& Rules();
// Takes the points of a loss from the stored rank score in advance, so that leaving early does not avoid them.
void TakeStake(const PlayerProfileDataSO& profile);
// Returns the stake, and writes the rank score, the coins and the win counters.
void Settle(RoundResultType result, PlayerProfileDataSO& profile, PlayerCurrencyDataSO& currency);

}  // namespace MatchRewards
}  // namespace tovake
