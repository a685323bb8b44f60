// The campaign reader and the rules of a level's limit and task.
#include <gtest/gtest.h>

#include "../DataFixture.h"
#include "data/experiment/ExperimentResources.h"
#include "data/restrictions/BallRestriction.h"
#include "data/restrictions/TimeRestriction.h"
#include "data/tasks/TaskCollectable.h"
#include "data/tasks/TaskType.h"
#include "platform/core/Trace.h"
#include "tarnquill/utils/EnumCodes.h"

using namespace pelloria;
using pelloria::testing::DataFixture;

namespace {

class LevelResourcesTest : public DataFixture {};

// Checks both the type code and the concrete class of the objects, since callers can depend on
// either.
TEST_F(LevelResourcesTest, TasksAndLimitsOfTheLevels) {
  struct Row {
    int experiment, level;
    int taskType;
    int taskAmount;  // -1: a task without an amount
    int limitType;
    int limit;  // shots, or milliseconds
  };
  // The expected limits are in the unit the objects count in: the last but one row is 30 seconds
  // in the campaign and 30000 milliseconds here.
  const Row rows[] = {
      {0, 0, 3, -1, 0, 0},     // clear, laser
      {0, 3, 3, -1, 1, 8},     // clear, 8 shots
      {0, 4, 2, 2000, 0, 0},   // score 2000, laser
      {0, 7, 2, 3000, 1, 37},  // score 3000, 37 shots
      {0, 9, 2, 3000, 1, 45},  // score 3000, 45 shots
      {1, 0, 1, 5, 2, 30000},  // 5 flies, 30 seconds
      {1, 3, 3, -1, 0, 0},     // no task: clear; limit of type 0
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.experiment << "-" << r.level);
    auto task = LevelResources::getLevelTask(r.experiment, r.level);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(tarnquill::toCode(task->type()), r.taskType);
    auto* collectable = dynamic_cast<TaskCollectable*>(task.get());
    // The cast must succeed exactly for the tasks with an amount, so -1 in the table also demands
    // that the task is not a collectable one.
    EXPECT_EQ(collectable != nullptr, r.taskAmount >= 0);
    if (collectable) {
      EXPECT_EQ(collectable->amount(), r.taskAmount);
    }
    auto limit = LevelResources::getLevelRestriction(r.experiment, r.level);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(tarnquill::toCode(limit->type()), r.limitType);
    EXPECT_EQ(limit->limit(), r.limit);
    EXPECT_EQ(dynamic_cast<BallRestriction*>(limit.get()) != nullptr, r.limitType == 1);
    EXPECT_EQ(dynamic_cast<TimeRestriction*>(limit.get()) != nullptr, r.limitType == 2);
  }
  // Each call makes a new object.
  EXPECT_NE(LevelResources::getLevelRestriction(0, 3), LevelResources::getLevelRestriction(0, 3));
}

TEST_F(LevelResourcesTest, IndicesOutsideTheCampaignAnswerNone) {
  // Experiment 0 ends at level 9 and experiment 1 at level 3. Experiment 2 exists but has no level
  // 0, and experiment 3 does not exist, so both steps of the lookup are covered.
  const std::pair<int, int> outside[] = {{0, 10}, {0, -1}, {1, 4}, {2, 0}, {3, 0}, {-1, 0}, {9, 14}};
  for (const auto& [e, l] : outside) {
    SCOPED_TRACE(::testing::Message() << e << "-" << l);
    EXPECT_EQ(LevelResources::getLevelResource(e, l), nullptr);
    EXPECT_EQ(LevelResources::getTitle(e, l), std::nullopt);
    EXPECT_EQ(LevelResources::getKeysNeededInLevel(e, l), 0);
    EXPECT_EQ(LevelResources::getLevelTask(e, l), nullptr);
    EXPECT_EQ(LevelResources::getLevelRestriction(e, l), nullptr);
  }
  EXPECT_EQ(LevelResources::getExperimentConfig(3), nullptr);
  EXPECT_EQ(LevelResources::getExperimentConfig(-1), nullptr);
  ASSERT_NE(LevelResources::getExperimentConfig(2), nullptr);
  EXPECT_EQ(LevelResources::getTitle(0, 9), std::optional<std::string>("10"));
  EXPECT_EQ(LevelResources::getTitle(1, 1), std::nullopt);  // an entry without a title
  EXPECT_EQ(LevelResources::getDescription(1, 0), std::optional<std::string>("free the spiders"));
  EXPECT_EQ(LevelResources::getKeysNeededInLevel(0, 9), 3);
  EXPECT_EQ(LevelResources::getKeysInExperiment(1), 3);
  EXPECT_EQ(LevelResources::getKeysInExperiment(0), 3);
  EXPECT_EQ(LevelResources::getExperimentsConfig().size(), 3u);
}

// The same unreadable campaign has two outcomes: reading the whole list throws, while a lookup of
// one level catches the error, answers null and leaves a trace that names the file.
TEST_F(LevelResourcesTest, ABrokenCampaignIsAnErrorForTheRegistryAndNoneForLookups) {
  EmbeddedFiles::setOverride(LevelResources::CAMPAIGN_FILE, std::string("{\"experiments\": 5}"));
  // The reset follows the override, so that the next read takes the replaced campaign and not one
  // already loaded.
  LevelResources::reset();
  EXPECT_THROW(LevelResources::getExperimentsConfig(), DataFileError);
  platform::Trace::startCapture();
  EXPECT_EQ(LevelResources::getLevelTask(0, 0), nullptr);
  EXPECT_TRUE(platform::Trace::capturedContains("experiments_config"));
  platform::Trace::stopCapture();
}

