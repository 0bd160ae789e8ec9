// The texts that other players write and this game reads: mail, team messages and battle logs. Whatever is accepted
// must be safe to use, and must survive being written and read again.
#include <cstdlib>

#include "backend/social/mailbox.h"
#include "framework/core/helpers/dates.h"
#include "match/battle_log.h"
#include "menus/team/cloud_team_data.h"

namespace tovake {
namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

bool IsHero(int index) { return index >= 0 && index <= 9; }

void ReadTeamMessage(const std::string& content) {
  if (const auto team = CloudTeamData::Parse(content)) {
    for (const CloudMemberData& member : team->members) Require(IsHero(member.characterIndex));
    Require(ToJsonText(CloudTeamData::Parse(ToJsonText(*team)).value()) == ToJsonText(*team));
  }
  if (const auto update = CloudMemberUpdate::Parse(content)) {
    Require(IsHero(update->characterIndex));
    Require(CloudMemberUpdate::Parse(update->ToText()).value().ToText() == update->ToText());
  }
}

void ReadBattleLog(const std::string& text) {
  std::optional<BattleLogList> log = BattleLogList::FromStoredText(text);
  if (!log) return;
  for (const BattleLogEntry& battle : log->logEntries) {
    if (const auto date = DateTime::FromIso8601(battle.matchStartedDate)) date->Format("%m/%d/%y");
  }
  log->Append({});
  Require(BattleLogList::FromStoredText(log->ToStoredText()).value().logEntries.size() == log->logEntries.size());
}

}  // namespace
}  // namespace tovake

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovake;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReadTeamMessage(text);
  ReadBattleLog(text);
  for (const PlayerMessage& message :
       FromJsonText<std::vector<PlayerMessage>>(text).value_or(std::vector<PlayerMessage>())) {
    ReadTeamMessage(message.Content);
  }
  return 0;
}
