// The player's settings, kept in the preferences.
#pragma once

#include <string>

#include "platform/data/named_enum.h"
#include "platform/scene/application.h"

namespace tovake {

template <class T>
concept PreferenceValue =
    std::same_as<T, int> || std::same_as<T, bool> || std::same_as<T, float> || std::same_as<T, std::string>;

// A bool is stored as an integer.
namespace PlayerPrefsExtensions {

template <PreferenceValue T>
T Get(std::string_view key, T defaultValue);
template <PreferenceValue T>
void Set(std::string_view key, T value);

}  // namespace PlayerPrefsExtensions

namespace GameSettings {

// A member's name is its key in the preferences.
NAMED_ENUM(Field, MusicVolume, SoundVolume, Language, MovementJoystickSnapToTouch, MovementJoystickFollowTouch,
           MovementJoystickSensitivity, Vibration, PushNotification, SfxEnabled, BgmEnabled);

}  // namespace GameSettings

namespace GameSettingsManager {

inline const AppLocal<Event<GameSettings::Field>> SettingsFieldUpdatedEvent;

// Throws when T is not the field's type.
template <PreferenceValue T>
T Get(GameSettings::Field field);

template <PreferenceValue T>
T Get(GameSettings::Field field, T defaultValue) {
  return PlayerPrefsExtensions::Get(EnumName(field), std::move(defaultValue));
}

template <PreferenceValue T>
void Set(GameSettings::Field field, T value) {
  PlayerPrefsExtensions::Set(EnumName(field), std::move(value));
  SettingsFieldUpdatedEvent->Raise(field);
}

}  // namespace GameSettingsManager

NAMED_ENUM(GameSettingType, None, SfxEnabled, BgmEnabled);

// The switches of the settings panel. Flipping one also sets its volume, to the default or to silence.
namespace SettingsManager {

inline const AppLocal<Event<GameSettingType, bool>> GameSettingUpdatedEvent;

std::string GetPlayerPrefKey(GameSettingType type);
inline bool GetSettingDefaultValue(GameSettingType) { return true; }
bool GetSettingValue(GameSettingType type);
void UpdateSettingValue(GameSettingType type, bool value);

}  // namespace SettingsManager
}  // namespace tovake
