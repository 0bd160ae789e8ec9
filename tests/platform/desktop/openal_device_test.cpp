/*
 * Plays generated tones through a loopback device and judges the mixed samples. Such a device
 * renders only when asked, so the sound moves on through Mix, while the app moves on through
 * RunFrames and RunFor. The tests change a source, let Listen run a frame and mix past the change,
 * and then compare peaks and pitch with an earlier measurement.
 */
#include "platform/desktop/openal_device.h"

#include <complex>

#include "framework/core/audio/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

class MixedOutput : public EngineTest {
 protected:
  struct Heard {
    float left = 0;  // peaks
    float right = 0;
    float frequency = 0;
  };

  // Both members below are initialised before this body runs, so the source has already been
  // spawned when the app is given the device.
  MixedOutput() { app.Provide<AudioDevice>(device); }

  Heard Listen(float seconds) {
    app.RunFrames(1);
    device->Mix(0.05f);  // the mixer smooths each change
    const std::vector<float> samples = device->Mix(seconds);
    Heard heard;
    // Left and right samples alternate. The loop starts at the second pair because the crossing
    // test looks back at the left sample before.
    for (size_t i = 2; i < samples.size(); i += 2) {
      heard.left = std::max(heard.left, samples[i]);
      heard.right = std::max(heard.right, samples[i + 1]);
      // Each rise of the left channel through zero is one cycle. At 400 hertz a window of 0.2 s
      // holds 80 of them, each adding 5, so one cycle cut off at an edge shifts the result by 5,
      // within the tolerance of 6.
      if (samples[i - 2] < 0 && samples[i] >= 0) heard.frequency += 1 / seconds;
    }
    return heard;
  }

  std::shared_ptr<OpenAlDevice> device = OpenAlDevice::OpenLoopback();
  AudioSource& source =
      *app.Spawn("components: {AudioSource: {clip: {voices: [{pitch: 400, step: 1}]}}}").GetComponent<AudioSource>();
};

TEST_F(MixedOutput, FollowsPitchVolumeAndPauseAndEndsWithTheClip) {
  source.Play();
  const Heard plain = Listen(0.2f);
  EXPECT_NEAR(plain.frequency, 400, 6);

  source.Pause();
  EXPECT_LT(Listen(2).left, 1e-3f);
  source.Play();
  source.pitch = 1.5f;
  source.volume = 0.5f;
  const Heard changed = Listen(0.2f);
  EXPECT_NEAR(changed.frequency, 600, 6);
  EXPECT_NEAR(changed.left / plain.left, 0.5f, 0.03f);

  // The clip moved on 0.25 s before the pause, counting the mix that Listen discards, and (0.25 +
  // 0.35) * 1.5 = 0.9 s after it, 1.15 s in all. Had it started again it would stand at 0.9 s, so
  // the check tells the two apart for a clip whose length lies between.
  Listen(0.3f);
  // Listen runs its frame before it mixes, so an end reached in that mix needs one more frame to
  // be noticed.
  app.RunFrames(1);
  EXPECT_FALSE(source.IsPlaying()) << "it went on from the pause, and did not start again";
}

TEST_F(MixedOutput, AReleasedClipPlaysOutAndIsMadeAgainWhenPlayedAgain) {
  source.Play();
  const float full = Listen(0.2f).left;
  device->Release(*source.clip);
  EXPECT_NEAR(Listen(0.2f).left, full, 0.02f);
  Listen(1);
  app.RunFrames(1);
  ASSERT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_NEAR(Listen(0.2f).left, full, 0.02f);
}

TEST_F(MixedOutput, ALoopIsHeardFromItsSideUntilItIsOutOfReachOrDestroyed) {
  app.Spawn("components: {AudioListener: {}}");
  source.positional = source.loop = true;
  source.Play();
  source.GetTransform().SetPosition({30, 0, 0});
  EXPECT_LT(Listen(2).right, 1e-3f);

  // The loop spent over two seconds out of reach, and has to be heard again once it is back.
  source.GetTransform().SetPosition({8, 0, 0});
  const Heard near = Listen(0.2f);
  EXPECT_GT(near.right, 2 * near.left);
  Destroy(source);
  EXPECT_LT(Listen(0.2f).right, 1e-3f);
}

