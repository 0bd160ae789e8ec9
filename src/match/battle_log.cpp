/*
 * Converts match records to and from JSON text and limits how many are kept. The nested Map
 * functions name the stored keys, so renaming a key affects logs already stored.
 */
#include "match/battle_log.h"

#include "platform/json/json_mapping.h"

namespace tovake {

void BattleLogPlayerEntry::Map(JsonMapper& json) {
  json("playerName", playerName)("backendId", backendId)("teamId", teamId)("characterIndex", characterIndex);
  json("performanceScore", performanceScore)("isMvp", isMvp)("isBot", isBot);
}

void BattleLogEntry::Map(JsonMapper& json) {
  json("gameMode", gameMode)("matchDuration", matchDuration)("winnerTeamId", winnerTeamId);
  json("matchStartedDate", matchStartedDate)("playerDatas", playerDatas);
}

void BattleLogList::Map(JsonMapper& json) { json("logEntries", logEntries); }

std::optional<BattleLogList> BattleLogList::FromStoredText(std::string_view text) {
  return text == "0" ? BattleLogList() : FromJsonText<BattleLogList>(text);
}

std::string BattleLogList::ToStoredText() const { return ToJsonText(*this); }

// Makes room before adding, however long the loaded list is: 7 records shrink to 4, and the new
// one makes 5.
void BattleLogList::Append(BattleLogEntry entry) {
  while (logEntries.size() >= kMaxEntries) logEntries.erase(logEntries.begin());
  logEntries.push_back(std::move(entry));
}

}  // namespace tovake
