// Where the labels over things of the world go on the screen, such as the names and bars over heroes and the numbers
// that pop up over them, so that none covers another. It knows nothing of scenes: rectangles in, places out.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/math/math.h"

namespace tovake {

// A label as it would be drawn if nothing made way. Sizes and places are in pixels, y up.
struct LabelToPlace {
  Vec2 at;            // the middle of its footprint
  Vec2 footprint;     // an empty one overlaps what it will, and is overlapped
  float rise = 0;     // how far what it shows rises out of its footprint, kept clear of the labels that stay
  float highest = 0;  // the highest its middle may go, below the bar at the top of the screen
  // It makes way for every label that does not, and moves none of them. It keeps by the label of its own thing: it
  // rises clear of the others, or steps aside by its width, or goes under that label, but only a few of its heights and
  // never nearer another thing's labels. Where there is no such room it is not drawn for the while, unless it was drawn
  // in the frame before (see LabelSolver::kFarthestSeenMove).
  bool yields = false;
  int owner = -1;    // for one that yields: the label of its thing, which does not yield; none if it has no thing
  size_t shown = 0;  // the order in which the labels came into view
  // For one that yields and was drawn in the frame before: where, from the place it starts from (its own place moved
  // as its owner's label was). It stays there while nothing takes it.
  std::optional<Vec2> lastOffset;
};

struct PlacedLabel {
  Vec2 at;
  Vec2 offset;      // from the place it started from; see LabelToPlace::lastOffset
  float scale = 1;  // of its footprint and rise, where it is drawn smaller to stay in view (LabelSolver::kSeenScales)
  bool isDrawn = true;
};

// Keeps its buffers from frame to frame, so that a steady frame allocates nothing.
class LabelSolver {
 public:
  // How far, in its own heights, a label that yields may move from its place to find room. One that finds none so near
  // is not drawn: in a scrum a number far from its hero, or nearer another's, tells the player something false.
  static constexpr float kFarthestMove = 3;
  // How far, in its own widths and heights, one that was drawn in the frame before may move once its room is taken
  // and the places above are full. Where heroes pile up under the top bar their names stack, and the few places by
  // one hero's name go to another's as the stack reorders: blinking out would tell the player less than a number a
  // little further off.
  static constexpr Vec2 kFarthestSeenMove{3, 9};
  // Where even that reach is full, as when three heroes stack under the top bar, such a label is drawn a little
  // smaller in the gaps between the others, still clear of them, rather than vanish while the player reads it. It
  // takes the largest of these that finds room, and its full size again once that has room.
  static constexpr float kSeenScales[] = {1, 0.8f, 0.65f};

  // Places the labels within `view`, each at the same index as given. Of the labels that do not yield, the lowest on
  // the screen, which stand for the nearest things, keep their places and the others rise clear of them. Then the
  // numbers that were drawn in the frame before keep their places while their room is free, so that they do not jump
  // about as the heroes move, and the others move as little as they can. Then the new ones: those of one thing that
  // come together stack up in the order they came, the newest in its place and the older ones over it, and a new one
  // that finds no room waits rather than push out one that the player is reading. No two labels that are drawn overlap.
  //
  // Each label is moved only one way while it makes way, so it passes each label placed before it once at most: with
  // n labels, the worst case is about n³ / 3 tests of two rectangles, and a fight has a few dozen labels. A number
  // that has to leave its room tests besides a grid of (2 kFarthestSeenMove.x + 1) by about (2 kFarthestSeenMove.y +
  // 3) places against the n labels at each of kSeenScales, with steps of its size there over the same reach: about
  // 150 n² tests at full size and 150 n² / scale² at each smaller one, which adds at most about 740 n² tests.
  std::span<const PlacedLabel> Place(Rect view, std::span<const LabelToPlace> labels);

 private:
  struct Work {
    const LabelToPlace* label;
    size_t index;
    Vec2 resting;  // its place kept on the screen at the sides
    Vec2 at;
    Vec2 footprint;  // none once it is found not to be drawn
    float scale = 1;
    bool isDrawn = false;
  };
  struct Reach;

  Vec2 Start(const Work& label) const;
  // Counts a label as placed: those that follow make way for it.
  void Settle(size_t place);
  bool Overlaps(const Work& moving, Vec2 at, const Work& other, float direction) const;
  // Moves a label up (or down) past each label placed before it that it overlaps, until it overlaps none of them.
  void MakeWay(Work& label, float direction);
  bool OverlapsAny(const Work& label, Vec2 at) const;
  // Finds a place for a label that yields, if it has one.
  bool PlaceYielding(Work& label, Rect view);

  std::vector<Work> work;       // those that do not yield first, then the nearest first
  std::vector<size_t> placeOf;  // of each label given, in `work`
  std::vector<size_t> settled;  // in `work`, in the order of placing
  std::vector<PlacedLabel> placed;
};

}  // namespace tovake
