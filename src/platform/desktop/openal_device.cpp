/*
 * Plays synthesised clips through a fixed pool of OpenAL sources. Start takes a free channel,
 * finds or makes the clip's buffer and hands over to Update, which attaches the samples once they
 * are ready. A voice that is still waiting starts only in a later Update, so its owner has to keep
 * calling it. Voices of the same clip share a buffer, which goes only after the clip is released,
 * no channel holds it and its synthesis is over.
 */
#include "platform/desktop/openal_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <future>

#include "platform/audio/audio_clip.h"
#include "platform/scene/log.h"

namespace tovake {
namespace {

// This is also the limit of voices at once: while all 64 channels are taken, Start returns 0 and
// the sound is dropped.
constexpr size_t kChannelCount = 64;
// A longer clip is synthesised on a thread of its own, and starts when it is ready.
constexpr float kLongestImmediateClip = 4;

std::shared_ptr<OpenAlDevice> Adopt(ALCdevice* device, std::vector<ALCint> attributes) {
  // The list is made of key and value pairs closed by a single 0, so callers must pass theirs
  // without the 0, or the limiter would go unread.
  attributes.insert(attributes.end(),
                    {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0});  // for what the mix's headroom cannot hold
  ALCcontext* context = device ? alcCreateContext(device, attributes.data()) : nullptr;
  if (context) return std::make_shared<OpenAlDevice>(device, context);
  // Without a context there is no OpenAlDevice to close the device in its destructor.
  if (device) alcCloseDevice(device);
  LogInfo("No sound device was found, so the game is silent");
  return nullptr;
}

ALint StateOf(ALuint source) {
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

void Configure(ALuint source, const VoiceSettings& settings) {
  alSourcef(source, AL_GAIN, settings.volume);
  alSourcef(source, AL_PITCH, std::max(settings.pitch, 0.01f));
  alSourcei(source, AL_LOOPING, settings.loop);
  // The source sits on a half circle of radius 1 in front of the listener: a pan of 0.6 gives
  // (0.6, 0, -0.8). The inner max keeps the root real when the pan goes beyond 1 or -1.
  alSource3f(source, AL_POSITION, settings.pan, 0, -std::sqrt(std::max(1 - settings.pan * settings.pan, 0.0f)));
}

}  // namespace

struct OpenAlDevice::Buffer {
  bool IsReady() {
    if (!samples.valid()) return true;
    // A deferred future reports `deferred` and not `timeout`, so it passes here and get()
    // synthesises the clip on this thread. get() also empties the future, so the upload happens
    // once and later calls return at the first check.
    if (samples.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
    const std::vector<float> data = samples.get();
    alBufferData(name, AL_FORMAT_MONO_FLOAT32, data.data(), static_cast<ALsizei>(data.size() * sizeof(float)),
                 kSampleRate);
    return true;
  }

  // Its samples are being made on another thread, which a deletion would have to wait for.
  bool IsBeingMade() const {
    return samples.valid() && samples.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
  }

  uint64_t clipId = 0;
  ALuint name = 0;
  std::future<std::vector<float>> samples;
  bool isReleased = false;
};

std::shared_ptr<OpenAlDevice> OpenAlDevice::Open() { return Adopt(alcOpenDevice(nullptr), {}); }

std::shared_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback() {
  // Mix relies on this format: two floats for each frame.
  const std::vector<ALCint> format = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                      ALC_FLOAT_SOFT,           ALC_FREQUENCY,   kSampleRate};
  std::shared_ptr<OpenAlDevice> opened = Adopt(alcLoopbackOpenDeviceSOFT(nullptr), format);
  if (opened) opened->isLoopback = true;
  return opened;
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context)
    : device(device), context(context), channels(kChannelCount) {
  alcMakeContextCurrent(context);
  alDistanceModel(AL_NONE);  // sources work out their own fall-off
  alListenerf(AL_GAIN, kMixGain);
  for (Channel& channel : channels) alGenSources(1, &channel.source);
}

OpenAlDevice::~OpenAlDevice() {
  // Deletion works on the current context. Sources go first, because a buffer that is still
  // attached to one cannot be deleted.
  alcMakeContextCurrent(context);
  for (const Channel& channel : channels) alDeleteSources(1, &channel.source);
  for (const auto& buffer : buffers) alDeleteBuffers(1, &buffer->name);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

VoiceId OpenAlDevice::Start(const AudioClip& clip, const VoiceSettings& settings) {
  // A free channel is one whose voice is 0. The counter is raised before use, so the first voice
  // is 1 and 0 can mean none.
  Channel* channel = Find(0);
  if (!channel) return 0;
  channel->voice = ++lastVoice;
  channel->buffer = channel->waitingFor = &BufferOf(clip);
  Update(channel->voice, settings);
  return channel->voice;
}

bool OpenAlDevice::Update(VoiceId voice, const VoiceSettings& settings) {
  Channel* channel = Find(voice);
  if (!channel) return false;
  const bool starts = channel->waitingFor != nullptr;
  if (starts) {
    // A voice paused before its start stays unattached, and a short clip is not synthesised until
    // it is resumed. The settings passed here are not stored, as the call that does start the
    // source configures it in full.
    if (settings.paused || !channel->waitingFor->IsReady()) return true;
    alSourcei(channel->source, AL_BUFFER, static_cast<ALint>(std::exchange(channel->waitingFor, nullptr)->name));
  } else if (StateOf(channel->source) == AL_STOPPED) {
    // The sound has played to its end, so the channel is freed and the caller learns that the
    // voice is gone. A paused source has another state and stays.
    Stop(voice);
    return false;
  }
  if (starts || settings != channel->settings) Configure(channel->source, settings);
  if (starts || settings.paused != channel->settings.paused)
    (settings.paused ? alSourcePause : alSourcePlay)(channel->source);
  channel->settings = settings;
  return true;
}

void OpenAlDevice::Stop(VoiceId voice) {
  Channel* channel = Find(voice);
  if (!channel) return;
  // A playing source does not accept a change of buffer, so it is stopped first. The reset below
  // keeps only the source's name, and its voice of 0 frees the channel.
  alSourceStop(channel->source);
  alSourcei(channel->source, AL_BUFFER, 0);
  *channel = {.source = channel->source};
  DeleteReleasedBuffers();
}

void OpenAlDevice::Release(const AudioClip& clip) {
  const uint64_t id = UntypedRef(&clip).Id();
  for (const auto& buffer : buffers) {
    if (buffer->clipId == id) buffer->isReleased = true;
  }
  DeleteReleasedBuffers();
}

void OpenAlDevice::DeleteReleasedBuffers() {
  std::erase_if(buffers, [this](const std::unique_ptr<Buffer>& buffer) {
    const bool isHeard =
        std::ranges::any_of(channels, [&](const Channel& channel) { return channel.buffer == buffer.get(); });
    // A buffer kept back here is tried again at the next Stop or Release.
    if (!buffer->isReleased || isHeard || buffer->IsBeingMade()) return false;
    alDeleteBuffers(1, &buffer->name);
    return true;
  });
}

std::vector<float> OpenAlDevice::Mix(float seconds) {
  const auto frames = static_cast<ALCsizei>(std::lround(seconds * kSampleRate));
  std::vector<float> samples(2 * static_cast<size_t>(frames));
  if (isLoopback) alcRenderSamplesSOFT(device, samples.data(), frames);
  return samples;
}

OpenAlDevice::Buffer& OpenAlDevice::BufferOf(const AudioClip& clip) {
  const uint64_t id = UntypedRef(&clip).Id();
  for (const auto& buffer : buffers) {
    if (buffer->clipId == id) {
      buffer->isReleased = false;
      return *buffer;
    }
  }
  // Channels keep plain pointers to buffers, so each one is allocated on its own and does not move
  // when the vector grows.
  Buffer& buffer = *buffers.emplace_back(std::make_unique<Buffer>());
  buffer.clipId = id;
  alGenBuffers(1, &buffer.name);
  const bool immediate = isLoopback || clip.Length() <= kLongestImmediateClip;
  // The recipe is built here on the calling thread, before any synthesis begins. A loopback device
  // always defers, so what Mix returns does not depend on a thread's timing.
  buffer.samples = std::async(immediate ? std::launch::deferred : std::launch::async, Synthesize, SoundRecipe(clip));
  return buffer;
}

OpenAlDevice::Channel* OpenAlDevice::Find(VoiceId voice) {
  if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  const auto found =
      std::find_if(channels.begin(), channels.end(), [voice](const Channel& c) { return c.voice == voice; });
  return found == channels.end() ? nullptr : &*found;
}

}  // namespace tovake