TEST_F(LevelResourcesTest, TheLongestTimeLimitStillCountsInMilliseconds) {
  EmbeddedFiles::setOverride(LevelResources::CAMPAIGN_FILE, std::string(R"({"experiments": [{"levels": [
      {"restriction": {"type": 2, "amount": 2147483}}, {"restriction": {"type": 2, "amount": 2147484}}]}]})"));
  LevelResources::reset();
  // 2147483 * 1000 = 2147483000 still fits a 32-bit int, whose maximum is 2147483647. One second
  // more would be 2147484000, which does not.
  EXPECT_EQ(LevelResources::getLevelRestriction(0, 0)->limit(), 2147483000);
  // Refused by the registry at start-up; a lookup alone gives the laser line, never a wrapped sum.
  platform::Trace::startCapture();
  EXPECT_EQ(LevelResources::getLevelRestriction(0, 1)->type(), RestrictionType::TYPE_LASER);
  EXPECT_TRUE(platform::Trace::capturedContains("the time limit 2147484 s is out of range"));
  platform::Trace::stopCapture();
}

// Follows one time limit through running, running out, a bonus and a reset. The updates are
// elapsed milliseconds and add up: 14500 + 15500 reaches the limit of 30000 exactly.
TEST_F(LevelResourcesTest, TimeLimit) {
  TimeRestriction time(30 * 1000);
  EXPECT_EQ(time.totalTime(), 30000);
  EXPECT_EQ(time.secondsLeft(), 30);
  time.update(14500);
  EXPECT_EQ(time.secondsLeft(), 15);  // 15.5 seconds left, the fraction dropped
  time.update(15500);
  EXPECT_EQ(time.amountLeft(), 0);
  EXPECT_TRUE(time.isLimitReached());
  time.update(1000);
  EXPECT_EQ(time.amountLeft(), 0);  // never below 0
  time.addLimit(5000);              // an extra-time booster on a used-up limit
  EXPECT_EQ(time.totalTime(), 35000);
  // The time counted goes on past the limit even though the amount left stops at 0. The extra 1000
  // therefore comes off the bonus: 35000 - 31000 = 4000 left, not 5000.
  EXPECT_EQ(time.currentAmount(), 31000);
  EXPECT_EQ(time.amountLeft(), 4000);
  EXPECT_FALSE(time.isLimitReached());
  time.reset();
  // The reset takes away both the elapsed time and the bonus, so the limit is 30000 again.
  EXPECT_EQ(time.limit(), 30000);
  EXPECT_EQ(time.currentAmount(), 0);
}

TEST_F(LevelResourcesTest, ShotsAndLaserLimits) {
  BallRestriction shots(8);
  shots.update(100000);  // frames do not count shots
  EXPECT_EQ(shots.currentAmount(), 0);
  // Shots are set from outside instead of by update(). With 8 used of 8 the limit is reached, and
  // a bonus of 5 makes it 13 - 8 = 5 left.
  shots.setCurrentAmount(8);
  EXPECT_TRUE(shots.isLimitReached());
  shots.addLimit(5);
  EXPECT_EQ(shots.amountLeft(), 5);
  EXPECT_FALSE(shots.isLimitReached());

  // A limit of 0 is never reached, whatever the amount or the bonus.
  Restriction laser(RestrictionType::TYPE_LASER);
  BallRestriction none(0);
  // The cast gives both elements of the braced list the same pointer type, without which the loop
  // would not compile.
  for (Restriction* r : {&laser, static_cast<Restriction*>(&none)}) {
    r->setCurrentAmount(1000);
    EXPECT_FALSE(r->isLimitReached());
    r->addLimit(3);
    EXPECT_FALSE(r->isLimitReached());
  }

  struct Row {
    int type, booster;
  };
  // Each limit type has its matching booster, and -1 means there is none. The method of the object
  // and the static function must agree.
  for (const Row& r : {Row{0, 102}, Row{1, 100}, Row{2, 101}, Row{10, 103}, Row{11, -1}, Row{3, -1}}) {
    const auto kind = tarnquill::fromCode<RestrictionType::Kind>(r.type);
    EXPECT_EQ(Restriction(kind).getBoosterLevelForRestriction(), r.booster) << r.type;
    EXPECT_EQ(RestrictionType::getBoosterLevelForRestrictionType(kind), r.booster);
  }
}

TEST_F(LevelResourcesTest, ExperimentNamesAndPictures) {
  // Until this test installs a string hook the text part is empty, which leaves only the space and
  // the number. The number is the index plus one.
  EXPECT_EQ(ExperimentResources::getName(0), " 1");
  DataHooks::current().getString = [](std::string_view id) -> std::optional<std::string> {
    if (id == "mapExperimentText") return "Experiment";
    return std::nullopt;
  };
  EXPECT_EQ(ExperimentResources::getName(0), "Experiment 1");
  EXPECT_EQ(ExperimentResources::getName(8), "Experiment 9");
  EXPECT_EQ(ExperimentResources::getClipName(0), std::optional<std::string>("experimentImage_1"));
  EXPECT_EQ(ExperimentResources::getClipName(8), std::optional<std::string>("experimentImage_9"));
  // Pictures exist for indices 0 to 8, named 1 to 9. An index outside that range gives no name,
  // whereas getName has no need of a picture.
  EXPECT_EQ(ExperimentResources::getClipName(9), std::nullopt);
  EXPECT_EQ(ExperimentResources::getClipName(-1), std::nullopt);
  EXPECT_EQ(ExperimentResources::getDescription(0), std::nullopt);
}

}  // namespace
