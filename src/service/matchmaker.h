#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tovake::service {

inline constexpr int kTeamSize = 3;

struct Party {
  std::string ticketId;
  int size = 1;
  int64_t waitingSince = 0;
};

using Team = std::vector<Party>;
using LineUp = std::array<Team, 2>;

// Packs the parties of one queue into matches, never splitting a party.
class Matchmaker {
 public:
  // Add the longest-waiting party first.
  void Add(Party party);

  // Takes the next match out of the queue. A party that has waited since `overdueSince` or longer comes first, and
  // plays with whoever is there; otherwise only a full match will do.
  std::optional<LineUp> TakeMatch(int64_t overdueSince);

 private:
  std::array<std::deque<Party>, kTeamSize + 1> waitingBySize;
};

}  // namespace tovake::service
