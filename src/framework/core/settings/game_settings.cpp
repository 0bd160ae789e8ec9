/*
 * Reads and writes typed settings through Preferences. PlayerPrefsExtensions picks the int, float
 * or string call from the type at compile time, and GameSettingsManager::Get supplies a default
 * for each field. SettingsManager stores on/off switches the same way and turns a changed switch
 * into a volume.
 */
#include "framework/core/settings/game_settings.h"

#include <variant>

#include "platform/device/preferences.h"

namespace tovake {
namespace {

using GameSettings::Field;

constexpr float kDefaultVolume = 0.8f;

// A field without a case here is a bool that starts as true. The type held must be the one asked
// for, as std::get throws on a mismatch: MusicVolume can be read as a float but not as an int.
std::variant<int, bool, float, std::string> DefaultValue(Field field) {
  switch (field) {
    case Field::MusicVolume:
    case Field::SoundVolume: return kDefaultVolume;
    case Field::Language: return "English";
    case Field::MovementJoystickSensitivity: return 0.5f;
    default: return true;
  }
}

}  // namespace

template <PreferenceValue T>
T PlayerPrefsExtensions::Get(std::string_view key, T defaultValue) {
  const Preferences& preferences = App().Get<Preferences>();
  // bool is integral too, so it is stored as the int 0 or 1 and cast back when read.
  if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(preferences.GetInt(key, defaultValue));
  } else if constexpr (std::is_same_v<T, float>) {
    return preferences.GetFloat(key, defaultValue);
  } else {
    return preferences.GetString(key, std::move(defaultValue));
  }
}

template <PreferenceValue T>
void PlayerPrefsExtensions::Set(std::string_view key, T value) {
  Preferences& preferences = App().Get<Preferences>();
  if constexpr (std::is_integral_v<T>) {
    preferences.SetInt(key, value);
  } else if constexpr (std::is_same_v<T, float>) {
    preferences.SetFloat(key, value);
  } else {
    preferences.SetString(key, std::move(value));
  }
}

template <PreferenceValue T>
T GameSettingsManager::Get(Field field) {
  return Get(field, std::get<T>(DefaultValue(field)));
}

// The template bodies are in this file, so other files can link only against the types
// instantiated here.
template int PlayerPrefsExtensions::Get(std::string_view, int);
template bool PlayerPrefsExtensions::Get(std::string_view, bool);
template float PlayerPrefsExtensions::Get(std::string_view, float);
template std::string PlayerPrefsExtensions::Get(std::string_view, std::string);
template void PlayerPrefsExtensions::Set(std::string_view, int);
template void PlayerPrefsExtensions::Set(std::string_view, bool);
template void PlayerPrefsExtensions::Set(std::string_view, float);
template void PlayerPrefsExtensions::Set(std::string_view, std::string);
template int GameSettingsManager::Get(Field);
template bool GameSettingsManager::Get(Field);
template float GameSettingsManager::Get(Field);
template std::string GameSettingsManager::Get(Field);

// The enumerator's name is part of the key, as in "GameSetting_SfxEnabled", so renaming one loses
// the value already saved.
std::string SettingsManager::GetPlayerPrefKey(GameSettingType type) { return "GameSetting_" + EnumName(type); }

bool SettingsManager::GetSettingValue(GameSettingType type) {
  return PlayerPrefsExtensions::Get(GetPlayerPrefKey(type), GetSettingDefaultValue(type));
}

void SettingsManager::UpdateSettingValue(GameSettingType type, bool value) {
  PlayerPrefsExtensions::Set(GetPlayerPrefKey(type), value);
  // Raised before the volume is written, so a listener that reads the volume here still gets the
  // old one.
  GameSettingUpdatedEvent->Raise(type, value);
  if (type == GameSettingType::None) return;
  const Field volume = type == GameSettingType::SfxEnabled ? Field::SoundVolume : Field::MusicVolume;
  // Switching on sets 0.8, not the level from before the switch was turned off.
  GameSettingsManager::Set(volume, value ? kDefaultVolume : 0);
}

}  // namespace tovake
