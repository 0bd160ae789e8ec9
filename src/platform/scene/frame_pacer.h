#pragma once

namespace tovake {

// Holds the frame rate down where the display does not, and notices a machine that cannot keep it up.
class FramePacer {
 public:
  FramePacer();

  // Sleeps until the frame is due, and gives the seconds since the one before. A rate below 1 sets no limit.
  double WaitForNextFrame(int frameRate);
  // Most of the last few seconds' frames were too slow to play with.
  bool IsStruggling() const { return slowShare > 0.7; }

 private:
  double lastFrame;
  double due;
  double slowShare = 0;
};

}  // namespace tovake
