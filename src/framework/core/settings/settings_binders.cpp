#include "framework/core/settings/settings_binders.h"

#include "framework/core/settings/localization.h"
#include "platform/audio/audio_source.h"
#include "platform/data/describe.h"

namespace tovake {

void AudioSettingsBinder::Describe(Type<AudioSettingsBinder>& type) {
  type.Extends<Component>().FIELD(target).FIELD(volumeField);
}
REGISTER_TYPE(AudioSettingsBinder);

void AudioSettingsBinder::OnCreate() {
  GameSettingsManager::SettingsFieldUpdatedEvent->Subscribe(this, &AudioSettingsBinder::OnSettingsFieldUpdated);
  OnSettingsFieldUpdated(volumeField);
}

void AudioSettingsBinder::OnSettingsFieldUpdated(GameSettings::Field field) {
  if (field == volumeField) target->volume = GameSettingsManager::Get<float>(volumeField);
}

void GameSettingsBinder_Float::Describe(Type<GameSettingsBinder_Float>& type) {
  type.Extends<Component>().FIELD(settingsField).METHOD(UpdateSettings);
}
REGISTER_TYPE(GameSettingsBinder_Float);

void GameSettingsBinder_Toggle::Describe(Type<GameSettingsBinder_Toggle>& type) {
  type.Extends<Component>().FIELD(settingsField).FIELD(isReverse).METHOD(UpdateSettings);
}
REGISTER_TYPE(GameSettingsBinder_Toggle);

void LocalizationSettingsInitializer::Describe(Type<LocalizationSettingsInitializer>& type) {
  type.Extends<Component>().FIELD(overrideLanguageSetting).FIELD(language);
}
REGISTER_TYPE(LocalizationSettingsInitializer);

void LocalizationSettingsInitializer::OnCreate() {
  LocalizationManager::instance().ChangeLanguage(
      overrideLanguageSetting ? language : GameSettingsManager::Get<std::string>(GameSettings::Field::Language));
}

}  // namespace tovake
