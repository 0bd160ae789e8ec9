#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tovake {

// A small map that keeps the order in which its keys came. Lookup is a linear search.
template <class Key, class Value>
class Dictionary {
 public:
  using Entry = std::pair<Key, Value>;

  Dictionary() = default;
  Dictionary(std::initializer_list<Entry> entries) : entries(entries) {}

  template <class K>
  const Value* Find(const K& key) const {
    for (const Entry& entry : entries) {
      if (entry.first == key) return &entry.second;
    }
    return nullptr;
  }
  template <class K>
  Value* Find(const K& key) {
    return const_cast<Value*>(std::as_const(*this).Find(key));
  }
  template <class K>
  bool Contains(const K& key) const {
    return Find(key) != nullptr;
  }

  // Adds a default value when the key is new.
  Value& operator[](const Key& key) {
    Value* found = Find(key);
    return found ? *found : entries.emplace_back(key, Value()).second;
  }
  template <class K>
  bool Remove(const K& key) {
    return std::erase_if(entries, [&](const Entry& entry) { return entry.first == key; }) > 0;
  }

  void clear() { entries.clear(); }
  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  auto begin() { return entries.begin(); }
  auto end() { return entries.end(); }
  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }

 private:
  std::vector<Entry> entries;
};

}  // namespace tovake
