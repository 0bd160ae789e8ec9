#pragma once

namespace tovake {

class Component;

struct RoundOutcome {
  int winnerTeamId = 0;
  int mvpPlayerIndexA = 0;
  int mvpPlayerIndexB = 0;
  float matchDuration = 0;
};

// On the host: adds the round to the battle log of each participant, one every few seconds, for as long as `host`
// lasts.
void SaveLogDataToAllPlayers(Component& host, const RoundOutcome& outcome);

}  // namespace tovake
