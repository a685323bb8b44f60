// The brief before play, the step-by-step tutorial over the running level, and a hamster's
// tutorial when its gadget is charged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tutorial/TutorialManager.h"
#include "support/LevelDriver.h"

namespace pelloria::test {
namespace {

std::vector<LevelSpec> campaign(int levels, int bonusHamster = -1) {
  std::vector<LevelSpec> specs;
  for (int i = 0; i < levels; ++i) {
    LevelSpec spec;
    spec.taskType = 2;
    spec.taskAmount = 100000;
    spec.rows = {"SSSSSSSSSSY"};
    spec.firstBalls = "GGGGGGGGGG";
    spec.bonusHamster = bonusHamster;
    specs.push_back(spec);
  }
  return specs;
}

TEST(LevelBrief, ADueTutorialComesBeforeTheGoalPopupAndOnlyOnce) {
  LevelDriver driver(campaign(3));
  driver.enableTutorials();
  driver.build(2);
  driver.brief();
  EXPECT_EQ(driver.screens().calls, std::vector<std::string>{"tutorial 2"});
  EXPECT_TRUE(driver.controller().tutorialShown());
  EXPECT_FALSE(driver.screen().goalPopup);
  driver.answerBrief();
  EXPECT_TRUE(driver.screen().goalPopup);
  EXPECT_FALSE(driver.controller().tutorialShown());
  // The same level again: the tutorial was shown, the goal popup comes at once.
  driver.build(2);
  driver.screen().goalPopup = false;
  driver.brief();
  EXPECT_EQ(driver.screens().calls.size(), 1u);
  EXPECT_TRUE(driver.screen().goalPopup);
}

TEST(LevelBrief, TheStepByStepTutorialRunsOverTheLevelWithoutPausingIt) {
  LevelDriver driver(campaign(1));
  driver.enableTutorials();
  driver.startPlay(0);
  EXPECT_EQ(driver.screens().calls, std::vector<std::string>{"customTutorial"});
  EXPECT_TRUE(driver.controller().tutorialShown());
  EXPECT_FALSE(driver.controller().isPause);
  driver.screens().hideCustomTutorial();
  EXPECT_FALSE(driver.controller().tutorialShown());
  EXPECT_TRUE(driver.controller().isGamePlaying);
}

TEST(LevelBrief, AChargedGadgetOfAHamsterTakingPartPausesForItsTutorial) {
  // Runner lent for the level.
  LevelDriver driver(campaign(1, 1));
  driver.enableTutorials();
  driver.startPlay(0);
  driver.screens().calls.clear();
  driver.screens().hideCustomTutorial();
  driver.screen().standInHamster(1).announceAction();
  EXPECT_EQ(driver.screens().calls, std::vector<std::string>{"tutorial 54"});
  EXPECT_TRUE(driver.controller().isPause);
  EXPECT_TRUE(driver.controller().tutorialShown());
  driver.answerBrief();
  EXPECT_FALSE(driver.controller().isPause);
  EXPECT_FALSE(driver.controller().tutorialShown());
  // Shown once; and a hamster that takes no part announces nothing that is answered.
  driver.screen().standInHamster(1).announceAction();
  driver.screen().standInHamster(2).announceAction();
  EXPECT_EQ(driver.screens().calls.size(), 1u);
  EXPECT_FALSE(driver.controller().isPause);
}

}  // namespace
}  // namespace pelloria::test
