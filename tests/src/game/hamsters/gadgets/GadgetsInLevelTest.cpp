// The gadgets as the level controller plays them: the Tesla strike takes exactly its row and
// what hung from it, and a pause holds every hamster's clock.
#include <gtest/gtest.h>

#include "data/hamster/Hamster.h"
#include "game/LevelManager.h"
#include "game/gamefield/GameField.h"
#include "support/LevelDriver.h"

namespace pelloria::test {
namespace {

LevelSpec spec(std::vector<std::string> rows, int bonusHamster = -1) {
  LevelSpec s;
  s.taskType = 2;
  s.taskAmount = 100000;
  s.rows = std::move(rows);
  s.firstBalls = "GB";
  s.bonusHamster = bonusHamster;
  s.file["rainbowChance"] = 0;
  return s;
}

TEST(GadgetsInLevel, TheTeslaStrikeTakesItsRowAndWhatHungFromIt) {
  LevelDriver driver({spec({"SSSSSSSSSSS", "SSSSSSSSSSS", "GGGGGGGGGGG", "B.........."}, 2)});
  driver.startPlay();
  EXPECT_TRUE(driver.screen().standInHamster(2).shown) << "lent for the level";
  driver.controller().onTeslaActivated();
  EXPECT_EQ(driver.state(), LevelManager::STATE_TESLA_ACTION);
  driver.controller().onTeslaShoot(2);
  ASSERT_TRUE(driver.settle());
  // Row 2 is gone, the blue ball that hung from it falls, the rows above stay.
  EXPECT_EQ(driver.fieldText(), (std::vector<std::string>{"SSSSSSSSSSS", "SSSSSSSSSSS"}));
  const auto& calls = driver.screen().standInHamster(2).calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "startCharging"), 2) << "at play and after the strike";
  EXPECT_EQ(driver.state(), LevelManager::STATE_WAITING_FOR_USER_ACTION);
}

TEST(GadgetsInLevel, APauseHoldsEveryHamstersClockAndTheLoanEndsWithTheLevel) {
  LevelDriver driver({spec({"SSSSSSSSSSY"}, 3)});
  driver.startPlay();
  driver.step(1000);
  std::vector<int64_t> before;
  for (int i = 0; i < 4; ++i) before.push_back(driver.screen().standInHamster(i).updatedMillis);
  EXPECT_GT(before[3], 0);
  driver.controller().pauseGame();
  driver.step(5000);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(driver.screen().standInHamster(i).updatedMillis, before[static_cast<size_t>(i)]) << i;
  driver.controller().unpauseGame();
  driver.step(100);
  EXPECT_GT(driver.screen().standInHamster(3).updatedMillis, before[3]);
  ASSERT_TRUE(driver.screen().standInHamster(3).hamster());
  EXPECT_TRUE(driver.screen().standInHamster(3).hamster()->bonusUnlock);
  driver.controller().stopGame();
  EXPECT_FALSE(driver.screen().standInHamster(3).hamster()->bonusUnlock);
}

}  // namespace
}  // namespace pelloria::test
