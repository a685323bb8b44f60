// The game's clocks.
#include "platform/time/Clock.h"

#include <chrono>

namespace platform {
namespace {
bool gManual = true;
int64_t gFrame = 0;
int64_t gMillis = 0;
int64_t gWallStart = Clock::kStartWall;
int64_t gWallShift = 0;
std::chrono::steady_clock::time_point gRealStart = std::chrono::steady_clock::now();
}  // namespace

int64_t Clock::frame() { return gFrame; }

int64_t Clock::millis() {
  if (gManual) return gMillis;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gRealStart).count();
}

int64_t Clock::wallMillis() {
  if (gManual) return gWallStart + gMillis + gWallShift;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() +
         gWallShift;
}

void Clock::useRealTime() {
  gManual = false;
  gFrame = 0;
  gWallShift = 0;
  gRealStart = std::chrono::steady_clock::now();
}

void Clock::useManualTime(int64_t wallStartMillis) {
  gManual = true;
  gFrame = 0;
  gMillis = 0;
  gWallShift = 0;
  gWallStart = wallStartMillis;
}

bool Clock::isManual() { return gManual; }

void Clock::advanceFrame() {
  ++gFrame;
  if (gManual) gMillis = gFrame * 1000 / kFrameRate;
}

void Clock::shiftWall(int64_t deltaMillis) { gWallShift += deltaMillis; }

void Clock::setMillis(int64_t ms) {
  if (gManual) gMillis = ms;
}

void Clock::reset() { useManualTime(kStartWall); }

}  // namespace platform
