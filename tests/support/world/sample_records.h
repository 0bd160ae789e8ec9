// Records of a player who has been around for a while, to fill the menu's lists with.
#pragma once

#include "match/battle_log.h"
#include "support/world/test_world.h"

namespace tovake {

inline void SetTrophies(TestWorld& world, const Caller& account, int trophies) {
  world.service.Call(account, wire::UpdateStatistics{{{{"RankScore", trophies}}}});
}

// Twelve others, from 350 trophies up to 5300. The best has the widest name there can be.
inline void AddRivals(TestWorld& world) {
  int index = 0;
  for (const char* name : {"Zigzag", "Marble", "Nova", "Pickle", "Quill", "Rumble", "Saffron", "Tundra", "Umber",
                           "Velvet", "Wisp", "WWWWWWWWWWWWWWWW"}) {
    const Caller rival = world.service.SignIn(fmt::format("the device of {:-<32}", name));
    world.service.Call(rival, wire::SetDisplayName{name});
    world.service.Call(rival, wire::SetAvatarUrl{std::to_string(index)});
    SetTrophies(world, rival, 350 + 450 * index++);
  }
}

// The player is the first of team 2, and its most valuable.
inline BattleLogEntry SampleBattle(const TestPlayer& player, int gameMode, int winnerTeamId, float seconds) {
  return {gameMode,
          seconds,
          winnerTeamId,
          "2026-03-01T12:00:00Z",
          {{"Zigzag", "", 1, 0},
           {"WWWWWWWWWWWWWWWW", "", 1, 1, 0, true},
           {"<b>Nova", "", 1, 7},
           {player.name, player.account.id, 2, 6, 0, true},
           {"Pickle", "", 2, 9},
           {std::nullopt, std::nullopt, 2, 99}}};
}

inline void StoreBattleLog(TestWorld& world, const TestPlayer& player, const std::string& text) {
  world.service.Call(player.account, wire::UpdatePlayerData{{{BattleLogList::LogKey, text}}, true});
}

}  // namespace tovake
