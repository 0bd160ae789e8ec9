/*
 * Draws random values from ranges, sets of distinct indexes and weighted choices, all from the
 * Application's generator except the hash code, which comes from the system.
 */
#include "framework/core/helpers/ranges.h"

#include <numeric>
#include <random>

#include "platform/data/describe.h"
#include "platform/scene/application.h"

namespace tovake {

void FloatRange::Describe(Type<FloatRange>& type) { type.FIELD(min).FIELD(max); }

float FloatRange::GetRandomValue() const { return App().random.Range(min, max); }

void IntRange::Describe(Type<IntRange>& type) { type.FIELD(min).FIELD(max); }

int IntRange::GetRandomValue() const { return App().random.Range(min, max); }

std::vector<int> RandomHelper::GetRandomArrayIndexes(int indexesCount, int arrayLength) {
  // A negative length counts as 0 and gives an empty result.
  std::vector<int> remaining(std::max(arrayLength, 0));
  std::iota(remaining.begin(), remaining.end(), 0);
  std::vector<int> drawn;
  while (std::ssize(drawn) < indexesCount && !remaining.empty()) {
    const auto pick = remaining.begin() + App().random.Range(0, static_cast<int>(remaining.size()));
    drawn.push_back(*pick);
    // Erasing each pick keeps the indexes distinct and lets the loop end when they run out.
    remaining.erase(pick);
  }
  return drawn;
}

int RandomHelper::ChooseProbability(const std::vector<float>& probs) {
  // The point falls somewhere along the weights laid end to end. With weights 1 and 3 and a draw
  // of 0.5 it is 2: not below 1, so 1 is taken off, and 1 is below 3, which picks index 1.
  float point = std::accumulate(probs.begin(), probs.end(), 0.0f) * App().random.Value();
  for (int i = 0; i < std::ssize(probs); ++i) {
    if (point < probs[i]) return i;
    point -= probs[i];
  }
  // Reached when rounding or a draw at the very top leaves the point past the end; an empty list
  // gives -1.
  return static_cast<int>(probs.size()) - 1;
}

int GUIDHelper::CreateGuidHashCode() { return static_cast<int>(std::random_device()()); }

}  // namespace tovake
