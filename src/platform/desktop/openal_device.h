#pragma once

#include <AL/alc.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/scene/object.h"

namespace tovake {

class OpenAlDevice final : public AudioDevice {
 public:
  // None, after a line in the log, when the machine has no sound device.
  static std::shared_ptr<OpenAlDevice> Open();
  // A device that mixes into memory, and only when Mix is called.
  static std::shared_ptr<OpenAlDevice> OpenLoopback();

  // Takes over both.
  OpenAlDevice(ALCdevice* device, ALCcontext* context);
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;
  ~OpenAlDevice() override;

  VoiceId Start(const AudioClip& clip, const VoiceSettings& settings) override;
  bool Update(VoiceId voice, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void Release(const AudioClip& clip) override;

  // The loopback device's next samples, left and right in turn.
  std::vector<float> Mix(float seconds);

 private:
  struct Buffer;

  struct Channel {
    unsigned source = 0;
    VoiceId voice = 0;
    Buffer* buffer = nullptr;      // what it plays
    Buffer* waitingFor = nullptr;  // until its samples are ready and attached
    VoiceSettings settings;
  };

  Buffer& BufferOf(const AudioClip& clip);
  Channel* Find(VoiceId voice);
  void DeleteReleasedBuffers();

  ALCdevice* device;
  ALCcontext* context;
  bool isLoopback = false;
  std::vector<Channel> channels;
  std::vector<std::unique_ptr<Buffer>> buffers;
  VoiceId lastVoice = 0;
};

}  // namespace tovake
