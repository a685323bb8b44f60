// The game's clocks: frames, milliseconds since start, and the wall clock; all injectable.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  // Frames ticked since start.
  static int64_t frame();
  // Milliseconds since start (the game's timer).
  static int64_t millis();
  // Milliseconds since the Unix epoch (the phone's clock).
  static int64_t wallMillis();

  // Real time: millis and the wall clock follow the system clocks (the window backend).
  static void useRealTime();
  // Manual time: frame n sets millis to floor(n * 1000 / 60); the wall clock is
  // wallStart + millis (headless runs and tests).
  static void useManualTime(int64_t wallStartMillis);
  static bool isManual();
  // Counts one frame; in manual time also moves millis.
  static void advanceFrame();
  // Tests: move the wall clock by an offset (lives, daily gift, a clock moved back).
  static void shiftWall(int64_t deltaMillis);
  // Tests: set the millisecond timer directly (manual time only).
  static void setMillis(int64_t ms);
  // Back to what a new process starts with: manual time from kStartWall.
  static void reset();

  static constexpr int kFrameRate = 60;
  static constexpr int64_t kStartWall = 1700000000000LL;
};

}  // namespace platform
