#include "framework/ui/widgets/label_solver.h"

#include <gtest/gtest.h>

#include <random>

namespace tovake {
namespace {

const Rect kView{{0, 0}, {1280, 720}};
constexpr Vec2 kName(96, 52);
constexpr Vec2 kNumber(46, 30);

LabelToPlace Name(Vec2 at) { return {.at = at, .footprint = kName, .highest = 620}; }
LabelToPlace Number(Vec2 at, int owner, size_t shown) {
  return {.at = at, .footprint = kNumber, .rise = 8, .highest = 620, .yields = true, .owner = owner, .shown = shown};
}

// Labels that only touch, to within a float's rounding of their sums, do not overlap.
bool Overlap(const LabelToPlace& a, Vec2 atA, const LabelToPlace& b, Vec2 atB) {
  constexpr float kTolerance = 0.01f;  // pixels
  const Vec2 room = (a.footprint + b.footprint) / 2.0f - kTolerance;
  return std::abs(atA.x - atB.x) < room.x && std::abs(atA.y - atB.y) < room.y;
}

// Crowds of every density, from a few heroes apart to a scrum of twelve with five numbers each: whatever is drawn
// overlaps nothing else that is drawn, stays on the screen and below the top bar, and a number stays near its hero.
TEST(LabelSolver, NoTwoLabelsThatAreDrawnOverlap) {
  LabelSolver solver;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    const float spread = std::uniform_real_distribution<float>(20, 400)(random);
    std::uniform_real_distribution<float> around(-spread, spread);
    std::vector<LabelToPlace> labels;
    const int heroes = 2 + static_cast<int>(seed % 11);
    for (int hero = 0; hero < heroes; ++hero) labels.push_back(Name({640 + around(random), 330 + around(random) / 2}));
    for (int hero = 0; hero < heroes; ++hero) {
      for (int number = 0; number < 5; ++number) {
        labels.push_back(Number(labels[static_cast<size_t>(hero)].at + Vec2(0, 30), hero, labels.size()));
      }
    }
    const std::span<const PlacedLabel> placed = solver.Place(kView, labels);
    ASSERT_EQ(placed.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_TRUE(placed[i].isDrawn || labels[i].yields) << "a name is always drawn; seed " << seed;
      if (!placed[i].isDrawn) continue;
      EXPECT_LE(placed[i].at.y, labels[i].highest + 0.01f) << seed;
      EXPECT_GE(placed[i].at.x - labels[i].footprint.x / 2, -0.5f) << seed;
      EXPECT_LE(placed[i].at.x + labels[i].footprint.x / 2, 1280.5f) << seed;
      if (labels[i].yields) {
        const Vec2 name = placed[static_cast<size_t>(labels[i].owner)].at;
        EXPECT_LE(Distance(placed[i].at, name), (LabelSolver::kFarthestMove + 3) * kNumber.y + kName.y) << seed;
      }
      for (size_t j = 0; j < i; ++j) {
        if (placed[j].isDrawn) {
          EXPECT_FALSE(Overlap(labels[i], placed[i].at, labels[j], placed[j].at)) << seed << ": " << i << ", " << j;
        }
      }
    }
  }
}

// A great crowd still ends, and the names that cannot all fit under the top bar are kept apart below it.
TEST(LabelSolver, AGreatCrowdEnds) {
  constexpr int kHeroes = 150;
  std::vector<LabelToPlace> labels(kHeroes, Name({640, 600}));
  for (int hero = 0; hero < kHeroes; ++hero) labels.push_back(Number({640, 630}, hero, labels.size()));
  LabelSolver solver;
  const std::span<const PlacedLabel> placed = solver.Place(kView, labels);
  for (size_t i = 0; i < kHeroes; ++i) {
    EXPECT_LE(placed[i].at.y, 620.01f);
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(labels[i], placed[i].at, labels[j], placed[j].at));
  }
  EXPECT_LT(std::ranges::count_if(placed, &PlacedLabel::isDrawn), 2 * kHeroes) << "the numbers find no room";
}

