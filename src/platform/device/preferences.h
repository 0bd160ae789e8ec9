#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tovake {

// Small values that outlive the run, reached as App().Get<Preferences>(). They stay in memory until Open is called.
// Reading a key that is missing, or that holds another kind of value, gives the fallback.
class Preferences {
 public:
  // Loads the file, and from then on rewrites it on each change. A corrupt file is logged and gives the defaults.
  void Open(std::string filePath);

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string fallback = {}) const;
  bool HasKey(std::string_view key) const { return values.contains(key); }

  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
  void DeleteKey(std::string_view key);
  void DeleteAll();

 private:
  using Value = std::variant<int, float, std::string>;

  template <class T>
  T Get(std::string_view key, T fallback) const;
  void Set(std::string_view key, Value value);
  bool Parse(std::string_view text);
  void Save() const;

  std::map<std::string, Value, std::less<>> values;
  std::string path;
};

}  // namespace tovake
