// Components that connect the player's settings to the scene.
#pragma once

#include "framework/core/settings/game_settings.h"
#include "platform/scene/game_object.h"

namespace tovake {

class AudioSource;

// Keeps an audio source at the volume of a setting.
class AudioSettingsBinder : public Component {
 public:
  static void Describe(Type<AudioSettingsBinder>& type);

  Ref<AudioSource> target;
  GameSettings::Field volumeField = GameSettings::Field::MusicVolume;

 private:
  void OnCreate() override;
  void OnSettingsFieldUpdated(GameSettings::Field field);
};

// For a slider to write a setting.
class GameSettingsBinder_Float : public Component {
 public:
  static void Describe(Type<GameSettingsBinder_Float>& type);
  void UpdateSettings(float value) { GameSettingsManager::Set(settingsField, value); }

  GameSettings::Field settingsField{};
};

// For a toggle to write a setting.
class GameSettingsBinder_Toggle : public Component {
 public:
  static void Describe(Type<GameSettingsBinder_Toggle>& type);
  void UpdateSettings(bool value) { GameSettingsManager::Set(settingsField, value != isReverse); }

  GameSettings::Field settingsField{};
  bool isReverse = false;
};

// Applies the stored language, or a fixed one.
class LocalizationSettingsInitializer : public Component {
 public:
  static void Describe(Type<LocalizationSettingsInitializer>& type);

  bool overrideLanguageSetting = false;
  std::string language = "English";

 private:
  void OnCreate() override;
};

}  // namespace tovake
