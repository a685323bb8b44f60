// The hamster views over the player's record and the play screen's art: showing by ownership,
// the branch codes, frame animations, and Vozuv's upgrades, poses and long aim.
#include "game/hamsters/HamsterView.h"

#include <filesystem>

#include "data/hamster/HamsterVozuv.h"
#include "game/hamsters/vozuv/HamsterViewVozuv.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/events/Event.h"
#include "platform/timeline/ClassRegistry.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "src/data/RecordFixture.h"
#include "src/screens/level/FakeLevel.h"
#include "support/ArtCheck.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria::testing {
namespace {

// Builds hamster views on a LevelScreen with a FakeLevel behind it and checks what they show and
// what they do to the cannon and the screen. A test buys upgrades or passes the lent flag to
// updateUpgrades, which applies either one to the view. Time then moves by hand in two ways:
// update(ms) feeds the long aim's charge, while ticks(n) advances the frames that animations need.
// The constants are the hamster indexes that viewOf binds a view to.
constexpr int VOZUV = 0, RUNNER = 1, PSYCHO = 2;

// The base's protected steps, for the tests.
class OpenHamsterView : public HamsterView {
 public:
  using HamsterView::HamsterView;
  using HamsterView::playAnimation;
};

// Ticker, Tweener and ScreenManager::stage are static, so they outlive a test; SetUp and TearDown
// both put them in order, and a new test must not count on anything left in them.
class HamsterViewsTest : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    platform::Ticker::reset();
    platform::Tweener::reset();
    ASSERT_TRUE(test::ArtCheck::loadAll(registry, std::filesystem::path(PELLORIA_BUILD_DIR) / "assets").empty());
    giveCheese(100000);
    stage = std::make_shared<platform::Stage>();
    ScreenManager::stage = stage;
    level = std::make_unique<FakeLevel>();
    screen = AbstractViewManager::create<LevelScreen>();
    stage->addChild(screen->viewComponent);
    screen->buildHamsterViews([] {});
    // Brings the player's record into Vozuv's view, the only hamster view of the screen used here;
    // the views from viewOf do this for themselves.
    vozuv().updateHamsterProgress();
  }
  // Lets go in the reverse order of SetUp: the screen while the level and stage still exist, then
  // the level, then both owners of the stage. It also runs when SetUp stopped at its ASSERT, where
  // resetting a null pointer does nothing.
  void TearDown() override {
    screen.reset();
    level.reset();
    ScreenManager::stage.reset();
    stage.reset();
    platform::Tweener::reset();
    platform::Ticker::reset();
    RecordFixture::TearDown();
  }
  HamsterViewVozuv& vozuv() { return *screen->vozuvView(); }
  Cannon& cannon() { return screen->cannon(); }
  // Buys in the order given. A failed ASSERT leaves only this helper, so the test is marked failed
  // but carries on.
  void buy(std::initializer_list<int> ids) {
    for (int id : ids) ASSERT_TRUE(user().getUpgradeById(id)->buy()) << id;
  }
  // The same clip serves every hamster here; the index alone decides whose record the view reads.
  // The view is not put on the stage.
  std::shared_ptr<OpenHamsterView> viewOf(int hamster) {
    auto view = AbstractViewManager::create<OpenHamsterView>(tarnquill::ClassHelper::createClipByName("psychoHamster"),
                                                             hamster);
    view->updateHamsterProgress();
    return view;
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) platform::Ticker::tick();
  }
  // The event goes straight to the button's component with no hit test, so the button's state and
  // the level decide whether the tap counts.
  void tapLongAim() {
    platform::Event click(platform::Event::CLICK, true);
    vozuv().longAimButton->viewComponent->dispatchEvent(click);
  }

  platform::ClassRegistry registry;
  std::shared_ptr<platform::Stage> stage;
  std::unique_ptr<FakeLevel> level;
  std::shared_ptr<LevelScreen> screen;
};

