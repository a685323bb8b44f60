// The tutorial popup before a level and on a hamster's first gadget press, the step-by-step
// tutorial over the running level, and the guide of the tutorials met.
#include "game/LevelManager.h"
#include "screens/tutorial/CustomTutorialView.h"
#include "src/screens/upgrades/MetaScreensFixture.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria::test {
namespace {

class TutorialScreensTest : public MetaScreensTest {
 protected:
  std::vector<LevelSpec> levels() const override {
    // Level 0-0 has the step-by-step basics, 0-2 the rainbow page; Runner is lent at 0-1.
    std::vector<LevelSpec> specs;
    for (int i = 0; i < 3; ++i) {
      LevelSpec spec;
      spec.taskType = 2;
      spec.taskAmount = 100000;
      spec.rows = {"SSSSSSSSSSY"};
      spec.firstBalls = "GGGGGGGGGG";
      if (i == 1) spec.bonusHamster = 1;
      specs.push_back(spec);
    }
    return specs;
  }
  Tutorial& tutorial(int id) { return *tutorials->getTutorial(id); }
  TutorialPopup& popup() { return *screens->tutorialScreen; }
  // A press and release on the play screen, below the overlay's boxes.
  void tapLevel() {
    stage->pointerDown(400, 980);
    stage->pointerUp(400, 980);
  }
};

TEST_F(TutorialScreensTest, ALevelsTutorialComesAtItsBriefAndNotAgainOnceShown) {
  driver->build(2);
  driver->brief();
  ASSERT_TRUE(onStage(popup()));
  EXPECT_EQ(popup().tutorial(), &tutorial(2));
  EXPECT_FALSE(driver->screen().goalPopup);
  ASSERT_TRUE(settled(popup()));
  EXPECT_TRUE(tutorial(2).active());
  EXPECT_TRUE(popup().okButton()->visible());
  tap(popup().okButton()->button());
  ASSERT_TRUE(hidden(popup()));
  EXPECT_TRUE(driver->screen().goalPopup);
  EXPECT_FALSE(driver->controller().tutorialShown());
  // Kept in the store, and not offered at the next try of the level.
  tutorials->load();
  EXPECT_TRUE(tutorial(2).active());
  driver->screen().goalPopup = false;
  driver->build(2);
  driver->brief();
  EXPECT_FALSE(onStage(popup()));
  EXPECT_TRUE(driver->screen().goalPopup);
}

TEST_F(TutorialScreensTest, TheStepByStepTutorialRunsOverThePlayingLevelAndTapsThroughCompleteItsSteps) {
  driver->startPlay(0);
  auto view = screens->customTutorialView;
  ASSERT_TRUE(view);
  EXPECT_TRUE(onStage(view->viewComponent));
  EXPECT_FALSE(driver->controller().isPause);
  EXPECT_TRUE(driver->controller().isGamePlaying);
  ASSERT_EQ(view->stepButtons().size(), 3u);
  EXPECT_FALSE(view->stepButtons()[0]->visible());
  EXPECT_FALSE(view->stepButtons()[1]->visible());
  EXPECT_TRUE(view->stepButtons()[2]->visible());
  for (int step = 0; step < 2; ++step) {
    ASSERT_TRUE(driver->stepUntil([&] { return view->waiting(); }, 2000));
    EXPECT_EQ(view->currentStep(), step);
    // A press alone does not complete the step; its release does.
    stage->pointerDown(400, 980);
    frames(1);
    EXPECT_EQ(view->currentStep(), step);
    stage->pointerUp(400, 980);
    EXPECT_FALSE(view->waiting());
  }
  ASSERT_TRUE(driver->stepUntil([&] { return view->waiting(); }, 2000));
  EXPECT_EQ(view->currentStep(), 2);
  tap(view->stepButtons()[2]);
  ASSERT_TRUE(driver->stepUntil([&] { return view->gone(); }, 2000));
  EXPECT_FALSE(onStage(view->viewComponent));
  EXPECT_TRUE(tutorial(0).active());
  EXPECT_FALSE(driver->controller().tutorialShown());
  EXPECT_FALSE(driver->controller().isPause);
  // Gone for good: a further tap changes nothing.
  tapLevel();
  EXPECT_TRUE(view->gone());
}

TEST_F(TutorialScreensTest, AHamstersTutorialPausesTheLevelUntilItsPageIsClosed) {
  driver->startPlay(1);
  ASSERT_TRUE(driver->controller().isGamePlaying);
  driver->screen().standInHamster(1).announceAction();
  ASSERT_TRUE(onStage(popup()));
  EXPECT_EQ(popup().tutorial(), &tutorial(54));
  EXPECT_TRUE(driver->controller().isPause);
  EXPECT_TRUE(popup().customShadeInUse());
  EXPECT_FALSE(popup().okButton()->visible());
  ASSERT_TRUE(settled(popup()));
  ASSERT_TRUE(popup().pageOkButton());
  tap(popup().pageOkButton());
  ASSERT_TRUE(hidden(popup()));
  EXPECT_FALSE(driver->controller().isPause);
  EXPECT_TRUE(tutorial(54).active());
  EXPECT_FALSE(popup().pageOkButton());
}

TEST_F(TutorialScreensTest, TheGuideListsOnlyTheTutorialsShownAndCountsThoseNotYetCentred) {
  for (int id : {3, 54, 100, 2}) tutorial(id).setActive(true);
  screens->showGuideScreen(false);
  auto& guide = *screens->guideScreen;
  ASSERT_EQ(guide.content().size(), 2u);
  EXPECT_EQ(guide.content()[0], &tutorial(2));
  EXPECT_EQ(guide.content()[1], &tutorial(3));
  // The centre page counts as seen at once; the other waits.
  EXPECT_TRUE(tutorial(2).seen());
  EXPECT_FALSE(tutorial(3).seen());
  // The guided upgrade, running, counts too; the hamster's page never does.
  EXPECT_EQ(tutorials->getUnseenTutorialsAmount(), 2);
  EXPECT_FALSE(guide.arrowLeft()->visible());
  EXPECT_TRUE(guide.arrowRight()->visible());
  EXPECT_EQ(guide.pages()[GuideScreen::CENTRE_SLOT]->tutorial(), &tutorial(2));
  // The arrow slides the pages for half a second; then the next one is in the middle.
  const auto& strip = guide.pageList()->swipeClip();
  const double rest = strip->x();
  tap(guide.arrowRight());
  frames(15);
  EXPECT_EQ(guide.currentPage(), 0);
  EXPECT_LT(strip->x(), rest);
  EXPECT_FALSE(tutorial(3).seen());
  frames(16);
  EXPECT_EQ(strip->x(), rest);
  EXPECT_EQ(guide.currentPage(), 1);
  EXPECT_EQ(guide.pages()[GuideScreen::CENTRE_SLOT]->tutorial(), &tutorial(3));
  EXPECT_TRUE(tutorial(3).seen());
  EXPECT_EQ(tutorials->getUnseenTutorialsAmount(), 1);
  EXPECT_TRUE(guide.arrowLeft()->visible());
  EXPECT_FALSE(guide.arrowRight()->visible());
  // A tutorial met later joins at the end; the page shown stays.
  tutorial(0).setActive(true);
  frames(8);
  guide.updateView();
  ASSERT_EQ(guide.content().size(), 3u);
  EXPECT_EQ(guide.content()[2], &tutorial(0));
  EXPECT_EQ(guide.currentPage(), 1);
  // A drag across the pages turns one page once it has gone 10 pixels: to the right, back.
  const auto b = strip->getBounds(stage.get());
  const platform::Point from{b.x + b.width / 2, b.y + b.height / 2};
  for (double drag : {9.0, 12.0}) {
    SCOPED_TRACE(drag);
    stage->pointerDown(from.x, from.y);
    frames(1);
    stage->pointerMove(from.x + drag, from.y);
    frames(2);
    stage->pointerUp(from.x + drag, from.y);
    frames(31);
    EXPECT_EQ(guide.currentPage(), drag >= 10 ? 0 : 1);
  }
  tap(guide.doneButton());
  EXPECT_EQ(screens->currentScreen(), std::static_pointer_cast<AbstractViewManager>(screens->mainScreen));
}

}  // namespace
}  // namespace pelloria::test
