#pragma once

namespace tovake {

// Holds the frame rate down where the display does not, and notices a machine that cannot keep it up.
class FramePacer {
 public:
  // The rate at which the program's clock runs, as a multiple of the real one: TOVAKE_CLOCK_RATE where it is set, so
  // that a test of the real programs plays a round of minutes in a fraction of that. Throws on a rate that is not a
  // number from 1 to 16.
  static double RateFromEnvironment();

  explicit FramePacer(double rate = RateFromEnvironment());

  // Sleeps until the frame is due, and gives the program's seconds since the one before. A rate below 1 sets no
  // limit. Frames come `rate` times as often as `frameRate` asks, each of the same program time.
  double WaitForNextFrame(int frameRate);
  // Most of the last few seconds' frames were too slow to play with.
  bool IsStruggling() const { return slowShare > 0.7; }

 private:
  double rate;
  double lastFrame;
  double due;
  double slowShare = 0;
};

}  // namespace tovake
