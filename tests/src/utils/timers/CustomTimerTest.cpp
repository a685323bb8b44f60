// The frame-fed countdown: when it fires, how it repeats, and how ready it reads.
#include "utils/timers/CustomTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelloria {
namespace {

TEST(CustomTimer, FiresInTheUpdateThatReachesZeroAndCarriesTheOvershoot) {
  struct Row {
    const char* what;
    double period;
    int repeats;
    double step;
    int updates;
    std::vector<int> firedIn;  // update numbers, from 1
    bool startedAtEnd;
  };
  // 10000 / 16 is exactly 625 updates. With a period of 1000 and steps of 300, update 4 reaches
  // 1200 and carries 200 over, so the next periods end at 2100 and 3000, in updates 7 and 10. A
  // step of 350 covers several periods of 100 but fires once. A repeat count of 0 means endless.
  const Row rows[] = {
      {"one repeat at 16 ms a frame", 10000, 1, 16, 700, {625}, false},
      {"endless, overshoot carried", 1000, 0, 300, 10, {4, 7, 10}, true},
      {"three repeats", 1000, 3, 500, 10, {2, 4, 6}, false},
      {"at most once per update", 100, 0, 350, 3, {1, 2, 3}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<int> fired;
    int update = 0;
    CustomTimer timer(
        row.period, [&] { fired.push_back(update); }, row.repeats);
    timer.update(row.step);  // not started: nothing
    // A timer that has not been started reads as fully ready; starting it brings this to 0.
    EXPECT_EQ(timer.percentsReady(), 1);
    timer.start();
    EXPECT_EQ(timer.percentsReady(), 0);
    // The callback captures the loop variable itself, so it notes the number of the update it
    // fires in.
    for (update = 1; update <= row.updates; ++update) timer.update(row.step);
    EXPECT_EQ(fired, row.firedIn);
    EXPECT_EQ(timer.currentCount, static_cast<int>(row.firedIn.size()));
    EXPECT_EQ(timer.isStarted(), row.startedAtEnd);
  }
}

TEST(CustomTimer, ReadinessAndResets) {
  CustomTimer timer(1000);
  timer.start();
  timer.update(250);
  EXPECT_DOUBLE_EQ(timer.percentsReady(), 0.25);
  timer.reset();  // keeps running
  EXPECT_TRUE(timer.isStarted());
  EXPECT_EQ(timer.percentsReady(), 0);
  timer.stop();
  timer.update(5000);
  EXPECT_EQ(timer.currentCount, 0);
  // The new period leaves the running countdown alone: currentTime stays at 1000 until start(),
  // which also resets, loads 2000.
  timer.setMaxTime(2000);  // from the next reset on
  EXPECT_EQ(timer.currentTime, 1000);
  timer.start();
  EXPECT_EQ(timer.currentTime, 2000);
  // A period of 0 reads as ready instead of dividing by zero.
  CustomTimer none(0);
  EXPECT_EQ(none.percentsReady(), 1);
}

}  // namespace
}  // namespace pelloria
