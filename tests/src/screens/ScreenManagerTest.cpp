// The screen manager: scaling and centring, re-placing on resize, one screen, one popup and
// overlays, the high-score panel's place, the popup shown again from its own post-hide step,
// and the order in which screens and popups hear the back key.
#include "screens/ScreenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "platform/display/Clip.h"
#include "platform/render/Renderer.h"
#include "screens/AbstractPopupScreen.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {
namespace {

using platform::Clip;

// Frames of the fixture's "popupScreenAnim_center": shown 5 frames after a show, gone 10
// frames after a hide.
constexpr int kShowFrames = 5;
// Tests wait one frame less than this to catch a popup that is still closing, then one more to see
// it gone.
constexpr int kHideFrames = 10;

// Logs refreshes as well as the back key, so a test can tell whether showScreen really brought a
// screen in or left things as they were.
class LoggingScreen : public AbstractScreen {
 public:
  LoggingScreen(std::shared_ptr<Clip> clip, std::vector<std::string>* log, std::string name)
      : AbstractScreen(std::move(clip)), log_(log), name_(std::move(name)) {}
  void updateView() override {
    log_->push_back(name_ + " refreshed");
    AbstractScreen::updateView();
  }
  void onBackKeyPressed(platform::Event& event) override {
    log_->push_back(name_ + " back");
    AbstractScreen::onBackKeyPressed(event);
  }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// Leaves four kinds of line: "back" on the key, "closed" from the close button's logic, "hidden"
// from the event, and, by its absence, proof that a popup was replaced without a hide.
class LoggingPopup : public AbstractPopupScreen {
 public:
  LoggingPopup(std::shared_ptr<Clip> clip, std::shared_ptr<Clip> anim, std::vector<std::string>* log, std::string name)
      : AbstractPopupScreen(std::move(clip), std::move(anim)), log_(log), name_(std::move(name)) {}

  std::shared_ptr<tarnquill::CustomButton> okButton;
  // The post-hide step of OK shows the popup again (a level's Replay).
  bool replayOnOk = false;

  void onBackKeyPressed(platform::Event& event) override {
    log_->push_back(name_ + " back");
    AbstractPopupScreen::onBackKeyPressed(event);
  }
  using AbstractPopupScreen::clickButton;

 protected:
  void constructView() override {
    AbstractPopupScreen::constructView();
    okButton = initButton("btnOk");
    // The listener captures a raw this, which holds because it is registered on the popup itself.
    addEventListener(EVENT_HIDDEN, tarnquill::ListenerId{this, "hidden"},
                     [this](const tarnquill::EventArgs&) { log_->push_back(name_ + " hidden"); });
  }
  void closeButtonLogic() override { log_->push_back(name_ + " closed"); }
  // Runs once the hide animation is over, with pressedButton still naming the button that started
  // the hide.
  void postAnimationButtonLogic() override {
    AbstractPopupScreen::postAnimationButtonLogic();
    if (pressedButton == okButton && replayOnOk) {
      // shared_from_this needs a popup that is already owned by a shared pointer, as those from
      // makePopup are; the cast gives the type showPopupScreen takes.
      auto self = std::static_pointer_cast<AbstractPopupScreen>(shared_from_this());
      ScreenManager::instance->showPopupScreen(self);
    }
  }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class ScreenManagerTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Set before a manager is made and renewed for each test, because the manager moves the x of
    // this shared rectangle to centre the views.
    ScreenManager::buildScreenSize = platform::Rect{0, 0, 800, 1280};
  }
  void TearDown() override {
    // The manager goes first, while the stage and the build size it works with are still set.
    manager.reset();
    ScreenManager::buildScreenSize.reset();
    ScreenTest::TearDown();
  }
  // Kept out of SetUp so that a test can size the stage before the manager computes its first
  // scale.
  void makeManager() { manager = std::make_unique<ScreenManager>(stage, &renderer); }
  std::shared_ptr<LoggingScreen> makeScreen(const std::string& name) {
    return AbstractViewManager::create<LoggingScreen>(make("testPopup"), &log, name);
  }
  std::shared_ptr<LoggingPopup> makePopup(const std::string& name, const char* clip = "testPopup") {
    return AbstractViewManager::create<LoggingPopup>(make(clip), make("popupScreenAnim_center"), &log, name);
  }
  // A higher index is drawn further on top; onStage takes a negative one to mean that the view is
  // not a direct child of the stage.
  int indexOf(const std::shared_ptr<AbstractPopupScreen>& popup) const {
    return stage->getChildIndex(popup->popupView().get());
  }
  bool onStage(const std::shared_ptr<AbstractPopupScreen>& popup) const { return indexOf(popup) >= 0; }

