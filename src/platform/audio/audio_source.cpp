#include "platform/audio/audio_source.h"

#include "platform/data/describe.h"
#include "platform/graphics/camera.h"

namespace tovake {

// Keeps the device up to date with the sources that are playing.
class AudioMixer : public Object {
 public:
  AudioMixer() { App().Phase(FramePhase::Audio).Subscribe(this, &AudioMixer::Update); }

  void Watch(AudioSource& source) {
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.emplace_back(source);
  }

  Ref<AudioListener> listener;

 private:
  void Update() {
    if (sources.empty()) return;  // as always where there is no device
    HearEachClipOnce();
    AudioDevice* device = App().Find<AudioDevice>();
    std::erase_if(sources, [device](const Ref<AudioSource>& source) {
      if (source) source->UpdateVoices(*device);
      return !source || source->voices.empty();
    });
  }

  // Copies of one clip that start together are in phase, so they add up to one louder sound: nine gems picked up at
  // once would be heard at nine times the volume of one, far past full scale. Only the loudest of them is heard; the
  // others play on silently, so that their sources still see them playing. A loop is left alone.
  void HearEachClipOnce() {
    struct Starting {
      AudioSource::Voice* voice;
      float volume;
      size_t order;  // of two as loud, the one that started first in the list is heard
    };
    std::vector<Starting> starting;  // only in a frame in which a sound starts
    for (const Ref<AudioSource>& source : sources) {
      if (!source) continue;
      for (AudioSource::Voice& voice : source->voices) {
        if (!voice.isStarting) continue;
        const VoiceSettings settings = source->SettingsNow(voice);
        if (!settings.loop) starting.push_back({&voice, settings.volume, starting.size()});
      }
    }
    std::ranges::sort(starting, [](const Starting& a, const Starting& b) {
      if (a.voice->clipId != b.voice->clipId) return a.voice->clipId < b.voice->clipId;
      return a.volume != b.volume ? a.volume > b.volume : a.order < b.order;
    });
    for (size_t i = 1; i < starting.size(); ++i) {
      if (starting[i].voice->clipId == starting[i - 1].voice->clipId) starting[i].voice->isDoubled = true;
    }
  }

  std::vector<Ref<AudioSource>> sources;
};

REGISTER_TYPE(AudioListener);

void AudioListener::OnEnable() { App().Get<AudioMixer>().listener = this; }

void AudioSource::Describe(Type<AudioSource>& type) {
  type.Extends<Component>().OPTIONAL(clip).FIELD(volume).FIELD(pitch).FIELD(loop).FIELD(mute).FIELD(playOnAwake);
  type.FIELD(positional).FIELD(minDistance).FIELD(maxDistance).METHOD(Play).METHOD(Pause).METHOD(Stop);
}
REGISTER_TYPE(AudioSource);

void AudioSource::Play() {
  const auto main =
      std::find_if(voices.begin(), voices.end(), [](const Voice& voice) { return voice.mainClip != nullptr; });
  const bool wasPaused = std::exchange(paused, false);
  if (main != voices.end()) {
    if (wasPaused && main->mainClip == clip) return;
    App().Find<AudioDevice>()->Stop(main->id);
    voices.erase(main);
  }
  if (clip) Start(*clip, clip);
}

void AudioSource::PlayOneShot(const AudioClip& shot) { Start(shot, nullptr); }

void AudioSource::Stop() {
  for (const Voice& voice : voices) App().Find<AudioDevice>()->Stop(voice.id);
  voices.clear();
  paused = false;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Start(const AudioClip& started, AudioClip* mainClip) {
  AudioDevice* device = App().Find<AudioDevice>();
  if (!device || !IsActiveAndEnabled()) return;
  // It waits for the end of the frame, by when the caller has set its volume and its place.
  const VoiceId id = device->Start(started, {.paused = true});
  if (id == 0) return;
  voices.push_back({.id = id, .mainClip = mainClip, .clipId = UntypedRef(&started).Id()});
  App().Get<AudioMixer>().Watch(*this);
}

VoiceSettings AudioSource::SettingsNow(const Voice& voice) const {
  const bool isMain = voice.mainClip != nullptr;
  VoiceSettings settings{.volume = mute || voice.isDoubled ? 0 : Clamp01(volume),
                         .pitch = pitch,
                         .loop = loop && isMain,
                         .paused = paused};
  if (!positional) return settings;

  const Camera* camera = Camera::Main();
  const AudioListener* listener = App().Get<AudioMixer>().listener;
  const Component* ears = listener && listener->IsActiveAndEnabled() ? static_cast<const Component*>(listener) : camera;
  if (!ears) return settings;
  constexpr float kWidestPan = 0.7f;
  const Vec3 offset = GetTransform().Position() - ears->GetTransform().Position();
  const Vec3 right = (camera ? camera : ears)->GetTransform().Right();
  settings.volume *= 1 - InverseLerp(minDistance, maxDistance, Length(offset));
  settings.pan = kWidestPan * Dot(offset, right) / std::max({Length(offset), minDistance, 0.01f});
  return settings;
}

void AudioSource::UpdateVoices(AudioDevice& device) {
  std::erase_if(voices, [&](Voice& voice) {
    voice.isStarting = false;
    return !device.Update(voice.id, SettingsNow(voice));
  });
}

}  // namespace tovake
