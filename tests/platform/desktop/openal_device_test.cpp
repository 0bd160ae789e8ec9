#include "platform/desktop/openal_device.h"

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

  MixedOutput() { app.Provide<AudioDevice>(device); }

  Heard Listen(float seconds) {
    app.RunFrames(1);
    device->Mix(0.05f);  // the mixer smooths each change
    const std::vector<float> samples = device->Mix(seconds);
    Heard heard;
    for (size_t i = 2; i < samples.size(); i += 2) {
      heard.left = std::max(heard.left, samples[i]);
      heard.right = std::max(heard.right, samples[i + 1]);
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

  Listen(0.3f);
  app.RunFrames(1);
  EXPECT_FALSE(source.IsPlaying()) << "it went on from the pause, and did not start again";
}

TEST_F(MixedOutput, ALoopIsHeardFromItsSideUntilItIsOutOfReachOrDestroyed) {
  app.Spawn("components: {AudioListener: {}}");
  source.positional = source.loop = true;
  source.Play();
  source.GetTransform().SetPosition({30, 0, 0});
  EXPECT_LT(Listen(2).right, 1e-3f);

  source.GetTransform().SetPosition({8, 0, 0});
  const Heard near = Listen(0.2f);
  EXPECT_GT(near.right, 2 * near.left);
  Destroy(source);
  EXPECT_LT(Listen(0.2f).right, 1e-3f);
}

TEST_F(MixedOutput, ManyLoudSoundsAtOnceDoNotClip) {
  for (int i = 0; i < 100; ++i) source.PlayOneShot(*source.clip);
  const Heard crowd = Listen(0.5f);
  EXPECT_GT(crowd.left, 0.5f);
  EXPECT_LE(crowd.left, 1.001f);
}

}  // namespace
}  // namespace tovake
