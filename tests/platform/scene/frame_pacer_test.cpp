#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/scene/frame_pacer.h"

namespace tovake {
namespace {

// Frames whose own work takes the given time, with no frame rate to wait for.
bool StrugglesAfter(FramePacer& pacer, int frames, std::chrono::milliseconds work) {
  for (int frame = 0; frame < frames; ++frame) {
    std::this_thread::sleep_for(work);
    pacer.WaitForNextFrame(0);
  }
  return pacer.IsStruggling();
}

TEST(FramePacerTest, StrugglesOnlyOnceMostRecentFramesAreSlow) {
  FramePacer pacer;
  EXPECT_FALSE(StrugglesAfter(pacer, 60, std::chrono::milliseconds(1)));
  EXPECT_FALSE(StrugglesAfter(pacer, 5, std::chrono::milliseconds(45))) << "a few slow frames are a hiccup";
  EXPECT_TRUE(StrugglesAfter(pacer, 70, std::chrono::milliseconds(45)));
}

TEST(FramePacerTest, SleepingForTheFrameRateIsNotCountedAsSlow) {
  FramePacer pacer;
  for (int frame = 0; frame < 70; ++frame) pacer.WaitForNextFrame(25);
  EXPECT_FALSE(pacer.IsStruggling());
}

}  // namespace
}  // namespace tovake
