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
// lasts. A dedicated server also reports the round's result to the service, which settles the players' matches by it.
void SaveLogDataToAllPlayers(Component& host, const RoundOutcome& outcome);

// On a dedicated server: tells the service who plays its match, as the round's start screen puts their stakes down.
void ReportRoundStart();

}  // namespace tovake