  // Declared before the manager, which is given its address, so it is also destroyed after it.
  platform::Renderer renderer{0, 0};
  std::unique_ptr<ScreenManager> manager;
  std::vector<std::string> log;
};

// The scale is height / 1280 and the offset is (width - 800 * scale) / 2. For 1080 by 1920 that is
// 1.5 and (1080 - 1200) / 2 = -60.
struct Scaling {
  int width, height;
  double scale, offset;
};

// The fixture is not itself parameterised, so the parameter interface is added as a second base.
class ScreenScalingTest : public ScreenManagerTest, public ::testing::WithParamInterface<Scaling> {};

TEST_P(ScreenScalingTest, ViewsFillTheHeightAndAreCentredAcrossTheWidth) {
  const Scaling s = GetParam();
  stage->setSize(s.width, s.height);
  makeManager();
  EXPECT_DOUBLE_EQ(manager->screenScale(), s.scale);
  EXPECT_DOUBLE_EQ(ScreenManager::buildScreenSize->x, s.offset);
  EXPECT_DOUBLE_EQ(renderer.displayScale(), s.scale) << "the art is rasterised at the shown scale";
  auto screen = makeScreen("map");
  manager->showScreen(screen);
  EXPECT_DOUBLE_EQ(screen->viewComponent->scaleX(), s.scale);
  EXPECT_DOUBLE_EQ(screen->viewComponent->scaleY(), s.scale);
  EXPECT_DOUBLE_EQ(screen->viewComponent->x(), s.offset);
  EXPECT_DOUBLE_EQ(screen->viewComponent->y(), 0);
  // The far corner of the build area: at 1080 by 1920 it lands at x = -60 + 1200 = 1140, which is
  // 60 past the right edge, and at y = 1920.
  const auto corner = manager->buildToStage({800, 1280});
  EXPECT_DOUBLE_EQ(corner.x, s.offset + 800 * s.scale);
  EXPECT_DOUBLE_EQ(corner.y, s.height);
}

// A negative offset means the sides are cut, by 40 each at 720 by 1280; a positive one leaves free
// space, 200 each side at 1200 by 1280.
INSTANTIATE_TEST_SUITE_P(Stages, ScreenScalingTest,
                         ::testing::Values(Scaling{800, 1280, 1, 0}, Scaling{1080, 1920, 1.5, -60},
                                           Scaling{1200, 1280, 1, 200}, Scaling{400, 640, 0.5, 0},
                                           Scaling{720, 1280, 1, -40}));

TEST_F(ScreenManagerTest, AResizePlacesAgainWhatIsOnTheStageOnly) {
  makeManager();
  auto screen = makeScreen("map");
  auto current = makePopup("shop");
  auto overlay = makePopup("info");
  auto gone = makePopup("gift");
  manager->showScreen(screen);
  manager->showPopupScreen(current);
  manager->showPopupScreen(overlay, true);
  manager->showPopupScreen(gone, true);
  // Taken off behind the manager's back; the test still holds the popup, so its unchanged scale
  // can be read after the resize.
  gone->removeFromParent();

  // No call to the manager follows, so it has to notice the new stage size by itself.
  stage->setSize(1080, 1920);
  for (const auto& view : {screen->viewComponent, current->popupView(), overlay->popupView()}) {
    EXPECT_DOUBLE_EQ(view->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(view->x(), -60);
  }
  EXPECT_DOUBLE_EQ(gone->popupView()->scaleX(), 1) << "off the stage: placed when shown again";
  EXPECT_DOUBLE_EQ(renderer.displayScale(), 1.5);
  manager->showPopupScreen(gone, true);
  EXPECT_DOUBLE_EQ(gone->popupView()->scaleX(), 1.5);
}

TEST_F(ScreenManagerTest, AScreenClearsTheStageAndTheSameScreenAgainChangesNothing) {
  makeManager();
  auto map = makeScreen("map");
  auto popup = makePopup("shop");
  auto overlay = makePopup("info");
  manager->showScreen(map);
  manager->showPopupScreen(popup);
  manager->showPopupScreen(overlay, true);
  // Drops the line from the first showing of the map, so that a second refresh would stand out.
  log.clear();

  manager->showScreen(map);
  EXPECT_TRUE(log.empty()) << "no refresh";
  EXPECT_TRUE(onStage(popup) && onStage(overlay));
  EXPECT_EQ(manager->currentPopupScreen(), popup);

  auto other = makeScreen("upgrades");
  manager->showScreen(other);
  // The old screen, the popup and the overlay are all gone at once, which leaves the new screen's
  // view as the single child.
  EXPECT_EQ(stage->numChildren(), 1);
  EXPECT_EQ(stage->getChildAt(0), other->viewComponent);
  EXPECT_FALSE(manager->isPopupScreenShown());
  EXPECT_EQ(log, (std::vector<std::string>{"upgrades refreshed"})) << "no hide animation, no hidden event";
  // Thirty frames are well over the ten of a hide, so an animation started by mistake would have
  // logged "shop hidden" by now.
  ticks(30);
  EXPECT_EQ(log, (std::vector<std::string>{"upgrades refreshed"}));
}

TEST_F(ScreenManagerTest, AnotherPopupReplacesTheCurrentOneAtOnceWhileOverlaysStack) {
  makeManager();
  manager->showScreen(makeScreen("map"));
  auto first = makePopup("shop");
  auto panel = makePopup("highscores");
  auto second = makePopup("mailbox");
  auto overlay1 = makePopup("info");
  auto overlay2 = makePopup("lives");
  // The manager tells the panel from other overlays through this field, so it has to be set before
  // the panel is shown.
  manager->highscoreScreen = panel;

  manager->showPopupScreen(first);
  manager->showPopupScreen(panel, true);
  // An ordinary overlay would come out above the popup, although the panel is shown with the same
  // flag.
  EXPECT_EQ(indexOf(panel), indexOf(first) - 1) << "the panel stands directly below its popup";

  manager->showPopupScreen(second);
  EXPECT_FALSE(onStage(first));
  EXPECT_FALSE(onStage(panel)) << "the panel goes with the popup it accompanied";
  EXPECT_EQ(manager->currentPopupScreen(), second);

  manager->showPopupScreen(overlay1, true);
  manager->showPopupScreen(overlay2, true);
  EXPECT_EQ(manager->currentPopupScreen(), second) << "overlays are not recorded";
  EXPECT_LT(indexOf(second), indexOf(overlay1));
  EXPECT_LT(indexOf(overlay1), indexOf(overlay2));

  // Showing an overlay that is already on the stage moves it: overlay1 was below overlay2 and now
  // stands above it.
  manager->showPopupScreen(overlay1, true);
  EXPECT_GT(indexOf(overlay1), indexOf(overlay2)) << "shown again: on top";
  ticks(30);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "shop hidden") == log.end()) << "replaced without its hidden event";
}

