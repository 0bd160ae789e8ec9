#include "service/matchmaker.h"

#include <algorithm>
#include <tuple>

namespace tovake::service {
namespace {

// Every way to fill a team, wholly or partly, by the sizes of its parties. Zero is no party.
using Shape = std::array<int, kTeamSize>;
constexpr Shape kShapes[] = {{3}, {2, 1}, {1, 1, 1}, {2}, {1, 1}, {1}, {}};

int PlayerCount(const Team& team) {
  int count = 0;
  for (const Party& party : team) count += party.size;
  return count;
}

// Seats the longest-waiting parties of the right sizes. None when there are too few.
std::optional<LineUp> Fill(const auto& waitingBySize, const std::array<Shape, 2>& shapes) {
  LineUp lineUp;
  std::array<size_t, kTeamSize + 1> taken{};
  for (size_t side = 0; side < lineUp.size(); ++side) {
    for (const int size : shapes[side]) {
      if (size == 0) break;
      if (taken[size] == waitingBySize[size].size()) return std::nullopt;
      lineUp[side].push_back(waitingBySize[size][taken[size]++]);
    }
  }
  return lineUp;
}

// Lower is better: the longest overdue, then the fullest, the most even, and the longest waiting. None for a line-up
// that may not start yet.
std::optional<std::tuple<int64_t, int, int, int64_t>> Rank(const LineUp& lineUp, int64_t overdueSince) {
  int64_t oldest = INT64_MAX;
  for (const Team& team : lineUp) {
    for (const Party& party : team) oldest = std::min(oldest, party.waitingSince);
  }
  const int first = PlayerCount(lineUp[0]);
  const int second = PlayerCount(lineUp[1]);
  const bool isOverdue = oldest <= overdueSince;
  if (!isOverdue && first + second < 2 * kTeamSize) return std::nullopt;
  return std::tuple(isOverdue ? oldest : INT64_MAX, -(first + second), std::abs(first - second), oldest);
}

}  // namespace

void Matchmaker::Add(Party party) { waitingBySize.at(party.size).push_back(std::move(party)); }

std::optional<LineUp> Matchmaker::TakeMatch(int64_t overdueSince) {
  std::optional<LineUp> best;
  for (const Shape& first : kShapes) {
    for (const Shape& second : kShapes) {
      std::optional<LineUp> lineUp = Fill(waitingBySize, {first, second});
      const auto rank = lineUp ? Rank(*lineUp, overdueSince) : std::nullopt;
      if (rank && (!best || rank < Rank(*best, overdueSince))) best = std::move(lineUp);
    }
  }
  if (!best) return std::nullopt;
  for (const Team& team : *best) {
    for (const Party& party : team) waitingBySize[party.size].pop_front();
  }
  return best;
}

}  // namespace tovake::service
