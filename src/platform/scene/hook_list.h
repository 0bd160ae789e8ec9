// The list that a pass walks to call one hook of many behaviours, such as the OnUpdate of every component or the OnTick
// of every simulated behaviour.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace tovake {

// Entries in the order they were added, each at a place that stays put while a walk is under way.
//
// A hook may add to the list and take from it while the list is walked, its own entry or any other, so nothing moves
// then: an entry that leaves is only marked as a gap, which the walk passes over, and one that joins goes at the end,
// past where the walk stops, so that it first runs in the next walk. The gaps close once the outermost walk is over,
// and the `moved` callback hears of each entry that then changes place. So no caller has to keep the list still while
// it runs hooks, and a pointer in an entry is never followed after its entry has left.
//
// `Entry` is cheap to copy, and a value-initialised one is a gap: it tests false, as a null pointer does.
template <class Entry>
class HookList {
 public:
  size_t Size() const { return entries.size(); }  // gaps included
  bool Empty() const { return entries.size() == gaps; }
  Entry& operator[](size_t place) { return entries[place]; }
  const Entry& operator[](size_t place) const { return entries[place]; }

  // Gives the entry's place.
  size_t Add(const Entry& entry) {
    entries.push_back(entry);
    return entries.size() - 1;
  }

  // In place of the entry at `place`, the entries `first` to `last`; those after them move on, so only outside a walk.
  template <class Iterator, class Moved>
  void Replace(size_t place, Iterator first, Iterator last, Moved moved) {
    assert(walks == 0);
    if (!entries[place]) --gaps;
    entries.insert(entries.erase(entries.begin() + static_cast<ptrdiff_t>(place)), first, last);
    for (size_t i = place; i < entries.size(); ++i) {
      if (entries[i]) moved(entries[i], i);
    }
  }

  void Remove(size_t place) {
    if (!entries[place]) return;
    entries[place] = Entry{};
    ++gaps;
  }

  template <class Predicate>
  void RemoveIf(Predicate predicate) {
    for (size_t place = 0; place < entries.size(); ++place) {
      if (entries[place] && predicate(entries[place])) Remove(place);
    }
  }

  // Calls `visit(entry, place)` for each entry that was listed when the walk began and is still listed, in order. An
  // entry that joins may move the others in memory, so `visit` copies what it needs of its entry before it runs a
  // hook. A `visit` that passes over a gap itself, such as one that skips what is switched off, may be given the gaps
  // too.
  template <bool kVisitsGaps = false, class Visit, class Moved>
  void Walk(Visit visit, Moved moved) {
    ++walks;
    for (size_t place = 0, count = entries.size(); place < count; ++place) {
      if (kVisitsGaps || entries[place]) visit(entries[place], place);
    }
    --walks;
    CloseGaps(moved);
  }
  template <bool kVisitsGaps = false, class Visit>
  void Walk(Visit visit) {
    Walk<kVisitsGaps>(visit, [](const Entry&, size_t) {});
  }

  template <class Moved>
  void CloseGaps(Moved moved) {
    if (gaps == 0 || walks > 0) return;
    size_t kept = 0;
    for (size_t place = 0; place < entries.size(); ++place) {
      if (!entries[place]) continue;
      if (kept != place) {
        entries[kept] = std::move(entries[place]);
        moved(entries[kept], kept);
      }
      ++kept;
    }
    entries.resize(kept);
    gaps = 0;
  }

 private:
  std::vector<Entry> entries;
  size_t gaps = 0;
  int walks = 0;  // under way, one inside another where a hook walks the same list
};

}  // namespace tovake
