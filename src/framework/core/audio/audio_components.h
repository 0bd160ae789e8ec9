// Components that play music and sounds when something happens to their object.
#pragma once

#include "framework/core/base/singleton.h"
#include "framework/core/settings/game_settings.h"
#include "platform/audio/audio_source.h"

namespace tovake {

// Plays the audio source on its object, while the player's switch for that kind of sound is on.
class AudioSourceController : public Component {
 public:
  NAMED_MEMBER_ENUM(AudioType, Sfx, Bgm);

  static void Describe(Type<AudioSourceController>& type);

  virtual void Play();
  void Stop();
  void OnButtonClick() { Play(); }
  void OnGameSettingUpdated(GameSettingType type, bool value);

  // The music controller that outlives its scene; later ones remove themselves.
  static inline const AppLocal<Ref<AudioSourceController>> BgmInstance;

  AudioType audioType = AudioType::Sfx;
  bool playOnAwake = true;  // whenever it is enabled
  bool randomPitch = true;
  Vec2 pitchRange{0.9f, 1.1f};
  bool isButtonClick = false;
  bool dontDestroyBgm = false;

 protected:
  void OnCreate() override;

 private:
  void OnEnable() override;

  Ref<AudioSource> audioSource;
  bool isSfxEnabled = true;
  bool isBgmEnabled = true;
};

// A scene's music.
class BackgroundMusicController : public Singleton<BackgroundMusicController> {
 public:
  static void Describe(Type<BackgroundMusicController>& type);

  void Play();
  void ChangeMusic(Ref<AudioClip> clip);

  Ref<AudioClip> musicClip;
  bool loop = true;
  bool crossFade = true;
  float crossFadeDuration = 1;
  bool playOnStart = true;

 private:
  void OnStart() override;
};

// Plays one piece through, then loops another.
class BackgroundMusicTransitioner : public Component {
 public:
  static void Describe(Type<BackgroundMusicTransitioner>& type);

  Ref<AudioClip> transitionMusic;
  Ref<AudioClip> backgroundMusic;
  float crossFadeDuration = 0.5f;

 private:
  void OnStart() override { StartRoutine(PlayBoth()); }
  Routine PlayBoth();
};

class ButtonClickSound : public Component {
 public:
  static void Describe(Type<ButtonClickSound>& type);

  Ref<AudioClip> clip;
  bool oneShot = true;

 private:
  void OnCreate() override;
};

class ToggleValueChangedSound : public Component {
 public:
  static void Describe(Type<ToggleValueChangedSound>& type);

  Ref<AudioClip> clipOn;
  Ref<AudioClip> clipOff;

 private:
  void OnCreate() override;
};

class PlaySoundAtPointOnEnable : public Component {
 public:
  static void Describe(Type<PlaySoundAtPointOnEnable>& type);

  Ref<AudioClip> clip;
  bool delayPlaySound = true;  // by one frame, for an object that is placed after it is enabled

 protected:
  void OnEnable() override;

 private:
  Routine PlayHere();
};

NAMED_ENUM(PlaySoundOnEnableType, Undefined, PlaySound, PlaySoundAtPoint);

class PlaySoundOnEnable : public PlaySoundAtPointOnEnable {
 public:
  static void Describe(Type<PlaySoundOnEnable>& type);

  PlaySoundOnEnableType playType = PlaySoundOnEnableType::Undefined;
  bool oneShot = true;

 private:
  void OnEnable() override;
};

class AudioRandomPitch : public Component {
 private:
  void OnEnable() override;
};

// Makes its object a button that plays a sound.
class ButtonSetup : public Component {
 public:
  static void Describe(Type<ButtonSetup>& type);

  void Setup();

  Ref<AudioClip> clip;

 private:
  void OnStart() override { Setup(); }
};

}  // namespace tovake
