// The cheese and lives counters of the map's head-up display.
#include <gtest/gtest.h>

#include "data/tutorial/TutorialManager.h"
#include "platform/events/Event.h"
#include "screens/ui/CheeseViewComponent.h"
#include "screens/ui/LivesViewComponent.h"
#include "src/screens/main/MapFixture.h"
#include "support/AnalyticsRecorder.h"
#include "utils/helpers/TextHelper.h"

namespace pelloria::test {
namespace {

// Drives the two counters on the real main screen and reads back what they display. Lives are
// checked through the wall clock, which the test shifts instead of waiting, and cheese through
// changes to the user's record. Taps are dispatched straight to a counter's clip, and the recorded
// screen calls show where they lead.
class CountersTest : public MapTest {
 protected:
  LivesViewComponent& lives() { return *mainScreen().livesCounter(); }
  CheeseViewComponent& cheese() { return *mainScreen().cheeseCounter(); }
  std::string livesPart(const char* name) { return TextHelper::getText(lives().viewComponent->getChildByName(name)); }
  bool timerShown() { return shown(lives().viewComponent->getChildByName("nextLifeTimer")); }
  void tap(AbstractViewManager& counter) {
    platform::Event click(platform::Event::CLICK, true);
    counter.viewComponent->dispatchEvent(click);
  }
};

TEST_F(CountersTest, TheCountdownShowsOnlyBelowTheMaximumAndReadsWholeSeconds) {
  frames(1);
  EXPECT_EQ(livesPart("heartNumber"), "5");
  EXPECT_FALSE(timerShown());

  user().removeLife();
  frames(1);
  EXPECT_EQ(livesPart("heartNumber"), "4");
  EXPECT_TRUE(timerShown());
  EXPECT_EQ(livesPart("nextLifeTimer"), "29:59") << "a fresh loss truncates to whole seconds";

  // The last missing life comes back: the countdown goes in the same frame the amount shows it.
  platform::Clock::shiftWall(30 * 60 * 1000);
  frames(1);
  EXPECT_EQ(livesPart("heartNumber"), "5");
  EXPECT_FALSE(timerShown());
}

TEST_F(CountersTest, TheCheeseFollowsItsEventEvenWhileTheMapIsNotShown) {
  // No frame is stepped after this, so the new text can only come from the change itself and not
  // from a per-frame update.
  screens->hideAll();
  user().setCheeseEarned(40);
  user().addCheeseEarned(2);
  EXPECT_EQ(TextHelper::getText(cheese().viewComponent->getChildByName("numberText")), "42");
}

TEST_F(CountersTest, TapsOpenTheShopAndTheBuyLivesPopupExceptDuringTheGuidedUpgrade) {
  AnalyticsRecorder analytics;
  tap(cheese());
  tap(lives());
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"shop", "buyLives"}));
  // One event for two taps: only the cheese counter reports its tap.
  EXPECT_EQ(analytics.events(), std::vector<std::string>{R"(Cheese Click to buy|{"Level":"1"})"});

  TutorialManager tutorials;
  win(0, 0, 1);
  // With the win just recorded, this starts the guided upgrade; the assertion after it keeps the
  // test from passing without one.
  tutorials.checkSpecificUpgradeTutorial();
  ASSERT_TRUE(tutorials.isSpecificUpgradeActive());
  screens->calls.clear();
  tap(cheese());
  tap(lives());
  EXPECT_TRUE(screens->calls.empty());
  // The recorder was not cleared, so a count still at 1 means the blocked cheese tap reported
  // nothing either.
  EXPECT_EQ(analytics.events().size(), 1u);
}

}  // namespace
}  // namespace pelloria::test
