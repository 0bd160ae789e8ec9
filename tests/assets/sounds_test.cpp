/*
 * Checks the synthesized sounds as sample data and the audio sources as they stand in templates,
 * resources and scenes. The sound tests compute levels, edges and voice lengths without playing
 * anything. The last test first makes sure that every source is tied to the settings, then flips
 * the switches on two spawned sources to see the volume follow.
 */
#include "framework/core/audio/audio_components.h"
#include "framework/core/settings/settings_binders.h"
#include "platform/data/asset_folder.h"
#include "platform/data/tree_builder.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

class Sounds : public EngineTest {
 protected:
  // The paths of the YAML files that can be loaded on their own.
  std::vector<std::string> FilesIn(std::string_view folderName) {
    AssetFolder& folder = *app.settings.assets;
    std::vector<std::string> paths;
    for (const std::string& file : folder.List()) {
      if (!file.starts_with(folderName) || !file.ends_with(".yaml")) continue;
      // The extension is cut off because sources are looked up without it: "sounds/a.yaml" becomes
      // "sounds/a".
      const std::string path = file.substr(0, file.rfind('.'));
      if (!folder.FindSource(path)->Find("abstract")) paths.push_back(path);
    }
    // A misspelt or empty folder would otherwise let the calling test pass with nothing checked.
    EXPECT_FALSE(paths.empty()) << folderName;
    return paths;
  }
};

TEST_F(Sounds, AreAudibleAndNeitherClipNorClick) {
  for (const std::string& path : FilesIn("sounds/")) {
    const AudioClip& clip = *LoadAsset<AudioClip>(path);
    const std::vector<float> samples = Synthesize(clip);
    double energy = 0;
    for (const float sample : samples) {
      ASSERT_LE(std::abs(sample), 0.9f) << path;
      energy += sample * sample;
    }
    // This is the root of the mean square, a measure of loudness over the whole clip. A steady
    // level of 0.1 would give 0.1, and a clip with one short peak in long silence can fall below
    // 0.02.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(samples.size())), 0.02) << path;
    // A loop's last sample runs into its first, so those two must nearly meet. Any other clip has
    // to begin and end near 0, since a jump at either edge is heard as a click.
    EXPECT_NEAR(samples.front(), clip.loop ? samples.back() : 0, 0.03f) << path;
    EXPECT_NEAR(samples.back(), clip.loop ? samples.front() : 0, 0.03f) << path;
  }
}

// A bar with a step too many or too few would put one voice out of time, and leave a gap at the seam.
TEST_F(Sounds, EveryVoiceOfAPieceOfMusicFillsItsLoop) {
  for (const std::string& path : FilesIn("sounds/music/")) {
    const SoundRecipe music = *LoadAsset<AudioClip>(path);
    EXPECT_TRUE(music.loop) << path;
    for (const SynthVoice& voice : music.voices) {
      // The copy keeps the piece's other settings but holds a single voice, so its length is that
      // voice's own and can be compared with the whole.
      SoundRecipe solo = music;
      solo.voices = {voice};
      EXPECT_NEAR(solo.Length(), music.Length(), 0.001f) << path << ", voice " << &voice - music.voices.data();
    }
  }
}

TEST_F(Sounds, EverySourceObeysThePlayersSwitches) {
  const auto check = [](const GameObject* root, const std::string& path) {
    // A null root counts as having no sources.
    for (const AudioSource* source :
         root ? root->GetComponentsInChildren<AudioSource>(true) : std::vector<AudioSource*>()) {
      const auto* binder = source->GetComponent<AudioSettingsBinder>();
      // A binder must target this very source, since one aimed at another would leave it deaf to
      // the settings. An AudioSourceController is accepted in its place.
      EXPECT_TRUE((binder && binder->target == source) || source->GetComponent<AudioSourceController>())
          << path << ": " << source->DebugName();
    }
  };
  for (const char* folder : {"templates/", "resources/"}) {
    for (const std::string& path : FilesIn(folder)) check(LoadAsset<GameObject>(path), path);
  }
  for (const std::string& path : FilesIn("scenes/"))
    check(&BuildTree(*app.settings.assets->FindDocument(path), path), path);

  const auto spawn = [&](const char* path) {
    return app.Spawn(fmt::format("extends: {}", path)).GetComponent<AudioSource>();
  };
  const AudioSource& effect = *spawn("templates/audio/world_source");
  const AudioSource& music = *spawn("templates/audio/music_source");
  // The sound switch goes off first, while the music is still on, to show that the two switches
  // act separately.
  SettingsManager::UpdateSettingValue(GameSettingType::SfxEnabled, false);
  EXPECT_EQ(effect.volume, 0);
  EXPECT_GT(music.volume, 0) << "the sound switch leaves the music on";
  SettingsManager::UpdateSettingValue(GameSettingType::BgmEnabled, false);
  EXPECT_EQ(music.volume, 0);
}

}  // namespace
}  // namespace tovake
