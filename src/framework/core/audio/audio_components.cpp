/*
 * Plays sounds and music in response to creation, enabling, clicks, toggles and direct calls.
 * AudioSourceController drives an AudioSource on its own object and checks the sound settings,
 * which it copies at creation and keeps current through an event. The music components and the
 * small sound components go through AudioManager instead. AudioRandomPitch only alters a source's
 * pitch, and ButtonSetup puts together a button with a click sound from these parts.
 */
#include "framework/core/audio/audio_components.h"

#include "framework/core/audio/audio_manager.h"
#include "framework/core/helpers/routines.h"
#include "framework/core/scenes/scene_flow.h"
#include "platform/data/describe.h"
#include "platform/ui/controls.h"

namespace tovake {
namespace {

// Only peers with speakers draw pitches, so they must not come from the game's generator.
const AppLocal<Random> kPitchRandom;

void PlayFlat(AudioClip* clip, bool oneShot) {
  if (oneShot) {
    AudioManager::PlaySoundOneShot(clip);
  } else {
    AudioManager::PlaySound(clip);
  }
}

}  // namespace

void AudioSourceController::Describe(Type<AudioSourceController>& type) {
  type.Extends<Component>().FIELD(audioType).FIELD(playOnAwake).FIELD(randomPitch).FIELD(pitchRange);
  type.FIELD(isButtonClick).FIELD(dontDestroyBgm).METHOD(Play).METHOD(Stop);
}
REGISTER_TYPE(AudioSourceController);

void AudioSourceController::OnCreate() {
  if (dontDestroyBgm && audioType == AudioType::Bgm) {
    // A second music object of this kind removes itself and leaves the first one playing. It
    // returns before it finds its source or subscribes to anything, so a Play call on it does
    // nothing.
    if (*BgmInstance) return Destroy(GetGameObject());
    *BgmInstance = this;
  }
  // The flag keeps an object of any audio type across scenes, but only Bgm is limited to one
  // instance. The object is detached first, so it no longer hangs below a parent from the old
  // scene.
  if (dontDestroyBgm) {
    GetTransform().SetParent(nullptr);
    GetGameObject().KeepAcrossScenes();
  }
  audioSource = GetComponent<AudioSource>();
  if (audioSource) {
    // Switches off the source's own automatic start and stops it if it is already running.
    // Otherwise it could sound without the settings check in Play.
    audioSource->playOnAwake = false;
    audioSource->Stop();
  }
  isSfxEnabled = SettingsManager::GetSettingValue(GameSettingType::SfxEnabled);
  isBgmEnabled = SettingsManager::GetSettingValue(GameSettingType::BgmEnabled);
  // The two flags read above are copies, so they would go stale without this subscription.
  SettingsManager::GameSettingUpdatedEvent->Subscribe(this, &AudioSourceController::OnGameSettingUpdated);
  if (Button* button = GetComponent<Button>(); button && isButtonClick) {
    button->onClick.Subscribe(this, &AudioSourceController::OnButtonClick);
  }
}

void AudioSourceController::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSourceController::Play() {
  // Any type other than Bgm follows the effects setting. A missing source or a disabled setting
  // makes the call do nothing.
  if (!audioSource || !(audioType == AudioType::Bgm ? isBgmEnabled : isSfxEnabled)) return;
  // A new pitch is drawn for each play. Without randomPitch, the source keeps the pitch it has.
  if (randomPitch) audioSource->pitch = kPitchRandom->Range(pitchRange.x, pitchRange.y);
  audioSource->Play();
}

void AudioSourceController::Stop() {
  if (audioSource) audioSource->Stop();
}

void AudioSourceController::OnGameSettingUpdated(GameSettingType type, bool value) {
  // Switching effects off blocks later plays but does not stop one that is already sounding.
  if (type == GameSettingType::SfxEnabled) isSfxEnabled = value;
  if (type != GameSettingType::BgmEnabled) return;
  // The flag must be updated before the call to Play, which checks it. Switching music on starts
  // it even if it was not playing before.
  isBgmEnabled = value;
  if (audioType == AudioType::Bgm) value ? Play() : Stop();
}

void BackgroundMusicController::Describe(Type<BackgroundMusicController>& type) {
  type.Extends<Component>()
      .OPTIONAL(musicClip)
      .FIELD(loop)
      .FIELD(crossFade)
      .FIELD(crossFadeDuration)
      .FIELD(playOnStart);
  type.METHOD(Play).METHOD(ChangeMusic);
}
REGISTER_TYPE(BackgroundMusicController);

void BackgroundMusicController::OnStart() {
  if (playOnStart) Play();
}

void BackgroundMusicController::Play() {
  if (crossFade) {
    AudioManager::CrossFadeMusic(musicClip, crossFadeDuration);
  } else {
    AudioManager::PlayMusic(musicClip);
  }
  // Looping is set after either way of starting the music, so this component's choice applies in
  // both cases.
  AudioManager::ToggleMusicLoop(loop);
}

// Stores the clip before playing, so that the change uses the configured fade and loop, and later
// Play calls repeat the new clip.
void BackgroundMusicController::ChangeMusic(Ref<AudioClip> clip) {
  musicClip = clip;
  Play();
}

void BackgroundMusicTransitioner::Describe(Type<BackgroundMusicTransitioner>& type) {
  type.Extends<Component>().FIELD(transitionMusic).FIELD(backgroundMusic).FIELD(crossFadeDuration);
}
REGISTER_TYPE(BackgroundMusicTransitioner);

// Plays the transition clip once and then fades to the looping background music. transitionMusic
// must be set, as its length is read here.
Routine BackgroundMusicTransitioner::PlayBoth() {
  AudioManager::CrossFadeMusic(transitionMusic, crossFadeDuration);
  AudioManager::ToggleMusicLoop(false);
  // The wait covers the full length of the clip and does not subtract the fade. For a 10 second
  // clip with a 2 second fade, it lasts 10 seconds.
  co_await WaitForSecondsRealtime(transitionMusic->Length());
  // If a scene change is under way after the wait, the background music is not started, so it
  // cannot cut into the music of the next scene.
  if (GameSceneManager::IsTransitioning()) co_return;
  AudioManager::CrossFadeMusic(backgroundMusic, crossFadeDuration);
  AudioManager::ToggleMusicLoop(true);
}

void ButtonClickSound::Describe(Type<ButtonClickSound>& type) { type.Extends<Component>().FIELD(clip).FIELD(oneShot); }
REGISTER_TYPE(ButtonClickSound);

void ButtonClickSound::OnCreate() {
  // Needs a Button on the same object. The lambda reads clip and oneShot at each click, so
  // changing them later takes effect.
  Ref(GetComponent<Button>())->onClick.Subscribe(this, [this] { PlayFlat(clip, oneShot); });
}

void ToggleValueChangedSound::Describe(Type<ToggleValueChangedSound>& type) {
  type.Extends<Component>().OPTIONAL(clipOn).OPTIONAL(clipOff);
}
REGISTER_TYPE(ToggleValueChangedSound);

// Needs a Toggle on the same object. Each direction has its own clip, played through PlaySound and
// not as a one-shot.
void ToggleValueChangedSound::OnCreate() {
  Ref(GetComponent<Toggle>())->onValueChanged.Subscribe(this, [this](bool on) {
    PlayFlat(on ? clipOn : clipOff, false);
  });
}

void PlaySoundAtPointOnEnable::Describe(Type<PlaySoundAtPointOnEnable>& type) {
  type.Extends<Component>().FIELD(clip).FIELD(delayPlaySound);
}
REGISTER_TYPE(PlaySoundAtPointOnEnable);

void PlaySoundAtPointOnEnable::OnEnable() { StartRoutine(PlayHere()); }

Routine PlaySoundAtPointOnEnable::PlayHere() {
  // The position is read after this wait, so with the delay an object that is enabled first and
  // moved within the same frame sounds from its new place.
  if (delayPlaySound) co_await NextFrame();
  AudioManager::PlaySoundAtPoint(clip, GetTransform().Position());
}

void PlaySoundOnEnable::Describe(Type<PlaySoundOnEnable>& type) {
  type.Extends<PlaySoundAtPointOnEnable>().FIELD(playType).FIELD(oneShot);
}
REGISTER_TYPE(PlaySoundOnEnable);

void PlaySoundOnEnable::OnEnable() {
  // The delay inherited from the base class matters only on this path; the other path plays at
  // once.
  if (playType == PlaySoundOnEnableType::PlaySoundAtPoint) return PlaySoundAtPointOnEnable::OnEnable();
  PlayFlat(clip, oneShot);
}

REGISTER_TYPE(AudioRandomPitch);

void AudioRandomPitch::OnEnable() {
  // Varies the pitch by up to a tenth either way each time the object is enabled. It does not
  // start the sound, and it does nothing without an AudioSource.
  if (AudioSource* audioSource = GetComponent<AudioSource>()) audioSource->pitch = kPitchRandom->Range(0.9f, 1.1f);
}

void ButtonSetup::Describe(Type<ButtonSetup>& type) { type.Extends<Component>().OPTIONAL(clip).METHOD(Setup); }
REGISTER_TYPE(ButtonSetup);

void ButtonSetup::Setup() {
  // An existing controller means the setup is already done, so calling this again adds no second
  // source or listener.
  if (GetComponent<AudioSourceController>()) return;
  GameObject& object = GetGameObject();
  if (!GetComponent<Button>()) object.AddComponent<Button>();
  object.AddComponent<AudioSource>().clip = clip;
  // The controller goes on last, with its flags already set, because its OnCreate looks up the
  // Button and AudioSource and reads isButtonClick. Attached earlier, it could miss them and never
  // listen for clicks.
  auto controller = std::make_unique<AudioSourceController>();
  controller->isButtonClick = true;
  controller->playOnAwake = false;
  object.AddComponent(std::move(controller));
}

}  // namespace tovake
