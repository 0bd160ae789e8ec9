/*
 * Follows settings, CSV text and translations from where they enter to where they show. A changed
 * switch is traced to the stored preference and to the volume of a bound audio source. Tables
 * added as resource files are traced through the localization manager to the text of labels. The
 * parser is also checked alone, one table row for each rule.
 */
#include "framework/core/settings/csv_parser.h"
#include "framework/core/settings/localization.h"
#include "framework/core/settings/settings_binders.h"
#include "platform/audio/audio_source.h"
#include "platform/device/preferences.h"
#include "platform/ui/text.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using Settings = EngineTest;

TEST_F(Settings, ASwitchStoresItselfAndSetsItsOwnVolume) {
  const AudioSource& music =
      *app.Spawn("components: {AudioSource: {}, AudioSettingsBinder: {target: ., volumeField: MusicVolume}}")
           .GetComponent<AudioSource>();
  EXPECT_EQ(music.volume, 0.8f);
  // The binder names MusicVolume, so the effects switch must leave 0.8 alone; the music switch
  // mutes the source without a frame being run.
  SettingsManager::UpdateSettingValue(GameSettingType::SfxEnabled, false);
  EXPECT_EQ(music.volume, 0.8f);
  SettingsManager::UpdateSettingValue(GameSettingType::BgmEnabled, false);
  EXPECT_EQ(music.volume, 0);
  EXPECT_EQ(app.Get<Preferences>().GetInt("GameSetting_BgmEnabled", -1), 0);

  // A stored number other than 0 or 1 still reads as on. Vibration is a switch, so asking for it
  // as a float throws instead of converting.
  app.Get<Preferences>().SetInt("GameSetting_BgmEnabled", 5);
  EXPECT_TRUE(SettingsManager::GetSettingValue(GameSettingType::BgmEnabled));
  EXPECT_ANY_THROW(GameSettingsManager::Get<float>(GameSettings::Field::Vibration));
}

TEST_F(Settings, CsvRows) {
  // A trailing comma makes an empty last cell, a byte order mark is dropped, and an empty line is
  // a row without cells. A quote inside an unquoted cell is plain text. A line break within quotes
  // becomes \r\n, and a quote left open takes the rest of the text with \r\n added.
  const std::pair<const char*, std::vector<CsvParser::Row>> cases[] = {
      {"a,b,", {{"a", "b", ""}}},
      {"\xEF\xBB\xBFk,\"a,b\"\r\n\r\nz\r", {{"k", "a,b"}, {}, {"z"}}},
      {R"("say ""hi""",a"b)", {{"say \"hi\"", "a\"b"}}},
      {"\"two\nlines\",x", {{"two\r\nlines", "x"}}},
      {"\"open", {{"open\r\n"}}},
      {"", {}},
  };
  for (const auto& [text, rows] : cases) EXPECT_EQ(CsvParser::Parse(text), rows) << text;
}

TEST_F(Settings, LabelsFollowTheLanguageAndKeepTheirTextWithoutAKey) {
  // The later of two rows with one key wins, so English gives Hello, not Hi. The cell beyond the
  // last header and the row with an empty key do no harm. The second file is refused for its
  // lower-case header, so Ignored appears nowhere.
  app.AddFile("resources/LocalizationData/x1.csv", "Key,English,Svenska\nhello,Hi,Tja,extra\n,a,b\nhello,Hello,Hej\n");
  app.AddFile("resources/LocalizationData/x2.csv", "key,English\nhello,Ignored\n");
  const GameObject& root = app.Spawn(R"(
children:
  Known: {components: {Text: {}, UITextLocalizer: {key: hello}}}
  Unknown: {components: {Text: {text: Designed}, UITextLocalizer: {key: nothing}}}
)");
  const std::vector<Text*> labels = root.GetComponentsInChildren<Text>();
  EXPECT_EQ(labels[0]->text, "Hello");
  EXPECT_TRUE(app.HasLogged("The header of first column should be: Key"));

  GameSettingsManager::Set<std::string>(GameSettings::Field::Language, "Svenska");
  app.Spawn("components: {LocalizationSettingsInitializer: {}}");
  // No column is headed Klingon, so this change leaves the stored Svenska in force. A key without
  // a translation keeps the designed text in a label, while Localize returns the key itself.
  LocalizationManager::instance().ChangeLanguage("Klingon");
  EXPECT_EQ(labels[0]->text, "Hej");
  EXPECT_EQ(labels[1]->text, "Designed");
  EXPECT_EQ(LocalizationManager::instance().Localize("nothing"), "nothing");
}

}  // namespace
}  // namespace tovake
