#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/scene/game_object.h"

namespace tovake {

// Where positional sounds are heard from. Left and right are the main camera's. With no listener, so is the place.
class AudioListener : public Component {
 private:
  void OnEnable() override;
};

// Plays clips. Changes to its fields reach the sounds that are playing at the end of the frame. Disabling it stops
// them.
class AudioSource : public Component {
 public:
  static void Describe(Type<AudioSource>& type);

  // Starts `clip` from the beginning, or goes on after Pause.
  void Play();
  // Plays a clip once, beside whatever else is playing.
  void PlayOneShot(const AudioClip& shot);
  void Pause() { paused = true; }
  void Stop();
  bool IsPlaying() const { return !voices.empty() && !paused; }

  Ref<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;  // plays whenever it is enabled

  // A positional sound is at full volume within `minDistance` of the listener, and fades to nothing at `maxDistance`.
  bool positional = false;
  float minDistance = 5;
  float maxDistance = 20;

 private:
  friend class AudioMixer;

  struct Voice {
    VoiceId id = 0;
    Ref<AudioClip> mainClip;  // none for a one-shot
    uint64_t clipId = 0;      // the clip it plays, whichever kind
    bool isStarting = true;   // until the end of the frame in which it started
    bool isDoubled = false;   // silent, since a louder voice plays the same clip from the same moment
  };

  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void Start(const AudioClip& started, AudioClip* mainClip);
  VoiceSettings SettingsNow(const Voice& voice) const;
  void UpdateVoices(AudioDevice& device);

  std::vector<Voice> voices;
  bool paused = false;
};

}  // namespace tovake