TEST_F(ScreenManagerTest, TheCurrentPopupIsForgottenAtTheEndOfItsClose) {
  makeManager();
  manager->showScreen(makeScreen("map"));
  auto popup = makePopup("shop");
  manager->showPopupScreen(popup);
  // Lets the show animation finish, so that the click meets a popup that is fully shown.
  ticks(kShowFrames);
  popup->clickButton(popup->getCloseButton());
  // After nine of the ten frames the popup still counts as current; the tenth removes it from the
  // stage and from the manager.
  ticks(kHideFrames - 1);
  EXPECT_EQ(manager->currentPopupScreen(), popup) << "still closing";
  ticks(1);
  EXPECT_FALSE(manager->isPopupScreenShown());
  EXPECT_FALSE(onStage(popup));
}

TEST_F(ScreenManagerTest, APopupShownAgainFromItsOwnPostHideStepStaysTracked) {
  makeManager();
  manager->showScreen(makeScreen("map"));
  auto popup = makePopup("level end");
  popup->replayOnOk = true;
  manager->showPopupScreen(popup);
  ticks(kShowFrames);

  // Replay: OK hides the popup and its post-hide step shows it again.
  popup->clickButton(popup->okButton);
  // Within these frames the popup hides and asks to be shown again from inside its own close. The
  // manager must not forget it after that call, or the new showing would be lost.
  ticks(kHideFrames);
  EXPECT_EQ(manager->currentPopupScreen(), popup);
  EXPECT_TRUE(onStage(popup));

  // The new showing is heard: its own close forgets it.
  popup->replayOnOk = false;
  // Waits out the second show animation, then closes with the close button, whose logic does not
  // show the popup again.
  ticks(kShowFrames);
  popup->clickButton(popup->getCloseButton());
  ticks(kHideFrames);
  EXPECT_FALSE(manager->isPopupScreenShown());
  EXPECT_FALSE(onStage(popup));
}

TEST_F(ScreenManagerTest, TheLatestShownHearsTheBackKeyFirst) {
  makeManager();
  manager->showScreen(makeScreen("map"));
  auto withClose = makePopup("shop");
  auto withoutClose = makePopup("info", "popupWithoutClose");
  manager->showPopupScreen(withClose);
  ticks(kShowFrames);
  // Shown last, so it hears the key first although it is an overlay and not the current popup.
  manager->showPopupScreen(withoutClose, true);
  ticks(kShowFrames);
  log.clear();

  // The popup without a close button lets the key pass to the one below, which closes.
  EXPECT_FALSE(pressBack());
  EXPECT_EQ(log, (std::vector<std::string>{"info back", "shop back"}));
  // The close runs its course after the key press; the button's logic comes before the hidden
  // event.
  ticks(kHideFrames);
  EXPECT_EQ(log, (std::vector<std::string>{"info back", "shop back", "shop closed", "shop hidden"}));
  EXPECT_FALSE(manager->isPopupScreenShown());

  // Then the screen takes it, and the game does not quit.
  log.clear();
  EXPECT_FALSE(pressBack());
  // The overlay is still on the stage and still hears the key first, but it does not cancel it, so
  // the map does.
  EXPECT_EQ(log, (std::vector<std::string>{"info back", "map back"}));

  // A new screen ends the listening of everything it removed.
  manager->showScreen(makeScreen("upgrades"));
  // Removes the line the new screen's refresh wrote, leaving the log to the key press alone.
  log.clear();
  EXPECT_FALSE(pressBack());
  EXPECT_EQ(log, (std::vector<std::string>{"upgrades back"}));
}

}  // namespace
}  // namespace pelloria
