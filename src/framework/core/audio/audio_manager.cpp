/*
 * Carries out the static music and sound calls on the audio sources of the one AudioManager. Music
 * plays on the current entry of musicSources, and a cross-fade to another clip moves the index on
 * to the next entry. Ordinary sounds share soundSource. Positional sounds take a source from a
 * pool or a new one, and OnUpdate puts those that have finished into the pool. The source is
 * looked up anew for a call, so a missing manager gives null and the call ends early.
 */
#include "framework/core/audio/audio_manager.h"

#include "platform/animation/tween.h"
#include "platform/data/describe.h"
#include "platform/scene/scenes.h"

namespace tovake {
namespace {

// Unscaled, so that a fade keeps its pace when game time is slowed or paused.
Tween TweenVolume(AudioSource& source, float volume, float duration) {
  return TweenField(source, &AudioSource::volume, volume, duration).SetUnscaled();
}

void StopAndClear(AudioSource& source) {
  source.Stop();
  source.clip = nullptr;
}

}  // namespace

void AudioManager::Describe(Type<AudioManager>& type) {
  type.Extends<Component>().FIELD(musicSources).FIELD(soundSource).FIELD(soundSourcePrefab).FIELD(maxSoundSource);
}
REGISTER_TYPE(AudioManager);

void AudioManager::OnLoaded() {
  if (musicSources.empty()) throw DataError("an AudioManager needs at least one of musicSources");
}

// The index is always in range, since OnLoaded refuses an empty list and CrossFade wraps it. The
// entry itself can still be null, so callers check the result.
AudioSource* AudioManager::currentMusicSource() {
  const AudioManager* self = instance();
  return self ? self->musicSources[self->currentMusicSourceIndex].Get() : nullptr;
}

AudioSource* AudioManager::FindSoundSource() { return instance() ? instance()->soundSource.Get() : nullptr; }

void AudioManager::PlayMusic(AudioClip* clip) {
  AudioSource* music = currentMusicSource();
  if (!music || !clip) return;
  music->Stop();
  // Music is long, and the device holds all of it: the piece that was on this channel is let go.
  const Ref<AudioClip> replaced = std::exchange(music->clip, clip);
  AudioDevice* device = App().Find<AudioDevice>();
  // Starting the same piece again must not release the data that is about to play.
  if (replaced && replaced != clip && device) device->Release(*replaced);
  music->Play();
}

void AudioManager::PlayMusic() {
  if (AudioSource* music = currentMusicSource(); music && !music->IsPlaying()) music->Play();
}

void AudioManager::PauseMusic() {
  if (AudioSource* music = currentMusicSource()) music->Pause();
}

void AudioManager::StopMusic() {
  if (AudioSource* music = currentMusicSource()) music->Stop();
}

void AudioManager::CrossFadeMusic(AudioClip* clip, float duration) {
  const AudioSource* music = currentMusicSource();
  if (!music) return;
  // With no clip on the channel there is nothing to fade from, so the new one starts at once and
  // the duration is ignored.
  if (!music->clip) return PlayMusic(clip);
  AudioManager& self = *instance();
  // The piece already on the channel is left running and does not start over.
  if (music->clip != clip && !self.isCrossfadingMusic) self.StartRoutine(self.CrossFade(clip, duration));
}

// With a volume of 0.8, the old channel falls from 0.8 to 0 while the next rises from 0 to 0.8.
// Without a clip only the fall takes place and the index stays.
Routine AudioManager::CrossFade(Ref<AudioClip> clip, float duration) {
  isCrossfadingMusic = true;
  // Kept in a variable, because currentMusicSource() gives another source once the index has moved
  // on.
  const Ref<AudioSource> previous = currentMusicSource();
  const float startVolume = previous->volume;
  const Sequence fades(this);
  fades.Insert(0, TweenVolume(*previous, 0, duration)).SetUnscaled();
  if (clip) {
    // The index moves first, since PlayMusic plays on the current channel. With two sources it
    // goes 0, 1, 0.
    currentMusicSourceIndex = (currentMusicSourceIndex + 1) % musicSources.size();
    PlayMusic(clip);
    currentMusicSource()->volume = 0;
    fades.Insert(0, TweenVolume(*currentMusicSource(), startVolume, duration));
  }
  co_await fades.WaitForCompletion();
  StopAndClear(*previous);
  // Restored only after the stop, so that the old piece is not heard again and the channel has its
  // volume back for its next use.
  previous->volume = startVolume;
  // Until this is cleared, CrossFadeMusic starts no other fade.
  isCrossfadingMusic = false;
}

void AudioManager::FadeOutMusic(float duration) {
  if (currentMusicSource()) instance()->StartRoutine(instance()->FadeOut(duration));
}

// Unlike a cross-fade to no clip, this leaves the clip on the source, so PlayMusic() without a
// clip can start it again at the old volume.
Routine AudioManager::FadeOut(float duration) {
  const float volume = currentMusicSource()->volume;
  const Tween fade = TweenVolume(*currentMusicSource(), 0, duration);
  co_await fade.WaitForCompletion();
  currentMusicSource()->Stop();
  currentMusicSource()->volume = volume;
}

// Loads without playing. A null result is ignored by PlayMusic, but CrossFadeMusic takes it as a
// request to fade out.
AudioClip* AudioManager::LoadMusicClip(const std::string& clipName) {
  if (!instance()) return nullptr;
  AudioClip* clip = Resources::Load<AudioClip>(clipName);
  if (!clip) LogError("Cannot load the music clip named {}", clipName);
  return clip;
}

void AudioManager::ToggleMusic(bool isMute) {
  if (AudioSource* music = currentMusicSource()) music->mute = isMute;
}

bool AudioManager::IsMusicMute() { return currentMusicSource() && currentMusicSource()->mute; }

void AudioManager::ToggleMusicLoop(bool loop) {
  if (AudioSource* music = currentMusicSource()) music->loop = loop;
}

void AudioManager::SetMusicPitch(float value) {
  if (!instance()) return;
  // Set on all channels, not just the current one, so that the next cross-fade does not change the
  // pitch.
  for (AudioSource* music : instance()->musicSources) {
    if (music) music->pitch = value;
  }
}

float AudioManager::musicVolume() { return currentMusicSource() ? currentMusicSource()->volume : 0; }

void AudioManager::SetMusicVolume(float value) {
  if (!instance()) return;
  for (AudioSource* music : instance()->musicSources) {
    if (music) music->volume = Clamp01(value);
  }
}

void AudioManager::PlaySound(const std::string& soundClipName) {
  if (!instance() || soundClipName.empty()) return;
  auto& cache = instance()->soundClipsDictionary;
  if (const auto cached = cache.find(soundClipName); cached != cache.end()) return PlaySound(cached->second.Get());
  AudioClip* clip = Resources::Load<AudioClip>(soundClipName);
  if (!clip) return LogWarning("Cannot find the sound clip named {}", soundClipName);
  cache[clip->name] = clip;
  PlaySound(clip);
}

void AudioManager::PlaySound(AudioClip* clip) {
  AudioSource* source = FindSoundSource();
  if (!source || !clip) return;
  source->Stop();
  source->clip = clip;
  source->Play();
}

// Unlike PlaySound, this neither stops the source nor replaces its clip.
void AudioManager::PlaySoundOneShot(AudioClip* clip) {
  if (AudioSource* source = FindSoundSource(); source && clip) source->PlayOneShot(*clip);
}

void AudioManager::PlaySoundAtPoint(AudioClip* clip, Vec3 position) {
  AudioSource* source = instance() && clip ? instance()->TakePositionalSource() : nullptr;
  if (!source) return;
  source->GetTransform().SetPosition(position);
  source->clip = clip;
  // Playback has to start within this call: OnUpdate takes back an active source that is not
  // playing.
  source->Play();
}

void AudioManager::StopSound() {
  if (AudioSource* source = FindSoundSource()) StopAndClear(*source);
}

void AudioManager::ToggleSound(bool isMute) {
  if (AudioSource* source = FindSoundSource()) source->mute = isMute;
}

bool AudioManager::IsSoundMute() { return FindSoundSource() && FindSoundSource()->mute; }

float AudioManager::soundVolume() { return FindSoundSource() ? FindSoundSource()->volume : 0; }

void AudioManager::SetSoundVolume(float value) {
  if (AudioSource* source = FindSoundSource()) source->volume = Clamp01(value);
}

void AudioManager::OnCreate() {
  // Only the instance that stays subscribes; a duplicate is being destroyed.
  if (PersistOrDestroyDuplicate()) App().Get<Scenes>().SceneLoadedEvent.Subscribe(this, &AudioManager::OnSceneLoaded);
}

void AudioManager::OnUpdate() {
  // The predicate also does the work: where it returns true for a live source, that source has
  // gone into the pool. It runs once per element, so none is pooled twice.
  std::erase_if(activeSoundSources, [this](AudioSource* source) { return ReturnIfFinished(source); });
}

void AudioManager::OnSceneLoaded() {
  soundSource->clip = nullptr;
  soundClipsDictionary.clear();
}

AudioSource* AudioManager::TakePositionalSource() {
  if (soundSourcePool.empty()) {
    // Sources that were destroyed read as null here and would otherwise count towards the limit.
    // With a limit of 16, a request that finds 16 live ones active gets null.
    std::erase(activeSoundSources, nullptr);
    if (std::ssize(activeSoundSources) >= maxSoundSource) return nullptr;
    return activeSoundSources.emplace_back(Instantiate(*soundSourcePrefab));
  }
  AudioSource& source = *activeSoundSources.emplace_back(soundSourcePool.back());
  soundSourcePool.pop_back();
  source.GetGameObject().SetActive(true);
  source.GetTransform().SetParent(nullptr);
  return &source;
}

bool AudioManager::ReturnIfFinished(AudioSource* source) {
  // A destroyed source leaves the active list without entering the pool.
  if (!source) return true;
  if (source->IsPlaying()) return false;
  StopAndClear(*source);
  source->GetGameObject().SetActive(false);
  // The manager is kept across scenes, and as its children the pooled sources are kept with it.
  source->GetTransform().SetParent(&GetTransform());
  soundSourcePool.emplace_back(source);
  return true;
}

}  // namespace tovake
