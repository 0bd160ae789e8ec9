#pragma once

#include <map>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/scene/application.h"

namespace tovake {

// Keeps a list of what would be heard. Each voice ends when its clip's length has passed on the Application's clock.
class FakeAudioDevice : public AudioDevice {
 public:
  struct Voice {
    std::string clip;
    VoiceSettings settings;
    float endTime = 0;
  };

  static FakeAudioDevice& Provide() {
    return static_cast<FakeAudioDevice&>(App().Provide<AudioDevice>(std::make_shared<FakeAudioDevice>()));
  }

  VoiceId Start(const AudioClip& clip, const VoiceSettings& settings) override {
    started.push_back(clip.name);
    voices[started.size()] = {clip.name, settings, App().clock.unscaledTime + clip.Length()};
    return started.size();
  }

  bool Update(VoiceId id, const VoiceSettings& settings) override {
    Voice& voice = voices.at(id);
    voice.settings = settings;
    if (!settings.loop && App().clock.unscaledTime > voice.endTime) Stop(id);
    return voices.contains(id);
  }

  void Stop(VoiceId id) override { voices.erase(id); }
  void Release(const AudioClip& clip) override { released.push_back(clip.name); }

  // The sum over the voices that play the clip of that name.
  float VolumeOf(std::string_view clip) const {
    float volume = 0;
    for (const auto& [id, voice] : voices)
      volume += voice.clip == clip && !voice.settings.paused ? voice.settings.volume : 0;
    return volume;
  }

  std::vector<std::string> started;   // the names of the clips, in order
  std::vector<std::string> released;  // the same
  std::map<VoiceId, Voice> voices;
};

}  // namespace tovake
