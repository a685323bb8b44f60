// The goal popup: its texts and pictures per task and limit, taps heard only after the show
// animation, the ten seconds after it, the level started once it has hidden, and destroy.
#include "screens/level/LevelTaskScreen.h"

#include "data/level/LevelProgress.h"
#include "platform/store/LocalStore.h"
#include "resources/StringsManager.h"
#include "support/TempDir.h"
#include "src/screens/level/LevelScreenFixture.h"

namespace pelloria::testing {
namespace {

class LevelTaskScreenTest : public LevelScreenTest {
 protected:
  LevelTaskScreen& popup() { return *screen->levelTaskScreen; }
  std::string text(const char* name) { return HudText::find(popup().viewComponent, name).text(); }
  bool textShown(const char* name) { return HudText::find(popup().viewComponent, name).visible(); }
  int pictures(const char* holder) {
    return popup().viewComponent->getChildByNameAs<platform::Container>(holder)->numChildren();
  }
  void show(int experiment, int levelNumber) {
    progress = std::make_unique<LevelProgress>(experiment, levelNumber);
    screen->showStartScreen(*progress);
  }
  // Frames until the popup's show animation has ended.
  int framesToShown() { return popup().popupView()->frameOfLabel("shown"); }
  std::unique_ptr<LevelProgress> progress;
};

TEST_F(LevelTaskScreenTest, TheTaskAndTheLimitWithTheirPictures) {
  show(1, 0);  // free 5 spiders, the laser alone
  EXPECT_EQ(text("taskText"), "Free 5 little prisoners from the balls!");
  EXPECT_EQ(pictures("taskContainer"), 1);
  EXPECT_FALSE(textShown("limitationText")) << "a field that does not lower has no limit to tell";
  EXPECT_EQ(pictures("limitContainer"), 0);

  field->setMoveDownSpeed(0.002);
  show(1, 0);
  EXPECT_TRUE(textShown("limitationText"));
  EXPECT_EQ(text("limitationText"), "Don't let the balls reach the laser!");
  EXPECT_EQ(pictures("limitContainer"), 1);
  EXPECT_EQ(pictures("taskContainer"), 1) << "the pictures are replaced, not added";

  progress = std::make_unique<LevelProgress>(0, 7);  // score 3000, 37 balls
  progress->restriction().addLimit(3);               // a friend's gift
  screen->showStartScreen(*progress);
  EXPECT_EQ(text("taskText"), "Score 3000 points!");
  EXPECT_EQ(text("limitationText"), "You have 40 balls.");

  progress = std::make_unique<LevelProgress>(2, 0);  // clear the field against the clock
  progress->restriction().addLimit(90000 - progress->restriction().limit());
  screen->showStartScreen(*progress);
  EXPECT_EQ(text("taskText"), "Clear the field of every ball!");
  EXPECT_EQ(text("limitationText"), "You have 1 min 30 s.");
}

TEST_F(LevelTaskScreenTest, TheTaskAndTheLimitOutliveTheTextListAfterALanguageChange) {
  // Shown once, then the language changes: the next show re-localises the popup, whose text
  // list would otherwise leave its field titles where the task and the limit stand.
  test::TempDir dir;
  platform::LocalStore::setDataDirectory(dir.path());
  {
    TranslationStrings strings;
    strings.setUp();
    show(0, 7);
    strings.setLocale("es");
    progress = std::make_unique<LevelProgress>(2, 0);
    screen->showStartScreen(*progress);
    EXPECT_EQ(text("taskText"), "¡Despeja el campo de todas las bolas!");
    EXPECT_EQ(pictures("taskContainer"), 1);
    EXPECT_NE(text("limitationText"), StringsLibrary::getString("limitationText").value_or(""));
    EXPECT_EQ(text("actionToProceed"), StringsLibrary::getString("actionToProceed").value_or("?"));
  }
  platform::LocalStore::closeAll();
}

TEST_F(LevelTaskScreenTest, PlaceholdersReplaceTheFirstCapitalOnly) {
  EXPECT_EQ(LevelTaskScreen::replacePlaceholder("N of N", 'N', 7), "7 of N");
  EXPECT_EQ(LevelTaskScreen::replacePlaceholder("no token", 'M', 7), "no token");
  EXPECT_EQ(LevelTaskScreen::replacePlaceholder("Набери N очков!", 'N', 2000), "Набери 2000 очков!");
}

TEST_F(LevelTaskScreenTest, ATapDuringTheShowAnimationIsIgnoredAndTheFirstTapAfterItStartsTheLevel) {
  show(0, 0);
  ticks(3);
  tap(400, 640);
  ticks(framesToShown() + 1);
  EXPECT_TRUE(popup().isWaiting());
  EXPECT_EQ(level->startNewGameCalls, 0);
  tap(400, 640);
  EXPECT_FALSE(popup().isWaiting());
  tap(400, 640);
  ticks(40);
  EXPECT_EQ(level->startNewGameCalls, 1) << "one hide, one start";
  EXPECT_FALSE(popup().popupView()->stage());
  EXPECT_FALSE(manager->isPopupScreenShown());
}

TEST_F(LevelTaskScreenTest, WithoutATapThePopupClosesTenSecondsAfterItsShowAnimation) {
  show(0, 0);
  ticks(framesToShown() + 1);
  ASSERT_TRUE(popup().isWaiting());
  ticks(590);  // 9.83 s
  EXPECT_TRUE(popup().isWaiting());
  ticks(12);
  EXPECT_FALSE(popup().isWaiting());
  ticks(40);
  EXPECT_EQ(level->startNewGameCalls, 1);
}

TEST_F(LevelTaskScreenTest, DestroyingThePopupDoesNotStartTheLevel) {
  for (int when : {2, 20, 30}) {  // showing, waiting, hiding
    SCOPED_TRACE(when);
    show(0, 0);
    ticks(when);
    if (when == 30) tap(400, 640);
    ticks(2);
    screen->stopGame();
    EXPECT_FALSE(popup().popupView()->stage());
    EXPECT_FALSE(manager->isPopupScreenShown());
    ticks(700);
    EXPECT_EQ(level->startNewGameCalls, 0);
  }
  // Shown again afterwards, it works as before.
  show(0, 0);
  ticks(framesToShown() + 1);
  tap(400, 640);
  ticks(40);
  EXPECT_EQ(level->startNewGameCalls, 1);
}

}  // namespace
}  // namespace pelloria::testing
