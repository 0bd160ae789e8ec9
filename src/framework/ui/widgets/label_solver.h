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
  // never nearer another thing's labels. Where there is no such room it is not drawn for the while.
  bool yields = false;
  int owner = -1;    // for one that yields: the label of its thing, which does not yield; none if it has no thing
  size_t shown = 0;  // the order in which the labels came into view
  // For one that yields and was drawn in the frame before: where, from the place it starts from (its own place moved
  // as its owner's label was). Where it finds no room by the rules above, it stays there while nothing takes it.
  std::optional<Vec2> lastOffset;
};

struct PlacedLabel {
  Vec2 at;
  Vec2 offset;  // from the place it started from; see LabelToPlace::lastOffset
  bool isDrawn = true;
};

// Keeps its buffers from frame to frame, so that a steady frame allocates nothing.
class LabelSolver {
 public:
  // How far, in its own heights, a label that yields may move from its place to find room. One that finds none so near
  // is not drawn: in a scrum a number far from its hero, or nearer another's, tells the player something false.
  static constexpr float kFarthestMove = 3;

  // Places the labels within `view`, each at the same index as given. Of the labels that do not yield, the lowest on
  // the screen, which stand for the nearest things, keep their places and the others rise clear of them. The numbers of
  // one thing stack up in the order they came: the newest keeps its place, and the older ones, which have begun to
  // rise, move on up. No two labels that are drawn overlap. A number that was drawn in the frame before is not pushed
  // out by a newer one: the newer waits.
  //
  // Each label is moved only one way while it makes way, so it passes each label placed before it once at most: with
  // n labels, the worst case is about n³ / 3 tests of two rectangles, and a fight has a few dozen labels.
  std::span<const PlacedLabel> Place(Rect view, std::span<const LabelToPlace> labels);

 private:
  struct Work {
    const LabelToPlace* label;
    size_t index;
    Vec2 resting;  // its place kept on the screen at the sides
    Vec2 at;
    Vec2 footprint;  // none once it is found not to be drawn
    bool isDrawn = true;
  };

  // Places every label but those held back, which are not drawn.
  void Solve(Rect view, std::span<const LabelToPlace> labels);
  // Where a label starts from: its own place, moved as its owner's label was.
  Vec2 Start(const Work& label) const;
  bool Overlaps(const Work& moving, Vec2 at, const Work& other, float direction) const;
  // Moves a label up (or down) past each label placed before it that it overlaps, until it overlaps none of them.
  void MakeWay(size_t place, float direction);
  bool OverlapsAny(size_t place, Vec2 at) const;
  void PlaceYielding(size_t place, Rect view);

  std::vector<Work> work;       // in the order of placing
  std::vector<size_t> placeOf;  // of each label given, in `work`
  std::vector<bool> heldBack;   // of each label given: a newer number that waits for one that is being read
  std::vector<PlacedLabel> placed;
};

}  // namespace tovake
