// The headless backend.
#include "platform/backend/HeadlessRunner.h"

#include "platform/lifecycle/NativeApplication.h"
#include "platform/services/OutsideServices.h"
#include "platform/time/Clock.h"

namespace platform {

HeadlessRunner::HeadlessRunner(LaunchOptions options) : Runner(std::move(options)) {
  // Without a frame count or a script nothing would ever end the run: draw one frame.
  if (!options_.frames && options_.scriptPath.empty()) options_.frames = 1;
}

bool HeadlessRunner::open(int& width, int& height) {
  Clock::useManualTime(options_.wallStart.value_or(kWallStart));
  // Pages are journaled, never opened.
  NativeApplication::setLauncher(OutsideServices::recordingPageOpener());
  if (options_.width > 0 && options_.height > 0) {
    width = options_.width;
    height = options_.height;
  }
  return true;
}

}  // namespace platform