TEST_F(HamsterViewsTest, AViewShowsItsHamsterOnlyWhenBoughtOrLentWithItsBranchCodes) {
  auto none = AbstractViewManager::create<OpenHamsterView>(tarnquill::ClassHelper::createClipByName("psychoHamster"));
  none->updateHamsterProgress();
  none->updateUpgrades(true);
  EXPECT_FALSE(none->visible()) << "no hamster bound: hidden";

  auto runner = viewOf(RUNNER);
  ASSERT_TRUE(runner->hamster());
  // Moved off frame 1 first, so that the check below proves that hiding the view rewinds its clip.
  runner->viewComponent->gotoAndStop(5);
  runner->updateUpgrades(false);
  EXPECT_FALSE(runner->visible());
  EXPECT_EQ(runner->viewComponent->currentFrame(), 1);
  EXPECT_EQ(runner->branch1UpgradeLevel(), -2);
  EXPECT_EQ(runner->branch2UpgradeLevel(), -2);

  runner->updateUpgrades(true);  // lent for the level
  EXPECT_TRUE(runner->visible());
  EXPECT_TRUE(runner->hamster()->bonusUnlock);
  const auto& branches = runner->hamster()->branchProgress();
  // A loan counts as fully upgraded: each branch reports the level of the last upgrade in its
  // list, though nothing was bought.
  EXPECT_EQ(runner->branch1UpgradeLevel(), branches[0].back()->upgradeType()->upgradeLevel());
  EXPECT_EQ(runner->branch2UpgradeLevel(), branches[1].back()->upgradeType()->upgradeLevel());

  auto psycho = viewOf(PSYCHO);
  psycho->hamster()->setIsUnlocked(true);
  ASSERT_TRUE(psycho->hamster()->buy());
  psycho->updateUpgrades(false);
  EXPECT_TRUE(psycho->visible());
  // Owned without a branch upgrade gives -1, which keeps it apart from the -2 of a hamster neither
  // owned nor lent.
  EXPECT_EQ(psycho->branch1UpgradeLevel(), -1);
  EXPECT_EQ(psycho->branch2UpgradeLevel(), -1);
}

TEST_F(HamsterViewsTest, ASecondAnimationReplacesThePendingOneAndTheActionIsAnnounced) {
  auto view = viewOf(VOZUV);
  int first = 0, second = 0;
  view->playAnimation(FrameHelper::Frame(std::string("shoot")), FrameHelper::Frame(std::string("shoot_end")),
                      [&first] { ++first; });
  // Started before any tick, so the first animation is still pending; its callback is dropped, not
  // called early.
  view->playAnimation(FrameHelper::Frame(std::string("shoot")), FrameHelper::Frame(std::string("shoot_end")),
                      [&second] { ++second; });
  ticks(40);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // Stays null unless the event arrives, so the comparison checks both that it was sent and that
  // this view sent it.
  const void* announced = nullptr;
  view->addEventListener(HamsterView::EVENT_ACTION, tarnquill::ListenerId{this, "action"},
                         [&announced](const tarnquill::EventArgs& a) { announced = a.dispatcher(); });
  view->onAction();
  EXPECT_EQ(announced, view.get());
}

TEST_F(HamsterViewsTest, VozuvsUpgradesGiveTheCannonItsFeatures) {
  struct Row {
    std::vector<int> buy;
    int queueSize;
    bool swap;
    bool longAim;
    bool decor4;
    bool decor5;
  };
  // Purchases add up from row to row: the {14} row runs with 11 to 14 owned, and there the
  // decoration of 13 gives way to that of 14. The first row buys nothing and shows the plain
  // cannon with a queue of one.
  const Row rows[] = {
      {{}, 1, false, false, false, false}, {{11}, 2, true, false, false, false}, {{12}, 2, true, true, false, false},
      {{13}, 2, true, true, true, false},  {{14}, 2, true, true, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.buy.empty() ? 0 : row.buy.front());
    for (int id : row.buy) buy({id});
    vozuv().updateUpgrades(false);
    EXPECT_EQ(cannon().ballsQueue().size(), row.queueSize);
    EXPECT_EQ(cannon().ball2Hole->visible(), row.queueSize == 2);
    EXPECT_EQ(cannon().pipe2->visible(), row.swap);
    EXPECT_EQ(cannon().isSwapBallsEnabled, row.swap);
    EXPECT_EQ(vozuv().longAimButton->enabled(), row.longAim);
    EXPECT_EQ(vozuv().longAimButton->wiresClip->visible(), !row.longAim);
    EXPECT_EQ(vozuv().upgrade4Decor->visible(), row.decor4);
    EXPECT_EQ(vozuv().upgrade5Clip->visible(), row.decor5);
  }
}

