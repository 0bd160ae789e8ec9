#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/synthesizer.h"
#include "platform/desktop/openal_device.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

// What a player hears of a fight, rendered sample by sample in step with the match.
TEST(MatchSound, AFightsLoudestMomentsStayBelowFullScale) {
  for (const GameModeType mode :
       {GameModeType::Deathmatch_3v3, GameModeType::GemGrab_3v3, GameModeType::ZoneCapture_3v3}) {
    SCOPED_TRACE(EnumName(mode));
    TestMatch match({.mode = mode, .autoplay = true});
    RigPeer& client = match.AddClient();
    const std::shared_ptr<OpenAlDevice> device = client.In([] { return OpenAlDevice::OpenLoopback(); });
    ASSERT_TRUE(device);
    client.app->Provide<AudioDevice>(device);

    // A minute of a fight holds moments of many hits, deaths and pickups at once.
    std::vector<float> mix;
    match.Matchmake();
    for (double time = 0; time < 60 && !match.IsGameFinished(); time += MatchRig::kFrameSeconds) {
      match.RunFrame();
      const std::vector<float> frame = client.In([&] { return device->Mix(MatchRig::kFrameSeconds); });
      mix.insert(mix.end(), frame.begin(), frame.end());
    }
    ASSERT_GT(mix.size(), 2u * 30 * kSampleRate) << "the fight ended early";

    float peak = 0;
    int64_t atFullScale = 0;
    for (const float sample : mix) {
      peak = std::max(peak, std::abs(sample));
      atFullScale += std::abs(sample) >= 0.9999f;
    }
    EXPECT_GT(peak, 0.4f) << "nothing loud was heard";
    EXPECT_EQ(atFullScale, 0) << "the loudest sample is " << peak;
  }
}

}  // namespace
}  // namespace tovake
