// Random draws from the Application's generator.
#pragma once

#include <vector>

namespace tovake {

template <class T>
class Type;

struct FloatRange {
  static void Describe(Type<FloatRange>& type);
  float GetRandomValue() const;

  float min = 0;
  float max = 0;
};

// `max` is never drawn, unless it equals `min`.
struct IntRange {
  static void Describe(Type<IntRange>& type);
  int GetRandomValue() const;

  int min = 0;
  int max = 0;
};

namespace RandomHelper {

// Distinct indexes below `arrayLength`, as many as asked for or as there are.
std::vector<int> GetRandomArrayIndexes(int indexesCount, int arrayLength);
// An index drawn by weight; the last one when all weights are 0.
int ChooseProbability(const std::vector<float>& probs);

}  // namespace RandomHelper

namespace GUIDHelper {
// Unpredictable, whatever the Application's seed.
int CreateGuidHashCode();
}  // namespace GUIDHelper

}  // namespace tovake
