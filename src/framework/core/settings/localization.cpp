#include "framework/core/settings/localization.h"

#include "framework/core/settings/csv_parser.h"
#include "platform/data/describe.h"
#include "platform/ui/text.h"

namespace tovake {

LocalizationManager::LocalizationManager() {
  for (const TextAsset* table : Resources::LoadAll<TextAsset>(LocalizationDataInResources))
    LoadLocalizationData(*table);
  AddLanguage(DefaultLanguage);
  ChangeLanguage(DefaultLanguage);
}

std::string LocalizationManager::Localize(const std::string& key, const std::string& language) const {
  return HasKey(key, language) ? localizationTable.at(language).at(key) : key;
}

bool LocalizationManager::HasKey(const std::string& key, const std::string& language) const {
  return HasLanguage(language) && localizationTable.at(language).contains(key);
}

void LocalizationManager::AddLanguage(const std::string& language) {
  if (!language.empty() && localizationTable.try_emplace(language).second) languages.push_back(language);
}

void LocalizationManager::ChangeLanguage(const std::string& language) {
  if (language == currentLanguage || !HasLanguage(language)) return;
  currentLanguage = language;
  LanguageChangedEvent.Raise(language);
}

void LocalizationManager::LoadLocalizationData(const TextAsset& asset) {
  const std::vector<CsvParser::Row> rows = CsvParser::Parse(asset.text);
  if (rows.empty() || rows[0].size() < 2) return;
  const CsvParser::Row& header = rows[0];
  if (header[0] != KeyHeader) return LogWarning("The header of first column should be: Key");

  for (size_t column = 1; column < header.size(); ++column) AddLanguage(header[column]);
  for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
    if (row->empty() || row->front().empty()) continue;
    for (size_t column = 1; column < std::min(row->size(), header.size()); ++column) {
      if (HasLanguage(header[column])) localizationTable[header[column]][row->front()] = (*row)[column];
    }
  }
}

void LocalizationManager::LoadLocalizationData(std::string_view resourcePath) {
  if (const TextAsset* table = Resources::Load<TextAsset>(resourcePath)) LoadLocalizationData(*table);
}

void UITextLocalizer::Describe(Type<UITextLocalizer>& type) {
  type.Extends<Component>().FIELD(key).OPTIONAL(targetText).METHOD(UpdateText);
}
REGISTER_TYPE(UITextLocalizer);

void UITextLocalizer::OnCreate() {
  if (!targetText) targetText = GetComponent<Text>();
  if (!targetText) return;
  LocalizationManager::instance().LanguageChangedEvent.Subscribe(this, &UITextLocalizer::UpdateText);
  UpdateText();
}

void UITextLocalizer::UpdateText() {
  const LocalizationManager& localization = LocalizationManager::instance();
  if (targetText && localization.HasKey(key)) targetText->text = localization.Localize(key);
}

}  // namespace tovake
