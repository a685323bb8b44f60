// Shared set-up of the platform tests: manual time from 0, nothing left playing, traces kept.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Trace.h"
#include "platform/display/Ticker.h"
#include "platform/time/Clock.h"

namespace platform::testing {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::useManualTime(0);
    Ticker::reset();
    Trace::startCapture();
  }
  void TearDown() override {
    Ticker::reset();
    Trace::stopCapture();
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) Ticker::tick();
  }
};

}  // namespace platform::testing
