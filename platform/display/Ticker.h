// The frame tick: clips, the per-frame event, tweens and delayed calls, in this order.
#pragma once

namespace platform {

class Ticker {
 public:
  static constexpr int FRAME_RATE = 60;

  // One frame: the clock moves one frame on (headless: frame n is floor(n * 1000 / 60) ms);
  // every playing clip advances and runs the actions of the frame it enters; "enterFrame"
  // goes to every listener; tweens and delayed calls run. The backend renders afterwards.
  static void tick();
  // Tests: forget playing clips, tweens and delayed calls.
  static void reset();
};

}  // namespace platform
