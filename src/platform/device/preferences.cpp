/*
 * Holds typed settings in a map and mirrors them to one JSON file. Open replaces the map with the
 * file's contents; after that, each change that alters something goes through Save, which rewrites
 * the whole file.
 */
#include "platform/device/preferences.h"

#include <cmath>

#include "platform/files/files.h"
#include "platform/json/json_mapping.h"
#include "platform/scene/log.h"

namespace tovake {
namespace {

// One section for each kind of value, since JSON alone would read the float 1 back as an integer.
struct StoredPreferences {
  std::map<std::string, int> integers;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> texts;

  // These names are the file's format; renaming one would lose the values saved under it.
  void Map(JsonMapper& json) { json("integers", integers)("floats", floats)("texts", texts); }
};

}  // namespace

void Preferences::Open(std::string filePath) {
  path = std::move(filePath);
  // Values set before Open are dropped, not merged. A missing file is normal and logs nothing.
  values.clear();
  if (FileExists(path) && !Parse(ReadFile(path).value_or(""))) {
    LogWarning("The preferences in {} cannot be read. Using the defaults.", path);
  }
}

template <class T>
T Preferences::Get(std::string_view key, T fallback) const {
  const auto found = values.find(key);
  // Kinds are not converted: a key holding the integer 3 gives GetFloat its fallback.
  const T* value = found == values.end() ? nullptr : std::get_if<T>(&found->second);
  return value ? *value : fallback;
}

int Preferences::GetInt(std::string_view key, int fallback) const { return Get(key, fallback); }

float Preferences::GetFloat(std::string_view key, float fallback) const { return Get(key, fallback); }

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
  return Get(key, std::move(fallback));
}

void Preferences::Set(std::string_view key, Value value) {
  const auto [entry, isNew] = values.try_emplace(std::string(key), value);
  // Setting an equal value again does not touch the disk. The integer 1 and the float 1 count as
  // different.
  if (!isNew && entry->second == value) return;
  entry->second = std::move(value);
  Save();
}

void Preferences::DeleteKey(std::string_view key) {
  // Deleting a key that is not there writes nothing.
  if (values.erase(std::string(key)) > 0) Save();
}

void Preferences::DeleteAll() {
  values.clear();
  Save();
}

bool Preferences::Parse(std::string_view text) {
  const auto stored = FromJsonText<StoredPreferences>(text);
  if (!stored) return false;
  // Inserting does not overwrite, so a key found in several sections keeps its integer first, then
  // its float.
  values.insert(stored->integers.begin(), stored->integers.end());
  values.insert(stored->floats.begin(), stored->floats.end());
  values.insert(stored->texts.begin(), stored->texts.end());
  return true;
}

void Preferences::Save() const {
  // Before Open there is no path, and changes stay in memory.
  if (path.empty()) return;
  StoredPreferences stored;
  for (const auto& [key, value] : values) {
    if (const auto* integer = std::get_if<int>(&value)) stored.integers[key] = *integer;
    if (const auto* text = std::get_if<std::string>(&value)) stored.texts[key] = *text;
    // JSON cannot hold a number that is not finite, and one would spoil the whole file.
    if (const auto* real = std::get_if<float>(&value); real && std::isfinite(*real)) stored.floats[key] = *real;
  }
  // After a failed write the values remain in memory, and the next change tries to save them all
  // again.
  if (!WriteFileAtomically(path, ToJsonText(stored), true)) LogError("Cannot save the preferences to {}.", path);
}

}  // namespace tovake
