// The progress clip: a fraction as a frame between two labels.
#include "utils/viewmanagers/ProgressClip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Clip.h"
#include "support/TestClips.h"

namespace pelloria {
namespace {

// Checks how a fraction between two frame labels becomes a frame of a stopped clip. Every row gets
// a fresh 120-frame clip and bar, so no row starts from the frame the row before left behind.
TEST(ProgressClip, AFractionStopsOnItsFrame) {
  struct Row {
    const char* start;
    const char* end;
    double fraction;
    int frame;
  };
  // Halfway from 1 to 100 is 50.5 and lands on 51; 0.999 gives 99.9 and lands on 100.
  const Row rows[] = {
      {"start", "end", 0, 1},     {"start", "end", 0.5, 51},         {"start", "end", 1, 100},
      {"start", "end", 1.5, 100}, {"start", "end", 0.999, 100},      {"mid", "end", 0, 40},
      {"mid", "end", 0.5, 70},    {"start", "end", std::nan(""), 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.start) + " " + std::to_string(row.fraction));
    auto clip = test::labelledClip(120, {{"start", 1}, {"mid", 40}, {"end", 100}});
    ProgressClip bar(clip, row.start, row.end);
    EXPECT_FALSE(clip->isPlaying());
    bar.setProgress(row.fraction);
    EXPECT_EQ(clip->currentFrame(), row.frame);
    EXPECT_FALSE(clip->isPlaying());
  }
}

}  // namespace
}  // namespace pelloria
