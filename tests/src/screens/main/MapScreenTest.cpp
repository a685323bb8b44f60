// The map: its cards from the record, its centre, the walk after a win, the safes and the drag.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "data/tutorial/TutorialManager.h"
#include "platform/display/Graphic.h"
#include "platform/events/Event.h"
#include "tarnquill/utils/GraphicsHelper.h"
#include "screens/main/PinView.h"
#include "screens/main/UserIcon.h"
#include "utils/helpers/TextHelper.h"

namespace pelloria::test {
namespace {

TEST_F(MapTest, CardsShowOpenPassedStarredAndKeysFromTheRecord) {
  win(0, 0, 2);
  level(0, 1).addKey(0, 0);
  level(0, 1).addKey(1, 0);
  map().updateView();

  struct Row {
    int level;
    bool open;
    int stars;
    const char* keys;  // the keys text, or none when hidden
    bool some, all;
  };
  const Row rows[] = {
      {0, true, 2, nullptr, false, false},   // passed with 2 stars, no keys in the level
      {1, true, 0, "2/3", true, false},      // open, 2 of 3 keys
      {2, false, 0, nullptr, false, false},  // locked
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    LevelCard& c = card(0, row.level);
    EXPECT_EQ(c.skin()->visible(), row.open);
    EXPECT_EQ(shown(c.lockedClip()), !row.open);
    if (!row.open) {
      EXPECT_EQ(c.pin()->viewComponent->currentLabel(), std::optional<std::string>("locked"));
      continue;
    }
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(shown(c.part(("star" + std::to_string(k)).c_str())), row.stars >= k) << k;
    EXPECT_EQ(shown(c.part("keysNumber")), row.keys != nullptr);
    if (row.keys) {
      EXPECT_EQ(TextHelper::getText(c.part("keysNumber")), row.keys);
    }
    EXPECT_EQ(shown(c.part("someKeys")), row.some);
    EXPECT_EQ(shown(c.part("allKeys")), row.all);
  }
  // The player stands on the first open unpassed level.
  EXPECT_TRUE(card(0, 1).isPlayerIconShown());
  EXPECT_TRUE(card(0, 1).isHighlightShown());
  EXPECT_FALSE(card(0, 0).isPlayerIconShown());
}

// The picture of the second page that carries words: there from the map's first showing, and
// in the new language after a change.
TEST_F(MapTest, ThePicturesWithWordsShowFromTheFirstShowingAndFollowTheLanguage) {
  auto pictureOf = [&](const char* container) -> std::string {
    auto holder = tarnquill::GraphicsHelper::findDescendant(*map().page(1)->viewComponent, container);
    auto* box = dynamic_cast<platform::Container*>(holder.get());
    if (!box || box->numChildren() != 1) return "none";
    auto* graphic = dynamic_cast<platform::Graphic*>(box->getChildAt(0).get());
    return graphic && graphic->source() ? graphic->source()->name() : "another";
  };
  EXPECT_EQ(pictureOf("safeNoteContainer"), "safeNote_eng");
  strings->setLocale("rus");
  mainScreen().updateView();
  EXPECT_EQ(pictureOf("safeNoteContainer"), "safeNote_rus");
}

TEST_F(MapTest, AllKeysOfALevelShowOnlyTheFullMark) {
  win(0, 0, 1);
  win(0, 1, 1, 3);
  map().updateView();
  LevelCard& c = card(0, 1);
  EXPECT_FALSE(shown(c.part("keysNumber")));
  EXPECT_FALSE(shown(c.part("someKeys")));
  EXPECT_TRUE(shown(c.part("allKeys")));
}

TEST_F(MapTest, TheStripCentresOnACardOrTheSafeWithinItsBounds) {
  const auto& strip = map().mapClip();
  // The first card lies left of the middle of the first page: the strip stops at its edge.
  map().centerOnLevel(&level(0, 0));
  EXPECT_DOUBLE_EQ(strip->x(), 0);
  // A card on the second page: its middle is the view port's.
  LevelCard& second = card(1, 1);
  map().centerOnLevel(&level(1, 1));
  EXPECT_NEAR(centreShown(), map().positionOf(*second.skin()).x, 0.5);
  EXPECT_EQ(strip->y(), 0);

  // Every level of the first experiment passed: the player stands at the next safe.
  for (int n = 0; n < 3; ++n) win(0, n, 1);
  ASSERT_EQ(user().getLastUnlockedLevel(), nullptr);
  map().focusOnLastPlayedLevel();
  EXPECT_NEAR(centreShown(), map().positionOf(*safe(1).viewComponent).x, 0.5);
  map().updateView();
  EXPECT_TRUE(safe(1).isPlayerIconShown());
}

TEST_F(MapTest, AFirstWinWalksThePhotoToTheNextCardAndOpensItAfterward) {
  for (bool autostart : {false, true}) {
    SCOPED_TRACE(autostart);
    SetUpAgain();
    win(0, 0, 2);
    map().showLevelTransition(level(0, 0), autostart);
    EXPECT_TRUE(map().isTransitionMode());
    EXPECT_TRUE(mainScreen().buttonsLocked());
    // A second request while one runs is dropped.
    map().showLevelTransition(level(0, 0), !autostart);
    frames(1);
    EXPECT_TRUE(shown(card(0, 0).part("star1")));
    frames(30);
    ASSERT_TRUE(map().movingPhoto()->parent()) << "the photo walks";
    EXPECT_TRUE(card(0, 1).skin()->visible()) << "the next card unfolds during the walk";
    seconds(1.2);
    EXPECT_FALSE(map().isTransitionMode());
    EXPECT_FALSE(mainScreen().buttonsLocked());
    EXPECT_FALSE(map().movingPhoto()->parent());
    EXPECT_TRUE(card(0, 1).isPlayerIconShown());
    EXPECT_FALSE(level(0, 1).locked());
    EXPECT_EQ(screens->count("startLevel 0-1"), autostart ? 1 : 0);
  }
}

TEST_F(MapTest, AWinWithoutANewStarPausesThreeSecondsBeforeTheWalk) {
  win(0, 0, 2);
  win(0, 0, 1);  // no star beyond the best
  ASSERT_EQ(level(0, 0).starsEarned(), 0);
  map().showLevelTransition(level(0, 0));
  seconds(2.9);
  EXPECT_FALSE(map().movingPhoto()->parent());
  seconds(0.3);
  EXPECT_TRUE(map().movingPhoto()->parent());
}

TEST_F(MapTest, TheLastLevelWalksToTheNextSafeAndOpensItsPopup) {
  win(0, 0, 1);
  win(0, 1, 1, 3);
  win(0, 2, 3, 2);
  map().showLevelTransition(level(0, 2));
  seconds(0.8);
  EXPECT_TRUE(map().isTransitionMode());
  EXPECT_TRUE(screens->calls.empty());
  seconds(1);
  EXPECT_FALSE(map().isTransitionMode());
  // The safe's bounds move a little with its look once the walk has ended.
  EXPECT_NEAR(centreShown(), map().positionOf(*safe(1).viewComponent).x, 10);
  EXPECT_EQ(screens->count("unlockPopup 1"), 1);
  EXPECT_EQ(screens->currentPopupScreen(), screens->unlockExperimentScreen);
  EXPECT_TRUE(safe(1).isPlayerIconShown());
}

TEST_F(MapTest, TheLastLevelBeforeTheFakeExperimentEndsTheWalkAtOnce) {
  for (int n = 0; n < 3; ++n) win(0, n, 1);
  user().getExperimentProgress(1)->unlock();
  win(1, 0, 1);
  win(1, 1, 1);
  map().showLevelTransition(level(1, 1));
  frames(20);  // the star's pop
  EXPECT_FALSE(map().isTransitionMode());
  EXPECT_FALSE(map().movingPhoto()->parent());
  EXPECT_TRUE(screens->calls.empty());
  EXPECT_TRUE(safe(2).isPlayerIconShown()) << "the player stands at the coming experiment's safe";
}

TEST_F(MapTest, TheWalkWaitsForTheGuidedFirstUpgrade) {
  TutorialManager tutorials;
  win(0, 0, 2);
  tutorials.checkSpecificUpgradeTutorial();
  ASSERT_TRUE(tutorials.isSpecificUpgradeActive());
  map().showLevelTransition(level(0, 0));
  seconds(3);
  EXPECT_TRUE(map().isTransitionMode());
  EXPECT_FALSE(mainScreen().buttonsLocked());
  EXPECT_FALSE(map().movingPhoto()->parent());
  tutorials.finishSpecificTutorial();
  map().onSpecificTutorialFinished();
  seconds(2);
  EXPECT_FALSE(map().isTransitionMode());
  EXPECT_TRUE(card(0, 1).isPlayerIconShown());
}

TEST_F(MapTest, ATapStartsTheLevelOnceAndOnlyOnAnOpenCard) {
  const auto click = [](LevelCard& c) {
    platform::Event event(platform::Event::CLICK);
    c.dispatchEvent(event);
  };
  seconds(0.2);  // cards take taps a moment after their refresh
  click(card(0, 0));
  click(card(0, 0));  // the same tap reported twice
  click(card(0, 2));  // locked
  EXPECT_EQ(screens->calls, std::vector<std::string>{"startLevel 0-0"});
  frames(1);
  click(card(0, 0));
  EXPECT_EQ(screens->count("startLevel 0-0"), 2);
}

TEST_F(MapTest, ASafeRefusesUntilThePreviousExperimentIsPassedAndCountsATapOnce) {
  SafeView& s = safe(1);
  seconds(0.2);
  const auto tapBoth = [&] {
    platform::Event click(platform::Event::CLICK, true);
    s.viewComponent->dispatchEvent(click);
    platform::Event touch(SafeView::TOUCH_TAP, true);
    s.viewComponent->dispatchEvent(touch);
  };
  tapBoth();
  EXPECT_EQ(s.state(), SafeView::STATE_CLOSED_SHOWING);
  EXPECT_TRUE(screens->calls.empty());
  seconds(0.5);
  EXPECT_EQ(s.state(), SafeView::STATE_CLOSED_SHOWN);
  seconds(4.4);
  EXPECT_EQ(s.state(), SafeView::STATE_CLOSED_SHOWN) << "the refusal stands 5 s";
  seconds(0.6);
  EXPECT_EQ(s.state(), SafeView::STATE_CLOSED);
  // A tap on the standing refusal sends it back at once.
  frames(1);
  tapBoth();
  EXPECT_EQ(s.state(), SafeView::STATE_CLOSED_SHOWING);
  seconds(0.5);
  ASSERT_EQ(s.state(), SafeView::STATE_CLOSED_SHOWN);
  frames(1);
  tapBoth();
  EXPECT_EQ(s.state(), SafeView::STATE_CLOSED_HIDING);
  seconds(0.5);
  EXPECT_EQ(s.state(), SafeView::STATE_CLOSED);

  for (int n = 0; n < 3; ++n) win(0, n, 1);
  map().updateView();
  frames(1);
  tapBoth();
  EXPECT_EQ(screens->count("unlockPopup 1"), 1);
}

TEST_F(MapTest, DraggingTheStripGoesOnWithInertiaAndStopsAtItsBounds) {
  const auto& strip = map().mapClip();
  const double right = -(strip->getBounds(strip.get()).width - ScreenManager::BUILD_WIDTH);
  // A quick fling to the left: the strip runs on after the release, never past its end.
  stage->pointerDown(600, 700);
  for (int i = 1; i <= 6; ++i) {
    stage->pointerMove(600 - 60.0 * i, 700);
    frames(1);
    EXPECT_FALSE(card(0, 0).active()) << "the cards rest while the strip moves";
  }
  stage->pointerUp(240, 700);
  const double released = strip->x();
  frames(10);
  EXPECT_LT(strip->x(), released - 1) << "inertia";
  seconds(3);
  const double rested = strip->x();
  frames(10);
  EXPECT_DOUBLE_EQ(strip->x(), rested);
  EXPECT_GE(rested, right - 0.5);
  EXPECT_LE(rested, 0);
  EXPECT_TRUE(card(0, 0).active());

  // A drag may start on an open card: the strip moves and the card's level does not start.
  map().centerOnLevel(&level(0, 0));
  const double before = strip->x();
  const auto at = card(0, 0).skin()->getBounds(stage.get());
  const double x = at.x + at.width / 2, y = at.y + at.height / 2;
  stage->pointerDown(x, y);
  for (int i = 1; i <= 4; ++i) {
    stage->pointerMove(x - 50.0 * i, y);
    frames(1);
  }
  stage->pointerUp(x - 200, y);
  seconds(2);
  EXPECT_LT(strip->x(), before - 100);
  EXPECT_TRUE(screens->calls.empty());

  // A long pull to the right ends at the first page's edge.
  for (int round = 0; round < 3; ++round) {
    stage->pointerDown(100, 700);
    for (int i = 1; i <= 6; ++i) {
      stage->pointerMove(100 + 110.0 * i, 700);
      frames(1);
    }
    stage->pointerUp(760, 700);
    seconds(3);
  }
  EXPECT_NEAR(strip->x(), 0, 0.5);
}

class MapLaterRunTest : public MapTest {
 protected:
  bool laterRun() const override { return true; }
};

// Another screen and back to the map.
void showAgain(ScreenManager& screens) {
  screens.showScreen(AbstractViewManager::create<AbstractScreen>(std::make_shared<platform::Clip>()));
  screens.showScreen(screens.mainScreen);
}

TEST_F(MapTest, TheFirstRunOfTheApplicationShowsNoDailyGift) {
  EXPECT_TRUE(screens->calls.empty());
  showAgain(*screens);
  EXPECT_TRUE(screens->calls.empty());
}

TEST_F(MapLaterRunTest, ALaterRunWithoutASocialAccountShowsTheDailyGiftOnceOnly) {
  EXPECT_EQ(screens->calls, std::vector<std::string>{"dailyGift"});
  showAgain(*screens);
  EXPECT_EQ(screens->calls.size(), 1u);
}

}  // namespace
}  // namespace pelloria::test
