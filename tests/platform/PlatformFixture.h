// Shared set-up of the platform tests: the platform's statics started over, manual time from 0,
// traces kept.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/PlatformStatics.h"
#include "platform/core/Trace.h"
#include "platform/display/Ticker.h"
#include "platform/time/Clock.h"

namespace platform::testing {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetPlatformStatics();
    Clock::useManualTime(0);
    Trace::startCapture();
  }
  void TearDown() override { resetPlatformStatics(); }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) Ticker::tick();
  }
};

}  // namespace platform::testing
