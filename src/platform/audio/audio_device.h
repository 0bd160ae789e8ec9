#pragma once

#include <cstdint>

namespace tovake {

class AudioClip;

// One playing of a clip. 0 is none, and a finished voice's number is never used again.
using VoiceId = uint64_t;

struct VoiceSettings {
  float volume = 1;
  float pitch = 1;
  float pan = 0;  // from -1 on the left to 1 on the right
  bool loop = false;
  bool paused = false;

  bool operator==(const VoiceSettings&) const = default;
};

// What a device scales the sum of its voices by. Every clip peaks at its own volume, and a fight adds many of them
// up: below one, the sum of a loud moment stays clear of full scale, with the music as loud beside the fight as ever.
// The device's limiter only catches what is louder still.
inline constexpr float kMixGain = 0.6f;

// What makes sounds heard. Where none is provided, as on the dedicated server, nothing plays.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // None when every voice is taken.
  virtual VoiceId Start(const AudioClip& clip, const VoiceSettings& settings) = 0;
  // False once the voice has ended.
  virtual bool Update(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // Frees what the device made of a clip, as soon as no voice plays it. Starting the clip again makes it anew.
  virtual void Release(const AudioClip& clip) = 0;
};

}  // namespace tovake