TEST_F(MixedOutput, CopiesOfASoundStartedTogetherAreHeardOnceAtTheLoudest) {
  source.PlayOneShot(*source.clip);
  const float one = Listen(0.2f).left;
  source.Stop();
  Listen(0.1f);

  AudioSource& quiet = *app.Spawn("components: {AudioSource: {volume: 0.25}}").GetComponent<AudioSource>();
  // No frame runs between these calls, so all ten copies start together. Simply added they would
  // reach 9.25 times the peak of one. The quiet copy comes last, so keeping the latest instead of
  // the loudest would fail as well.
  for (int i = 0; i < 9; ++i) source.PlayOneShot(*source.clip);
  quiet.PlayOneShot(*source.clip);
  EXPECT_NEAR(Listen(0.2f).left / one, 1, 0.02f);
  EXPECT_TRUE(quiet.IsPlaying()) << "the silenced copy still plays out its time";
}

TEST_F(MixedOutput, ManyDifferentLoudSoundsAtOnceAddUpBelowFullScale) {
  source.PlayOneShot(*source.clip);
  const float one = Listen(0.2f).left;
  source.Stop();
  Listen(0.1f);

  // Each tone is a file of its own, with pitches from 300 to 300 + 37 * 39 = 1743, so these are
  // not copies of one sound.
  for (int i = 0; i < 40; ++i) {
    app.AddFile(fmt::format("tone{}", i),
                fmt::format("{{type: AudioClip, voices: [{{pitch: {}, step: 1}}]}}", 300 + 37 * i));
    source.PlayOneShot(*LoadAsset<AudioClip>(fmt::format("tone{}", i)));
  }
  const Heard crowd = Listen(0.5f);
  EXPECT_GT(crowd.left, 2 * one);
  EXPECT_LT(crowd.left, 1);
}

TEST_F(MixedOutput, ACrossFadePassesFromOnePieceOfMusicToTheOther) {
  // How strongly the tones of 400 and 1000 hertz are in the left channel, after some more time.
  const auto tonesAfter = [&](double seconds) {
    constexpr float kWindow = 0.1f;
    app.RunFor(seconds);
    device->Mix(0.05f);
    const std::vector<float> samples = device->Mix(kWindow);
    const auto strength = [&](float hertz) {
      std::complex<float> sum;
      // Correlates the left channel with one frequency. As i steps over pairs, i / samples.size()
      // is the fraction of the window gone by. The window holds 40 whole cycles of 400 hertz and
      // 100 of 1000, so neither tone leaks into the strength of the other.
      for (size_t i = 0; i < samples.size(); i += 2) {
        sum += samples[i] * std::polar(1.0f, 2 * kPi * hertz * kWindow * i / samples.size());
      }
      return std::abs(sum);
    };
    return Vec2(strength(400), strength(1000));
  };
  app.Spawn("extends: templates/audio/manager");
  app.AddFile("low", "{type: AudioClip, voices: [{pitch: 400, step: 2}]}");
  app.AddFile("high", "{type: AudioClip, voices: [{pitch: 1000, step: 2}]}");

  AudioManager::CrossFadeMusic(LoadAsset<AudioClip>("low"));
  // The first piece has none to fade from, and its strength here is the unit for the later
  // figures.
  const float full = tonesAfter(0.1).x;
  AudioManager::CrossFadeMusic(LoadAsset<AudioClip>("high"));
  const Vec2 during = tonesAfter(0.3) / full;
  EXPECT_NEAR(during.x, 0.5f, 0.15f);
  EXPECT_NEAR(during.y, 0.5f, 0.15f);
  const Vec2 after = tonesAfter(1) / full;
  EXPECT_NEAR(after.x, 0, 0.01f);
  EXPECT_NEAR(after.y, 1, 0.1f);
}

}  // namespace
}  // namespace tovake
