/*
 * Turns the team's messages into records and a member's update back into text, correcting hero
 * indices as they come in.
 */
#include "menus/team/cloud_team_data.h"

#include <fmt/core.h>

#include "combat/entities/heroes/character_id.h"
#include "platform/text/strings.h"

namespace tovake {

std::optional<CloudTeamData> CloudTeamData::Parse(const std::string& content) {
  std::optional<CloudTeamData> team = FromJsonText<CloudTeamData>(content);
  if (!team) return std::nullopt;
  // The index was sent by another player, so it is made valid here once for all readers of the
  // record.
  for (CloudMemberData& member : team->members) member.characterIndex = ValidHeroIndex(member.characterIndex);
  return team;
}

std::optional<CloudMemberUpdate> CloudMemberUpdate::Parse(const std::string& content) {
  const std::vector<std::string> parts = Split(content, '_');
  if (parts.size() != 4) return std::nullopt;
  // A number that cannot be read becomes 0, which for isReady means not ready.
  return CloudMemberUpdate{parts[0], ValidHeroIndex(ParseInt(parts[1]).value_or(0)), ParseInt(parts[2]).value_or(0),
                           std::string(Trim(parts[3]))};
}

std::string CloudMemberUpdate::ToText() const {
  // Nothing is escaped, so neither id may hold an underscore: a fifth part would make Parse refuse
  // the message.
  return fmt::format("{}_{}_{}_{}", titleId, characterIndex, isReady, lobbyId);
}

}  // namespace tovake
