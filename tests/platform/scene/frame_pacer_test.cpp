#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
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

// A clock four times as fast sleeps a quarter of each frame's program time: forty frames at 20 a second take two
// seconds of the program's time, however long the machine took over them, where sleeping whole frames would give eight.
TEST(FramePacerTest, AFasterClockSleepsOnlyItsShareOfEachFrame) {
  FramePacer pacer(4);
  double programTime = 0;
  for (int frame = 0; frame < 40; ++frame) programTime += pacer.WaitForNextFrame(20);
  EXPECT_GE(programTime, 1.99);
  EXPECT_LT(programTime, 4);
}

TEST(FramePacerTest, ARateOutOfRangeSaysWhatItTakes) {
  for (const char* rate : {"0.5", "fast", "20", "4x"}) {
    setenv("TOVAKE_CLOCK_RATE", rate, 1);
    EXPECT_THROW(FramePacer::RateFromEnvironment(), std::invalid_argument) << rate;
  }
  setenv("TOVAKE_CLOCK_RATE", "2.5", 1);
  EXPECT_EQ(FramePacer::RateFromEnvironment(), 2.5);
  unsetenv("TOVAKE_CLOCK_RATE");
  EXPECT_EQ(FramePacer::RateFromEnvironment(), 1);
}

}  // namespace
}  // namespace tovake
