// Joining, sorting and picking from lists. Unless seeded, random picks draw from the Application's generator.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/application.h"

namespace tovake {

namespace ICollectionExtension {

template <class Collection>
std::string ToStringAll(const Collection& collection, std::string_view separator = ",") {
  std::string text;
  std::string_view lead;
  for (const auto& element : collection) text += fmt::format("{}{}", std::exchange(lead, separator), element);
  return text;
}

}  // namespace ICollectionExtension

namespace StringHelper {

// An absent element gives an empty text between its delimiters.
inline std::string Implode(const std::vector<std::optional<std::string>>& input, std::string_view delimiter) {
  std::vector<std::string> texts;
  for (const auto& element : input) texts.push_back(element.value_or(""));
  return ICollectionExtension::ToStringAll(texts, delimiter);
}

}  // namespace StringHelper

namespace IListExtension {

template <class T>
T RandomOne(const std::vector<T>& list) {
  if (!list.empty()) return list[App().random.Range(0, static_cast<int>(list.size()))];
  LogError("Get Random element failed. The list is empty.");
  return T();
}

template <class T>
void Shuffle(std::vector<T>& list) {
  const int count = static_cast<int>(list.size());
  for (int i = 0; i < count - 1; ++i) std::swap(list[i], list[App().random.Range(i, count)]);
}

// A random subset, from the back of the list to its front.
template <class T>
std::vector<T> ChooseSet(const std::vector<T>& list, int numRequired) {
  std::vector<T> chosen;
  for (size_t left = list.size(); left > 0 && numRequired > 0; --left) {
    if (App().random.Value() > static_cast<float>(numRequired) / static_cast<float>(left)) continue;
    chosen.push_back(list[left - 1]);
    --numRequired;
  }
  return chosen;
}

}  // namespace IListExtension

namespace ListExtension {

template <class T>
std::vector<T> ShuffleCopy(std::vector<T> list) {
  IListExtension::Shuffle(list);
  return list;
}

template <class T>
T GetClampedIndexElement(const std::vector<T>& list, int index) {
  if (!list.empty()) return list[std::clamp(index, 0, static_cast<int>(list.size()) - 1)];
  LogInfo("GetClampedIndexElement failed. List is empty.");
  return T();
}

// The first element with the smallest key; T's empty value for an empty list. The key is taken once per
// element to find the smallest, then again per element up to the first that has it.
template <class T, class Selector>
T GetMinEntry(const std::vector<T>& list, Selector selector) {
  if (list.empty()) return T();
  auto smallest = selector(list.front());
  for (auto it = std::next(list.begin()); it != list.end(); ++it) smallest = std::min(smallest, selector(*it));
  for (const T& entry : list)
    if (selector(entry) == smallest) return entry;
  return T();
}

// Elements at distinct places, in the order drawn; all of them, shuffled, when there are too few.
template <class T>
std::vector<T> GetRandomElements(const std::vector<T>& list, int selectionCount, Random& random = App().random) {
  const int count = static_cast<int>(list.size());
  if (count < selectionCount) return ShuffleCopy(list);
  std::vector<bool> taken(list.size());
  std::vector<T> drawn;
  while (std::ssize(drawn) < selectionCount) {
    const int index = random.Range(0, count);
    if (!taken[index]) drawn.push_back(list[index]);
    taken[index] = true;
  }
  return drawn;
}

template <class T>
std::vector<T> GetRandomElementsSeeded(const std::vector<T>& list, int selectionCount, int seed) {
  Random random(seed);
  return GetRandomElements(list, selectionCount, random);
}

}  // namespace ListExtension

namespace LinqExtensions {

// Direction 1 is ascending and -1 descending. Equal keys keep their order.
template <class T, class Selector>
std::vector<T> SortBy(std::vector<T> list, Selector key, int direction) {
  if (direction != 1 && direction != -1) throw std::invalid_argument("The sort direction must be 1 or -1.");
  std::stable_sort(list.begin(), list.end(),
                   [&](const T& a, const T& b) { return direction == 1 ? key(a) < key(b) : key(b) < key(a); });
  return list;
}

}  // namespace LinqExtensions
}  // namespace tovake
