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

// Where a label that yields may go: near the place it starts from, on the screen, and where it is taken for its own
// thing's.
struct LabelSolver::Reach {
  const LabelSolver& solver;
  const Work& label;
  Rect view;
  const Work* owner;
  Vec2 start;           // its own place, moved as its owner's label was
  Vec2 overOwner;       // from its owner's label to its own place, before either moved
  float farthest;       // up from where it starts
  float farthestUnder;  // down, past its owner's label and clear of its own rise
  float farthestAside;

  Reach(const LabelSolver& solver, const Work& label, Rect view, float heights = kFarthestMove, float widths = 1)
      : solver(solver),
        label(label),
        view(view),
        owner(label.label->owner >= 0 ? &solver.work[solver.placeOf[static_cast<size_t>(label.label->owner)]]
                                      : nullptr),
        start(solver.Start(label)),
        overOwner(owner ? label.resting - owner->resting : Vec2()),
        farthest(heights * label.footprint.y),
        farthestUnder(farthest + label.label->rise + (owner ? owner->footprint.y : 0)),
        farthestAside(widths * label.footprint.x) {}

  bool IsNear(Vec2 at) const {
    constexpr float kTolerance = 0.5f;  // pixels, for a label kept at a side, or given a place that only touches
    const Vec2 size = label.footprint;
    const Vec2 moved = at - start;
    return at.x - size.x / 2 >= view.min.x - kTolerance && at.x + size.x / 2 <= view.max.x + kTolerance &&
           at.y - size.y / 2 >= view.min.y && at.y <= label.label->highest &&
           std::abs(moved.x) <= farthestAside + kTolerance && moved.y <= farthest + kTolerance &&
           -moved.y <= farthestUnder + kTolerance;
  }

  // Nearer its thing's label, or the place of its thing's numbers over it, than any other thing's.
  bool IsOwn(Vec2 at) const {
    if (!owner) return true;
    const auto fromThing = [&](const Work& thing) { return DistanceToSegment(at, thing.at, thing.at + overOwner); };
    const float fromOwn = fromThing(*owner);
    // The labels that do not yield come first.
    for (const Work& thing : solver.work) {
      if (thing.label->yields) break;
      if (&thing != owner && fromThing(thing) < fromOwn) return false;
    }
    return true;
  }
};

std::span<const PlacedLabel> LabelSolver::Place(Rect view, std::span<const LabelToPlace> labels) {
  work.clear();
  for (size_t i = 0; i < labels.size(); ++i) {
    const LabelToPlace& label = labels[i];
    // One with a footprint does not leave the screen at a side, where a hero may stand half out of view.
    Vec2 at = label.at;
    const float halfWidth = label.footprint.x / 2;
    if (halfWidth > 0) at.x = std::clamp(at.x, view.min.x + halfWidth, std::max(view.min.x, view.max.x - halfWidth));
    work.push_back({&label, i, at, at, label.footprint});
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

  settled.clear();
  for (size_t place = 0; place < work.size() && !work[place].label->yields; ++place) {
    Work& label = work[place];
    MakeWay(label, 1);
    // Up there it would slide under the top bar: it stays below it, and below the labels that it meets there.
    if (label.at.y > label.label->highest) {
      label.at.y = label.label->highest;
      MakeWay(label, -1);
    }
    Settle(place);
  }
  // Then the numbers that the player has seen, so that a newer one never takes their room: it waits instead. First
  // those that keep their places, so that one that has to move goes round them.
  for (size_t place = 0; place < work.size(); ++place) {
    Work& label = work[place];
    if (!label.label->yields || !label.label->lastOffset) continue;
    const Reach reach(*this, label, view);
    const Vec2 wasAt = reach.start + *label.label->lastOffset;
    if (reach.IsNear(wasAt) && reach.IsOwn(wasAt) && !OverlapsAny(label, wasAt)) {
      label.at = wasAt;
      Settle(place);
    }
  }
  for (const bool seen : {true, false}) {
    for (size_t place = 0; place < work.size(); ++place) {
      const Work& label = work[place];
      if (label.label->yields && label.label->lastOffset.has_value() == seen && !label.isDrawn) {
        if (PlaceYielding(work[place], view)) Settle(place);
      }
    }
  }

  placed.resize(labels.size());
  for (const Work& label : work) placed[label.index] = {label.at, label.at - Start(label), label.isDrawn};
  return placed;
}

void LabelSolver::Settle(size_t place) {
  work[place].isDrawn = true;
  if (HasArea(work[place].footprint)) settled.push_back(place);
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
  const Vec2 room = (moving.footprint + other.footprint) / 2.0f;
  const float rise = other.label->yields && direction > 0 ? 0 : moving.label->rise;
  return std::abs(at.x - other.at.x) < room.x && at.y < other.at.y + room.y && at.y > other.at.y - room.y - rise;
}

void LabelSolver::MakeWay(Work& label, float direction) {
  if (!HasArea(label.footprint)) return;
  for (bool moved = true; moved;) {
    moved = false;
    for (const size_t before : settled) {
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

bool LabelSolver::OverlapsAny(const Work& label, Vec2 at) const {
  return std::ranges::any_of(settled, [&](size_t other) { return Overlaps(label, at, work[other], 1); });
}

bool LabelSolver::PlaceYielding(Work& label, Rect view) {
  const Reach reach(*this, label, view);
  const Vec2 start = reach.start;
  const Vec2 size = label.footprint;
  // Over its thing's label, in its own column first, then a step to the left, then one to the right.
  for (const float side : {0.0f, -1.0f, 1.0f}) {
    label.at = start + Vec2(size.x * side, 0);
    MakeWay(label, 1);
    if (reach.IsNear(label.at) && reach.IsOwn(label.at)) return true;
  }
  // Then under that label, over the thing itself, as where the top bar leaves no room over it.
  label.at = start;
  label.at.y = std::min(label.at.y, label.label->highest);
  MakeWay(label, -1);
  if (reach.IsNear(label.at) && reach.IsOwn(label.at)) return true;
  // A newer one waits for room there. One that the player has seen does not blink out as the heroes of a scrum cross
  // and their labels take its room: it goes to the nearest free place to where it was on a grid of its size about its
  // thing's label, within a reach of kFarthestSeenMove, and seen as its thing's where any such place is free.
  if (!label.label->lastOffset) {
    label.footprint = Vec2();
    return false;
  }
  const Vec2 wasAt = start + *label.label->lastOffset;
  const Reach further(*this, label, view, kFarthestSeenMove.y, kFarthestSeenMove.x);
  std::optional<Vec2> nearest[2];  // of those that are not and those that are seen as its thing's
  const auto consider = [&](Vec2 at) {
    if (!further.IsNear(at) || OverlapsAny(label, at)) return;
    std::optional<Vec2>& best = nearest[further.IsOwn(at)];
    if (!best || Distance(at, wasAt) < Distance(*best, wasAt)) best = at;
  };
  consider(wasAt);
  const float lowest = -std::floor(further.farthestUnder / size.y);
  for (float aside = -kFarthestSeenMove.x; aside <= kFarthestSeenMove.x; ++aside) {
    for (float up = lowest; up <= kFarthestSeenMove.y; ++up) consider(start + Vec2(aside, up) * size);
  }
  if (!nearest[0] && !nearest[1]) {
    label.footprint = Vec2();
    return false;
  }
  label.at = nearest[1] ? *nearest[1] : *nearest[0];
  return true;
}

}  // namespace tovake
