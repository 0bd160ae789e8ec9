#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/audio/synthesizer.h"
#include "platform/desktop/openal_device.h"
#include "platform/scene/scenes.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

// What a player hears of a match from its first frame, rendered sample by sample in step with it.
TEST(MatchSound, TheMatchIsHeardThroughoutAndItsLoudestMomentsStayBelowFullScale) {
  for (const GameModeType mode :
       {GameModeType::Deathmatch_3v3, GameModeType::GemGrab_3v3, GameModeType::ZoneCapture_3v3}) {
    SCOPED_TRACE(EnumName(mode));
    TestMatch match({.mode = mode, .autoplay = true});
    RigPeer& client = match.AddClient();
    const std::shared_ptr<OpenAlDevice> device = client.In([] { return OpenAlDevice::OpenLoopback(); });
    ASSERT_TRUE(device);
    client.app->Provide<AudioDevice>(device);
    // The rig's own scenes are bare: the game's audio manager comes with its first scene and lasts the whole run.
    TestMatch::AppOf(client).Spawn("extends: templates/audio/manager");

    // The line-ups, the countdown and a minute of a fight, which holds moments of many hits, deaths and pickups at
    // once.
    std::vector<float> mix;
    match.Matchmake();
    ASSERT_TRUE(match.RunUntil([&] { return client.app->Get<Scenes>().ActiveName() == "match"; }));
    for (double time = 0; time < 60 && !match.IsGameFinished(); time += MatchRig::kFrameSeconds) {
      match.RunFrame();
      const std::vector<float> frame = client.In([&] { return device->Mix(MatchRig::kFrameSeconds); });
      mix.insert(mix.end(), frame.begin(), frame.end());
    }
    ASSERT_GT(mix.size(), 2u * 30 * kSampleRate) << "the fight ended early";

    // Music plays under all of it, so that no second passes in silence.
    constexpr size_t kSecond = 2 * kSampleRate;  // of both channels
    for (size_t start = 0; start + kSecond <= mix.size(); start += kSecond) {
      const auto loudest =
          std::ranges::max(std::span(mix).subspan(start, kSecond), {}, [](float s) { return std::abs(s); });
      EXPECT_GT(std::abs(loudest), 0.01f) << "second " << start / kSecond << " of the match is silent";
    }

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
