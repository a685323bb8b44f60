// The initialisation queue: one function a frame, its progress, its end and a failing step.
#include "utils/FunctionsRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/Ticker.h"
#include "platform/time/Clock.h"

namespace pelloria {
namespace {

// The functions and the event listeners write to the same log as "name@frame", so a single
// comparison checks both the order of calls and the frame in which each one came.
class FunctionsRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected logs count frames from 0, so the clock and the ticker are put back before each
    // test.
    platform::Clock::useManualTime(0);
    platform::Ticker::reset();
    for (const char* event :
         {FunctionsRunner::EVENT_PROGRESS, FunctionsRunner::EVENT_LOADED, FunctionsRunner::EVENT_FAILED}) {
      runner.addEventListener(event, tarnquill::ListenerId{this, event}, [this, event](const tarnquill::EventArgs& a) {
        // The runner may be known as the event's dispatcher or as its first argument; either is
        // accepted.
        EXPECT_TRUE(a.dispatcher() == &runner || (a.hasArguments() && a.get<FunctionsRunner*>(0) == &runner));
        log.push_back(std::string(event) + "@" + std::to_string(platform::Clock::frame()));
      });
    }
  }
  void TearDown() override { platform::Ticker::reset(); }
  FunctionsRunner::Function note(const std::string& name) {
    return [this, name] { log.push_back(name + "@" + std::to_string(platform::Clock::frame())); };
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) platform::Ticker::tick();
  }

  FunctionsRunner runner;
  std::vector<std::string> log;
};

// With nothing queued the end is reported inside runFunctions itself, still in frame 0, and the
// share reads 1 although there is no total to divide by.
TEST_F(FunctionsRunnerTest, AnEmptyQueueEndsWithinTheCall) {
  runner.runFunctions();
  EXPECT_EQ(log, (std::vector<std::string>{"EVENT_LOADED@0"}));
  EXPECT_DOUBLE_EQ(runner.loadedPercent(), 1);
}

TEST_F(FunctionsRunnerTest, OneFunctionAFrameStartingAFrameLaterWithTheEndInTheLastFrame) {
  runner.addFunctions({note("a"), note("b")});
  runner.addFunction(note("c"));
  runner.runFunctions();
  EXPECT_TRUE(log.empty()) << "nothing runs within the call";
  EXPECT_DOUBLE_EQ(runner.loadedPercent(), 0);
  ticks(1);
  EXPECT_DOUBLE_EQ(runner.loadedPercent(), 1.0 / 3);
  // Two more ticks would finish the queue; the other three show that nothing is sent after the
  // end.
  ticks(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a@1", "EVENT_PROGRESS@1", "b@2", "EVENT_PROGRESS@2", "c@3",
                                           "EVENT_PROGRESS@3", "EVENT_LOADED@3"}));
  EXPECT_EQ(runner.totalFunctions, 3);
  EXPECT_EQ(runner.ranFuntions, 3);
}

TEST_F(FunctionsRunnerTest, FunctionsAddedWhileRunningStillRunButPassTheCount) {
  // The total is taken as 1 when the run starts, so after the late function the share is 2 / 1 =
  // 2. The end still waits for it and comes in frame 2.
  runner.addFunction([this] { runner.addFunction(note("late")); });
  runner.runFunctions();
  ticks(3);
  EXPECT_EQ(log, (std::vector<std::string>{"EVENT_PROGRESS@1", "late@2", "EVENT_PROGRESS@2", "EVENT_LOADED@2"}));
  EXPECT_DOUBLE_EQ(runner.loadedPercent(), 2) << "the share was counted at the start";
}

TEST_F(FunctionsRunnerTest, AFunctionThatThrowsStopsTheQueueUnfinished) {
  // The throw in frame 2 brings EVENT_FAILED in place of a progress event, and neither "c" nor
  // EVENT_LOADED follows in the remaining ticks.
  runner.addFunctions({note("a"), [] { throw std::runtime_error("no art for the shop"); }, note("c")});
  runner.runFunctions();
  ticks(10);
  EXPECT_EQ(log, (std::vector<std::string>{"a@1", "EVENT_PROGRESS@1", "EVENT_FAILED@2"}));
  EXPECT_TRUE(runner.failed());
  EXPECT_EQ(runner.lastError(), "no art for the shop");
  // The throwing function has already left the queue, as "a" has, so only "c" remains.
  EXPECT_EQ(runner.functions.size(), 1u) << "what was not run stays queued";
}

}  // namespace
}  // namespace pelloria
