/*
 * Plays music and sounds through the audio manager and checks what reaches a fake output device:
 * which voices sound, how loud, and which clips were started or let go. The fixture puts the
 * device in place and spawns the manager; the tests then call the static interface or spawn audio
 * components, run the clock and read the device. Voices are looked up by the last part of a clip's
 * path, such as menu for sounds/music/menu.
 */
#include "framework/core/audio/audio_components.h"
#include "framework/core/audio/audio_manager.h"
#include "platform/ui/controls.h"
#include "support/engine/fake_audio_device.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using testing::ElementsAre;

class GameAudio : public EngineTest {
 protected:
  // Member initialisers run before this body, so the fake device is already provided when the
  // manager spawns.
  GameAudio() { app.Spawn("extends: templates/audio/manager"); }
  static AudioClip* Clip(const std::string& path) { return LoadAsset<AudioClip>("sounds/" + path); }

  FakeAudioDevice& device = FakeAudioDevice::Provide();
};

TEST_F(GameAudio, MusicCrossFadesInRealTimeAndIgnoresRequestsMeanwhile) {
  // Stops game time. The fades below advance all the same, which holds only if they count real
  // time.
  app.clock.timeScale = 0;
  AudioManager::CrossFadeMusic(Clip("music/menu"));
  app.RunFrames(1);
  EXPECT_FLOAT_EQ(device.VolumeOf("menu"), 0.8f);

  AudioManager::CrossFadeMusic(Clip("music/match"));
  app.RunFor(0.3);
  // Comes while menu is still fading into match, so it is dropped, not queued: match is the one
  // voice left at the end.
  AudioManager::CrossFadeMusic(Clip("match/victory"));
  EXPECT_NEAR(device.VolumeOf("menu"), 0.4f, 0.1f);
  EXPECT_NEAR(device.VolumeOf("match"), 0.4f, 0.1f);
  app.RunFor(1);
  EXPECT_EQ(device.voices.size(), 1);
  EXPECT_FLOAT_EQ(device.VolumeOf("match"), 0.8f);

  AudioManager::FadeOutMusic(0.5f);
  app.RunFor(1);
  EXPECT_TRUE(device.voices.empty());
  // Without a clip this brings back the last piece, at the full 0.8 and not at the silence the
  // fade ended on.
  AudioManager::PlayMusic();
  app.RunFrames(1);
  EXPECT_FLOAT_EQ(device.VolumeOf("match"), 0.8f);
}

TEST_F(GameAudio, NewMusicLetsGoOfThePieceItReplaces) {
  // The third call repeats the piece already playing, so match must not turn up among the released
  // clips.
  for (const char* piece : {"music/menu", "music/match", "music/match"}) AudioManager::PlayMusic(Clip(piece));
  app.RunFrames(1);
  EXPECT_THAT(device.released, ElementsAre("menu"));
  EXPECT_FLOAT_EQ(device.VolumeOf("match"), 0.8f);
}

TEST_F(GameAudio, MusicOutlivesItsSceneAndTheSwitchSilencesIt) {
  const std::string scene = R"(
children:
  Audio: {extends: templates/audio/manager}
  Music: {components: {BackgroundMusicController: {musicClip: sounds/music/menu}}})";
  // The second load asks for the piece that is already playing, so menu goes on without a second
  // start.
  for (int i = 0; i < 2; ++i) {
    app.LoadScene(scene);
    app.RunFor(50);
  }
  EXPECT_THAT(device.started, ElementsAre("menu"));
  EXPECT_GT(device.VolumeOf("menu"), 0);
  SettingsManager::UpdateSettingValue(GameSettingType::BgmEnabled, false);
  app.RunFrames(1);
  EXPECT_EQ(device.VolumeOf("menu"), 0);
}

TEST_F(GameAudio, ASoundCutsOffTheOneBeforeUnlessItIsAOneShot) {
  app.AddFile("resources/Beep", "extends: sounds/match/gem_pickup");
  AudioManager::PlaySound(Clip("ui/reward"));
  AudioManager::PlaySound("Beep");
  AudioManager::PlaySoundOneShot(Clip("ui/notify"));
  // An unknown name is logged and leaves the playing Beep alone.
  AudioManager::PlaySound("Nothing");
  app.RunFrames(1);
  EXPECT_EQ(device.VolumeOf("reward"), 0);
  EXPECT_GT(device.VolumeOf("Beep") * device.VolumeOf("notify"), 0);
  EXPECT_TRUE(app.HasLogged("Cannot find the sound clip named Nothing"));
}

TEST_F(GameAudio, PositionalSourcesAreLimitedAndReused) {
  // Twenty requests at once start 16 voices, the limit. A second later those have ended, and the
  // next twenty bring the total to 32.
  for (const size_t expected : {16, 32}) {
    for (int i = 0; i < 20; ++i) AudioManager::PlaySoundAtPoint(Clip("combat/hit"), {});
    EXPECT_EQ(device.started.size(), expected);
    app.RunFor(1);
  }
  // Inactive sources count too. Finding 16 beside the other 3 after both rounds shows that the
  // second round made no new ones.
  EXPECT_EQ(AudioManager::instance()->GetComponentsInChildren<AudioSource>(true).size(), 3 + 16);
}

TEST_F(GameAudio, AControllerObeysTheSwitchOfItsKind) {
  GameObject& button = app.Spawn("components: {ButtonSetup: {clip: sounds/ui/click}}");
  app.Spawn("components: {AudioSource: {clip: sounds/music/menu}, AudioSourceController: {audioType: Bgm}}");
  app.RunFrames(1);
  // Off silences the music and keeps the click from starting, giving 0 voices; on gives 2, the
  // music and the new click.
  for (const bool on : {false, true}) {
    SettingsManager::UpdateSettingValue(GameSettingType::SfxEnabled, on);
    SettingsManager::UpdateSettingValue(GameSettingType::BgmEnabled, on);
    button.GetComponent<Button>()->onClick.Raise();
    EXPECT_EQ(device.voices.size(), on ? 2 : 0);
  }
}

TEST_F(GameAudio, ATransitionerPlaysItsFanfareThroughAndThenLoops) {
  app.Spawn(
      "components: {BackgroundMusicTransitioner: {transitionMusic: sounds/match/victory, backgroundMusic: "
      "sounds/music/menu}}");
  app.RunFor(2);
  EXPECT_THAT(device.started, ElementsAre("victory"));
  app.RunFor(60);
  EXPECT_GT(device.VolumeOf("menu"), 0);
}

}  // namespace
}  // namespace tovake
