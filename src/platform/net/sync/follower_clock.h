#pragma once

namespace tovake {

// A client's view of a clock that it hears of through a jittery link. It runs a little faster or slower to stay a
// safe margin ahead of that clock, or behind it, and jumps only when it is far off. All values are in ticks.
class FollowerClock {
 public:
  // By how much the other clock was ahead of the local time, according to one message.
  void Sample(double sampledOffset);
  // Moves on to the local time `now`, aiming to be `margin` ahead of the other clock.
  void Advance(double now, double margin);

  bool HasSample() const { return samples > 0; }
  // How far samples lie from their mean.
  double Jitter() const { return deviation; }
  double Time() const { return time; }

 private:
  int samples = 0;
  double offset = 0;
  double deviation = 0;
  bool isRunning = false;
  double time = 0;
  double localTime = 0;
};

}  // namespace tovake