TEST_F(HamsterViewsTest, TheLongAimServesExactlyItsShotsAndChargesAgain) {
  buy({11, 12});
  vozuv().updateUpgrades(false);
  // Upgrades are applied before the reset and the charge, the same order a level setup uses in
  // GadgetsFixture.
  vozuv().reset();
  auto& button = *vozuv().longAimButton;
  vozuv().startCharging();
  EXPECT_EQ(button.state, ChargableButton::STATE_CHARGING);
  vozuv().update(30000);
  tapLongAim();
  EXPECT_EQ(button.state, ChargableButton::STATE_CHARGING) << "a tap while charging does nothing";
  EXPECT_FALSE(screen->longAim);
  // 30000 + 29999 = 59999 ms leaves the button charging; the single millisecond after it completes
  // the 60000. The tap in between neither shortened nor restarted the charge.
  vozuv().update(29999);
  EXPECT_EQ(button.state, ChargableButton::STATE_CHARGING);
  vozuv().update(1);
  ticks(40);
  ASSERT_EQ(button.state, ChargableButton::STATE_ACTIVE);

  // A refused tap must not use up the charge: the button stays active, and the same charge is
  // spent once play is on again.
  level->playing = false;
  tapLongAim();
  EXPECT_EQ(button.state, ChargableButton::STATE_ACTIVE) << "no long aim outside play";
  level->playing = true;
  tapLongAim();
  EXPECT_EQ(button.state, ChargableButton::STATE_PRESSED);
  EXPECT_TRUE(screen->longAim);
  EXPECT_EQ(button.shotsLeft, 3);
  EXPECT_EQ(button.shotsLeftText.text(), "3");
  // A whole charge's worth of time passes while the aim is in use, and none of it may count
  // towards the next charge.
  vozuv().update(60000);
  EXPECT_EQ(button.state, ChargableButton::STATE_PRESSED) << "no charge while pressed";
  // The counter goes 3, 2, 1 and the aim still holds; only the third shot ends it and starts the
  // next charge.
  vozuv().onShoot();
  vozuv().onShoot();
  EXPECT_TRUE(screen->longAim);
  EXPECT_EQ(button.shotsLeftText.text(), "1");
  vozuv().onShoot();
  EXPECT_FALSE(screen->longAim);
  EXPECT_EQ(button.state, ChargableButton::STATE_CHARGING);
  EXPECT_DOUBLE_EQ(button.chargingDuration, 60000);
  EXPECT_FALSE(button.shotsLeftText.visible());
}

TEST_F(HamsterViewsTest, ALentVozuvAimsLongestAndTheNextLevelStartsWithTheLongAimOff) {
  // Nothing is bought in this test, so the decoration and the seven shots, against three with
  // upgrades 11 and 12, come from the loan alone.
  vozuv().updateUpgrades(true);
  EXPECT_TRUE(vozuv().upgrade5Clip->visible());
  vozuv().startCharging();
  vozuv().update(60000);
  ticks(40);
  tapLongAim();
  EXPECT_EQ(vozuv().longAimButton->shotsLeft, 7);
  EXPECT_TRUE(screen->longAim);
  // Reset while the aim is running, with all seven shots left: it has to switch off the screen's
  // aim as well as the button.
  vozuv().reset();
  EXPECT_FALSE(screen->longAim);
  EXPECT_EQ(vozuv().longAimButton->state, ChargableButton::STATE_INACTIVE);
  vozuv().updateUpgrades(false);
  EXPECT_FALSE(vozuv().longAimButton->enabled()) << "the loan ends with the level";
}

TEST_F(HamsterViewsTest, VozuvsPosesFreezeTheCannonAndReturnToIdle) {
  vozuv().onFrozen();
  EXPECT_TRUE(cannon().isFreeze());
  EXPECT_EQ(cannon().unfreezeClickDuration, 1000);
  EXPECT_EQ(vozuv().viewComponent->currentLabel(), std::optional<std::string>("frozen"));
  // The shooting pose replaces the frozen one and ends in idle, not in frozen, so the view's pose
  // cannot be used to tell whether the cannon is frozen.
  vozuv().onShoot();
  EXPECT_EQ(vozuv().state, HamsterViewVozuv::STATE_SHOOT);
  ticks(40);
  EXPECT_EQ(vozuv().state, HamsterView::STATE_IDLE);
  EXPECT_EQ(vozuv().viewComponent->currentLabel(), std::optional<std::string>("idle"));
  EXPECT_TRUE(cannon().isFreeze()) << "a shot while frozen leaves the cannon frozen";
  // Unfreezing goes through the cannon, and the level must hear of it exactly once.
  cannon().unfreeze();
  EXPECT_EQ(level->unfrozenCalls, 1);
}

}  // namespace
}  // namespace pelloria::testing
