#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"

namespace tovake {

class Text;
class TextAsset;

// The texts of every table in the resource folder "LocalizationData". A table's header is "Key" and then language
// names.
class LocalizationManager {
 public:
  static constexpr const char* DefaultLanguage = "English";
  static constexpr const char* LocalizationDataInResources = "LocalizationData";
  static constexpr const char* KeyHeader = "Key";

  static LocalizationManager& instance() { return App().Get<LocalizationManager>(); }
  LocalizationManager();

  // The key itself when it has no text in the language.
  std::string Localize(const std::string& key) const { return Localize(key, currentLanguage); }
  std::string Localize(const std::string& key, const std::string& language) const;
  bool HasKey(const std::string& key) const { return HasKey(key, currentLanguage); }
  bool HasKey(const std::string& key, const std::string& language) const;

  bool HasLanguage(const std::string& language) const { return localizationTable.contains(language); }
  void AddLanguage(const std::string& language);
  // An unknown language is ignored.
  void ChangeLanguage(const std::string& language);

  // Later rows, and later tables, win.
  void LoadLocalizationData(const TextAsset& asset);
  void LoadLocalizationData(std::string_view resourcePath);

  Event<const std::string&> LanguageChangedEvent;
  std::vector<std::string> languages;  // in the order of their first appearance
  std::string currentLanguage;

 private:
  std::map<std::string, std::map<std::string, std::string>> localizationTable;
};

// Keeps a label in the current language. Without a text for the key, the label stays as it was designed.
class UITextLocalizer : public Component {
 public:
  static void Describe(Type<UITextLocalizer>& type);
  void UpdateText();

  std::string key;
  Ref<Text> targetText;  // by default the one on this object

 private:
  void OnCreate() override;
};

}  // namespace tovake
