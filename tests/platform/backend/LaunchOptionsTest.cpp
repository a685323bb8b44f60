// The game binary's command line: every option, both value forms, and the errors.
#include "platform/backend/LaunchOptions.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LaunchOptionsTest, ReadsEveryOption) {
  // The list mixes "--name value" with "--name=value" on purpose, and switches such as --headless
  // stand between options that take a value, so a switch that swallowed the next argument would
  // show.
  auto r = LaunchOptions::parse({"--headless", "--draw-every-frame", "--frames", "120", "--script=s.txt",
                                 "--screenshot", "out.png", "--data-dir", "/tmp/d", "--seed=42", "--size", "600x900",
                                 "--level", "2-15", "--serverURL=http://localhost:8080/x", "--services", "road.json",
                                 "--clock=2015-04-01T09:00:00Z", "--full-redraw"});
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.drawEveryFrame);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.scriptPath, "s.txt");
  EXPECT_EQ(o.screenshotPath, "out.png");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.width, 600);
  EXPECT_EQ(o.height, 900);
  EXPECT_EQ(o.level, "2-15");
  EXPECT_EQ(o.serverURL, "http://localhost:8080/x");
  EXPECT_EQ(o.servicesPath, "road.json");
  // The instant in UTC milliseconds since the Unix epoch: 1427878800 seconds is 09:00 on 1 April
  // 2015.
  EXPECT_EQ(o.wallStart, 1427878800000LL);
  EXPECT_TRUE(o.fullRedraw);

  // Without arguments the frame count, seed and clock stay unset and are not 0, so a caller can
  // tell "--seed=0" from no seed at all. A width of 0 stands for no size given.
  auto defaults = LaunchOptions::parse(std::vector<std::string>{});
  ASSERT_TRUE(defaults.ok());
  EXPECT_FALSE(defaults.options.headless);
  EXPECT_FALSE(defaults.options.fullRedraw);
  EXPECT_FALSE(defaults.options.drawEveryFrame);
  EXPECT_FALSE(defaults.options.frames.has_value());
  EXPECT_FALSE(defaults.options.seed.has_value());
  EXPECT_EQ(defaults.options.width, 0);
  EXPECT_TRUE(defaults.options.servicesPath.empty());
  EXPECT_FALSE(defaults.options.wallStart.has_value());
}

TEST(LaunchOptionsTest, RejectsBadCommandLines) {
  // The rows cover missing and empty values, numbers that are negative or not numeric, a size
  // without exactly two sides, level parts that are zero, absent or not numeric, a value given to
  // a switch, and stray words.
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"},        {"--frames", "-1"},  {"--frames", "ten"},  {"--seed", "-3"},     {"--size", "800"},
      {"--size", "0x100"}, {"--size", "8x8x8"}, {"--level", "0-1"},   {"--level", "3"},     {"--level", "a-b"},
      {"--headless=yes"},  {"--bogus"},         {"--screenshot", ""}, {"--script="},        {"extra"},
      {"--services"},      {"--services="},     {"--clock"},          {"--full-redraw=no"}, {"--draw-every-frame=1"},
  };
  for (const auto& args : cases) {
    // Several rows hold a single argument, so the second is read only when it exists.
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    auto r = LaunchOptions::parse(args);
    EXPECT_FALSE(r.ok());
  }
}

TEST(LaunchOptionsTest, TheClockIsAnIsoDateForHeadlessRunsOnly) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  };
  // The second row puts --clock before --headless, so whether the two go together cannot be
  // decided until all arguments are read. Month 13 has the right shape but is no date, and gets
  // the same error as plain words.
  const std::vector<Case> cases = {
      {{"--headless", "--clock", "2015-04-01T09:00:00Z"}, ""},
      {{"--clock=2015-04-01T11:00:00+02:00", "--headless"}, ""},
      {{"--headless", "--clock", "2015-04-01"}, ""},
      {{"--headless", "--clock", "April 1st"},
       "--clock needs an ISO 8601 date, such as 2015-04-01T09:00:00Z, not \"April 1st\""},
      {{"--headless", "--clock", "2015-13-01T09:00:00Z"},
       "--clock needs an ISO 8601 date, such as 2015-04-01T09:00:00Z, not \"2015-13-01T09:00:00Z\""},
      {{"--clock", "2015-04-01T09:00:00Z"}, "--clock needs --headless (a window runs on the real clock)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    auto r = LaunchOptions::parse(c.args);
    // Compares the full text, and an empty error means accepted, so this one line covers both
    // outcomes.
    EXPECT_EQ(r.error, c.error);
    if (c.error.empty()) {
      EXPECT_TRUE(r.options.wallStart.has_value());
    }
  }
}

}  // namespace
}  // namespace platform
