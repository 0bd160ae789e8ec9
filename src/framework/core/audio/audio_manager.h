#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/core/base/singleton.h"
#include "platform/audio/audio_source.h"

namespace tovake {

// Plays the music, and every sound that has no source of its own. It lasts the whole run. Without one in the scene, or
// without a clip, each operation does nothing.
class AudioManager : public Singleton<AudioManager> {
 public:
  static void Describe(Type<AudioManager>& type);
  void OnLoaded() override;

  static void PlayMusic(AudioClip* clip);
  // Goes on after a pause, and starts again after a stop.
  static void PlayMusic();
  static void PauseMusic();
  static void StopMusic();
  // Dropped while another cross-fade runs. No clip fades the music out.
  static void CrossFadeMusic(AudioClip* clip, float duration = 1);
  static void FadeOutMusic(float duration);
  static AudioClip* LoadMusicClip(const std::string& clipName);
  static void ToggleMusic(bool isMute);
  static bool IsMusicMute();
  static void ToggleMusicLoop(bool loop);
  static void SetMusicPitch(float value);
  static void ResetMusicPitch() { SetMusicPitch(1); }
  static float musicVolume();
  static void SetMusicVolume(float value);

  // Both cut off the sound before.
  static void PlaySound(const std::string& soundClipName);
  static void PlaySound(AudioClip* clip);
  static void PlaySoundOneShot(AudioClip* clip);
  // Dropped when all positional sources are in use.
  static void PlaySoundAtPoint(AudioClip* clip, Vec3 position);
  static void StopSound();
  static void ToggleSound(bool isMute);
  static bool IsSoundMute();
  static float soundVolume();
  static void SetSoundVolume(float value);

  std::vector<Ref<AudioSource>> musicSources;  // a cross-fade needs two
  Ref<AudioSource> soundSource;
  Ref<AudioSource> soundSourcePrefab;
  int maxSoundSource = 16;

 private:
  static AudioSource* currentMusicSource();
  static AudioSource* FindSoundSource();

  void OnCreate() override;
  void OnUpdate() override;
  void OnSceneLoaded();

  Routine CrossFade(Ref<AudioClip> clip, float duration);
  Routine FadeOut(float duration);
  AudioSource* TakePositionalSource();
  // True when the source is no longer in use.
  bool ReturnIfFinished(AudioSource* source);

  std::map<std::string, Ref<AudioClip>> soundClipsDictionary;
  std::vector<Ref<AudioSource>> activeSoundSources;
  std::vector<Ref<AudioSource>> soundSourcePool;
  size_t currentMusicSourceIndex = 0;
  bool isCrossfadingMusic = false;
};

}  // namespace tovake
