// The level field files: names, loading anew each time, none outside the 125 levels, and a
// value out of range refused with the file's name.
#include <gtest/gtest.h>

#include "../DataFixture.h"
#include "platform/core/Trace.h"

using namespace pelloria;
using pelloria::testing::DataFixture;

namespace {

// Checks how a zero-based experiment and level number become a file name and then a loaded level.
// The tests put JSON text in place of a level's file through EmbeddedFiles, call loadLevel, and
// compare the returned object with loadedLevel, the shared record of the last load. A failed load
// empties that record. Refusals are also read back from the trace, so capturing has to begin
// before the load.
class LevelsDataTest : public DataFixture {};

TEST_F(LevelsDataTest, NamesOfTheLevelFiles) {
  int count = 0;
  for (int e = 0; e < 9; ++e) {
    // File names count from one while the arguments count from zero, so (2, 0) gives
    // level3-1_config. The walk shows that the table of level counts, the name lookup and the
    // total agree.
    for (int l = 0; l < LevelsData::LEVELS_IN_EXPERIMENT[static_cast<size_t>(e)]; ++l) {
      ASSERT_TRUE(LevelsData::getLevelFileName(e, l).has_value());
      ++count;
    }
  }
  EXPECT_EQ(count, LevelsData::TOTAL_LEVELS);
  EXPECT_EQ(LevelsData::getLevelFileName(0, 0), std::optional<std::string>("level1-1_config"));
  EXPECT_EQ(LevelsData::getLevelFileName(0, 9), std::optional<std::string>("level1-10_config"));
  EXPECT_EQ(LevelsData::getLevelFileName(2, 0), std::optional<std::string>("level3-1_config"));
  EXPECT_EQ(LevelsData::getLevelFileName(8, 14), std::optional<std::string>("level9-15_config"));
  // These pairs lie just past an edge: (0, 10) follows level1-10, (8, 15) follows level9-15, and
  // (9, 0) follows the ninth experiment.
  const std::pair<int, int> outside[] = {{0, 10}, {1, 10}, {8, 15}, {9, 0}, {-1, 0}, {0, -1}};
  for (const auto& [e, l] : outside) EXPECT_EQ(LevelsData::getLevelFileName(e, l), std::nullopt) << e << "-" << l;
}

TEST_F(LevelsDataTest, LoadingGivesSeparateObjects) {
  EXPECT_EQ(LevelsData::loadedLevel(), nullptr);
  EmbeddedFiles::setOverride(
      "level2-3_config",
      std::string(R"({"gameField": [[{"type": 1, "color": 2}, null]], "scrollSpeed": 0.001, "firstBalls": []})"));
  auto first = LevelsData::loadLevel(1, 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LevelsData::loadedLevel(), first);
  EXPECT_DOUBLE_EQ((*first)["scrollSpeed"].get<double>(), 0.001);
  (*first)["scrollSpeed"] = 0.5;
  // The 0.5 written above stays in the first object; this load gives 0.001 again, so edits to a
  // loaded level do not reach later loads.
  auto second = LevelsData::loadLevel(1, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_DOUBLE_EQ((*second)["scrollSpeed"].get<double>(), 0.001);
  EXPECT_EQ(LevelsData::loadedLevel(), second);
}

TEST_F(LevelsDataTest, NoneOutsideTheLevelsOrForABrokenFile) {
  EmbeddedFiles::setOverride("level1-1_config", std::string(R"({"scrollSpeed": 0})"));
  EmbeddedFiles::setOverride("level1-2_config", std::string(R"({"scrollSpeed": )"));
  EmbeddedFiles::setOverride("level1-3_config", std::string(R"([1, 2])"));
  EmbeddedFiles::setOverride("level1-4_config", std::nullopt);
  platform::Trace::startCapture();
  struct Row {
    int e, l;
    const char* traced;
  };
  for (const Row& r : {Row{9, 0, "no level 9-0"}, Row{0, 10, "no level 0-10"}, Row{-1, 0, "no level -1-0"},
                       Row{0, 1, "level1-2_config"}, Row{0, 2, "level1-3_config"}, Row{0, 3, "level1-4_config"}}) {
    // A good load comes before each bad one, so loadedLevel holds a level that the failure must
    // clear. Without it the null check could pass on a null left by the row before.
    ASSERT_NE(LevelsData::loadLevel(0, 0), nullptr);
    EXPECT_EQ(LevelsData::loadLevel(r.e, r.l), nullptr) << r.traced;
    EXPECT_EQ(LevelsData::loadedLevel(), nullptr) << r.traced;  // the previous level is not kept
    EXPECT_TRUE(platform::Trace::capturedContains(r.traced)) << r.traced;
  }
  platform::Trace::stopCapture();
}

TEST_F(LevelsDataTest, ARainbowChanceOutsideItsPercentIsAnErrorNamingTheFile) {
  struct Row {
    const char* chance;
    bool loads;
  };
  // The text goes into the JSON as it stands, so "15" in quotes is a string and true a boolean,
  // and neither passes as a percent. Both ends, 0 and 100, are allowed, and null loads too.
  const Row rows[] = {{"0", true},   {"40", true},    {"100", true},     {"null", true}, {"101", false},
                      {"-1", false}, {"1e30", false}, {"\"15\"", false}, {"true", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chance);
    platform::Trace::startCapture();
    EmbeddedFiles::setOverride(
        "level2-1_config", std::string(R"({"scrollSpeed": 0, "firstBalls": [], "rainbowChance": )") + row.chance + "}");
    EXPECT_EQ(LevelsData::loadLevel(1, 0) != nullptr, row.loads);
    if (!row.loads) {
      EXPECT_TRUE(platform::Trace::capturedContains("data file \"level2-1_config\": rainbowChance")) << row.chance;
      EXPECT_TRUE(platform::Trace::capturedContains("out of range"));
    }
    platform::Trace::stopCapture();
  }
}

}  // namespace