// Under the top bar a hero has room for five numbers: over its name, at each side of that, and two under it. Once five
// are being read, a sixth waits rather than push one of them out, and takes its place when one has gone.
TEST(LabelSolver, ANewNumberWaitsRatherThanPushOutOneBeingRead) {
  std::vector<LabelToPlace> labels = {Name({600, 300})};
  labels[0].highest = 360;
  for (size_t number = 1; number <= 5; ++number) {
    labels.push_back(Number({600, 330}, 0, number));
    labels.back().highest = 360;
  }
  LabelSolver solver;
  const std::span<const PlacedLabel> firstPlaces = solver.Place(kView, labels);
  const std::vector<PlacedLabel> first(firstPlaces.begin(), firstPlaces.end());
  ASSERT_TRUE(std::ranges::all_of(first, &PlacedLabel::isDrawn));
  for (size_t i = 1; i < labels.size(); ++i) labels[i].lastOffset = first[i].offset;

  labels.push_back(labels[1]);
  labels.back().shown = 6;
  labels.back().lastOffset.reset();
  std::span<const PlacedLabel> placed = solver.Place(kView, labels);
  for (size_t i = 1; i <= 5; ++i) EXPECT_EQ(placed[i].offset, first[i].offset) << i;
  EXPECT_FALSE(placed[6].isDrawn);

  labels.erase(labels.begin() + 3);
  placed = solver.Place(kView, labels);
  EXPECT_TRUE(std::ranges::all_of(placed, &PlacedLabel::isDrawn));
}

// Three heroes stand in a column, and the name of the middle one moves onto the number over the lowest. That number,
// which the player has seen, finds other room by its own name and covers nothing; one that has just come waits.
TEST(LabelSolver, ANumberThatHasBeenSeenFindsRoomWhenItsPlaceIsTaken) {
  for (const bool wasSeen : {true, false}) {
    std::vector<LabelToPlace> labels = {Name({600, 300}), Name({600, 230}), Number({600, 330}, 0, 2)};
    LabelSolver solver;
    const PlacedLabel first = solver.Place(kView, labels)[2];
    ASSERT_TRUE(first.isDrawn);
    if (wasSeen) labels[2].lastOffset = first.offset;

    labels.push_back(Name(first.at + Vec2(0, 20)));
    const std::span<const PlacedLabel> placed = solver.Place(kView, labels);
    EXPECT_EQ(placed[2].isDrawn, wasSeen);
    if (!placed[2].isDrawn) continue;
    for (const size_t name : {0, 1, 3}) EXPECT_FALSE(Overlap(labels[2], placed[2].at, labels[name], placed[name].at));
    EXPECT_LT(Distance(placed[2].at, placed[0].at), Distance(placed[2].at, placed[1].at)) << "by its own name";
    EXPECT_LT(Distance(placed[2].at, placed[0].at), Distance(placed[2].at, placed[3].at)) << "by its own name";
  }
}

// A hero's name fills a corner of the screen so that a number the player is reading has no room at its size: it is
// drawn a little smaller where it was, clear of the name, and at its size again once there is room.
TEST(LabelSolver, ANumberThatHasBeenSeenShrinksWhereNoRoomIsLeft) {
  const Rect corner{{0, 0}, {140, 100}};
  std::vector<LabelToPlace> labels = {Name({70, 50}), Number({70, 88}, 0, 1)};
  for (LabelToPlace& label : labels) label.highest = 90;
  labels[1].lastOffset = Vec2();
  LabelSolver solver;
  const PlacedLabel number = solver.Place(corner, labels)[1];
  ASSERT_TRUE(number.isDrawn);
  EXPECT_LT(number.scale, 1);
  EXPECT_GT(number.scale, 0.5f);
  LabelToPlace shrunk = labels[1];
  shrunk.footprint *= number.scale;
  EXPECT_FALSE(Overlap(shrunk, number.at, labels[0], solver.Place(corner, labels)[0].at));
  EXPECT_LE(number.at.y, 90.01f) << "below the top bar";

  labels[1].lastOffset.reset();
  EXPECT_FALSE(solver.Place(corner, labels)[1].isDrawn) << "one that has just come waits";

  for (LabelToPlace& label : labels) label.highest = 620;
  labels[1].lastOffset = number.offset;
  EXPECT_EQ(solver.Place(kView, labels)[1].scale, 1);
}

}  // namespace
}  // namespace tovake
