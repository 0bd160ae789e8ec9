#include "framework/ui/widgets/label_solver.h"

#include <algorithm>

namespace tovake {
namespace {

float DistanceToSegment(Vec2 point, Vec2 from, Vec2 to) {
  const Vec2 along = to - from;
  const float length = Dot(along, along);
  return Distance(point, from + along * (length > 0 ? std::clamp(Dot(point - from, along) / length, 0.0f, 1.0f) : 0));
}

bool HasArea(Vec2 footprint) { return footprint.x > 0 && footprint.y > 0; }

}  // namespace

std::span<const PlacedLabel> LabelSolver::Place(Rect view, std::span<const LabelToPlace> labels) {
  // A number that the player was reading does not go for a newer one that took its room: in a scrum, where each blow
  // brings a number, it would blink out and back as the heroes move. The newer ones wait instead. Each round holds
  // back at least one more, and a few rounds settle all but the rarest crowds.
  constexpr int kRounds = 4;
  heldBack.assign(labels.size(), false);
  Solve(view, labels);
  for (int round = 1; round < kRounds; ++round) {
    bool holdsMore = false;
    for (const Work& read : work) {
      if (!read.label->yields || !read.label->lastOffset || read.isDrawn) continue;
      const Vec2 wasAt = Start(read) + *read.label->lastOffset;
      for (const Work& newer : work) {
        if (!newer.label->yields || newer.label->lastOffset || !newer.isDrawn) continue;
        const Vec2 room = (read.label->footprint + newer.footprint) / 2.0f;
        const bool tookItsRoom = std::abs(newer.at.x - wasAt.x) < room.x &&
                                 newer.at.y < wasAt.y + room.y + read.label->rise && newer.at.y > wasAt.y - room.y;
        if (newer.label->owner == read.label->owner || tookItsRoom) holdsMore = heldBack[newer.index] = true;
      }
    }
    if (!holdsMore) break;
    Solve(view, labels);
  }

  placed.resize(labels.size());
  for (const Work& label : work) placed[label.index] = {label.at, label.at - Start(label), label.isDrawn};
  return placed;
}

void LabelSolver::Solve(Rect view, std::span<const LabelToPlace> labels) {
  work.clear();
  for (size_t i = 0; i < labels.size(); ++i) {
    const LabelToPlace& label = labels[i];
    // One with a footprint does not leave the screen at a side, where a hero may stand half out of view.
    Vec2 at = label.at;
    const float halfWidth = label.footprint.x / 2;
    if (halfWidth > 0) at.x = std::clamp(at.x, view.min.x + halfWidth, std::max(view.min.x, view.max.x - halfWidth));
    work.push_back({&label, i, at, at, heldBack[i] ? Vec2() : label.footprint, !heldBack[i]});
  }
  // Those that do not yield first. Then the nearest first, which are lowest on the screen: each keeps its place, and
  // the farther ones make way. Of two at the same height, such as two numbers that popped up over one hero, the newer
  // keeps its place and the older, which has already begun to rise, moves on up.
  std::ranges::sort(work, [](const Work& a, const Work& b) {
    if (a.label->yields != b.label->yields) return b.label->yields;
    if (a.resting.y != b.resting.y) return a.resting.y < b.resting.y;
    return a.label->shown > b.label->shown;
  });
  placeOf.resize(labels.size());
  for (size_t place = 0; place < work.size(); ++place) placeOf[work[place].index] = place;

  for (size_t place = 0; place < work.size(); ++place) {
    Work& label = work[place];
    if (!label.isDrawn) continue;
    if (label.label->yields) {
      PlaceYielding(place, view);
      continue;
    }
    MakeWay(place, 1);
    // Up there it would slide under the top bar: it stays below it, and below the labels that it meets there.
    if (label.at.y > label.label->highest) {
      label.at.y = label.label->highest;
      MakeWay(place, -1);
    }
  }
}

Vec2 LabelSolver::Start(const Work& label) const {
  const int owner = label.label->owner;
  if (owner < 0) return label.resting;
  const Work& ownersLabel = work[placeOf[static_cast<size_t>(owner)]];
  return label.resting + ownersLabel.at - ownersLabel.resting;
}

// It is kept clear of the whole of its rise under a label that stays, and under one that rises too where it goes down,
// since those placed before it came later and rise later. Over an older one it may rise with it.
bool LabelSolver::Overlaps(const Work& moving, Vec2 at, const Work& other, float direction) const {
  if (!HasArea(other.footprint)) return false;
  const Vec2 room = (moving.footprint + other.footprint) / 2.0f;
  const float rise = other.label->yields && direction > 0 ? 0 : moving.label->rise;
  return std::abs(at.x - other.at.x) < room.x && at.y < other.at.y + room.y && at.y > other.at.y - room.y - rise;
}

void LabelSolver::MakeWay(size_t place, float direction) {
  Work& label = work[place];
  if (!HasArea(label.footprint)) return;
  for (bool moved = true; moved;) {
    moved = false;
    for (size_t before = 0; before < place; ++before) {
      const Work& other = work[before];
      if (!Overlaps(label, label.at, other, direction)) continue;
      // The same sums as Overlaps, so that a label given this place overlaps that one no more.
      const Vec2 room = (label.footprint + other.footprint) / 2.0f;
      const float rise = other.label->yields && direction > 0 ? 0 : label.label->rise;
      label.at.y = direction > 0 ? other.at.y + room.y : other.at.y - room.y - rise;
      moved = true;
    }
  }
}

bool LabelSolver::OverlapsAny(size_t place, Vec2 at) const {
  for (size_t before = 0; before < place; ++before) {
    if (Overlaps(work[place], at, work[before], -1)) return true;
  }
  return false;
}

void LabelSolver::PlaceYielding(size_t place, Rect view) {
  Work& label = work[place];
  const LabelToPlace& given = *label.label;
  const Work* owner = given.owner >= 0 ? &work[placeOf[static_cast<size_t>(given.owner)]] : nullptr;
  // It moves with the label of its thing where that has made way, and it is seen as its thing's where it is nearer
  // that thing's label, or the place of its thing's numbers over it, than any other thing's.
  const Vec2 start = Start(label);
  const Vec2 overOwner = owner ? label.resting - owner->resting : Vec2();
  const auto fromThing = [&](const Work& thing, Vec2 at) {
    return DistanceToSegment(at, thing.at, thing.at + overOwner);
  };
  const auto isOwn = [&](Vec2 at) {
    if (!owner) return true;
    const float fromOwn = fromThing(*owner, at);
    // The labels that do not yield come first.
    for (size_t other = 0; other < work.size() && !work[other].label->yields; ++other) {
      if (&work[other] != owner && fromThing(work[other], at) < fromOwn) return false;
    }
    return true;
  };
  const Vec2 size = label.footprint;
  const auto isOnScreen = [&](Vec2 at) {
    constexpr float kTolerance = 0.5f;  // pixels, for a label kept at a side
    return at.x - size.x / 2 >= view.min.x - kTolerance && at.x + size.x / 2 <= view.max.x + kTolerance &&
           at.y - size.y / 2 >= view.min.y && at.y <= given.highest;
  };
  const float farthest = kFarthestMove * size.y;

  // Over its thing's label, in its own column first, then a step to the left, then one to the right.
  for (const float side : {0.0f, -1.0f, 1.0f}) {
    label.at = start + Vec2(size.x * side, 0);
    MakeWay(place, 1);
    if (label.at.y - start.y <= farthest && isOnScreen(label.at) && isOwn(label.at)) return;
  }
  // Then under that label, over the thing itself, as where the top bar leaves no room over it.
  label.at = start;
  label.at.y = std::min(label.at.y, given.highest);
  MakeWay(place, -1);
  const float farthestUnder = farthest + given.rise + (owner ? owner->footprint.y : 0);
  if (start.y - label.at.y <= farthestUnder && isOnScreen(label.at) && isOwn(label.at)) return;
  // Then where it was a frame ago. As the heroes of a scrum cross, the place over one hero's name can turn nearer
  // another's, and a number that the player is reading would blink out: one that is drawn stays put instead, moving
  // with its thing's label, while nothing takes its room.
  if (given.lastOffset && std::abs(given.lastOffset->x) <= size.x && given.lastOffset->y <= farthest &&
      -given.lastOffset->y <= farthestUnder) {
    label.at = start + *given.lastOffset;
    if (isOnScreen(label.at) && !OverlapsAny(place, label.at)) return;
  }
  label.footprint = Vec2();
  label.isDrawn = false;
}

}  // namespace tovake
