// The popup base: the two steps of a press around the hide, blocking, the back key and parts.
#include "screens/AbstractPopupScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {
namespace {

using platform::Clip;
using tarnquill::CustomButton;

// Frames of "popupScreenAnim_center": shown 5 frames after a show, hidden 10 after a hide.
constexpr int kShowFrames = 5;
constexpr int kHideFrames = 10;

// Writes each step of a press or a hide into the log it is given, so a test can compare the whole
// order as one text. The log is not owned and must outlive the popup.
class TestPopup : public AbstractPopupScreen {
 public:
  TestPopup(std::shared_ptr<Clip> clip, std::shared_ptr<Clip> anim, std::vector<std::string>* log)
      : AbstractPopupScreen(std::move(clip), std::move(anim)), log_(log) {}

  std::shared_ptr<CustomButton> okButton, stayButton;
  std::shared_ptr<AnimatedCustomButton> playButton;
  // Read at each refresh, so it has to be set before the show it should affect.
  bool hidePlayInRefresh = false;

  using AbstractPopupScreen::block;
  using AbstractPopupScreen::blockClip;
  using AbstractPopupScreen::showButtons;

 protected:
  void constructView() override {
    AbstractPopupScreen::constructView();
    okButton = initButton("btnOk");
    // Clips without this child leave playButton null, and the later uses in this class check for
    // that. The 3 is the button's delay in frames.
    if (viewComponent->getChildByName("btnPlay")) playButton = initAnimatedCustomButton("btnPlay", 3);
    stayButton = initButton("star");
    // The event's own text is logged, and EVENT_HIDDEN reads "EVENT_HIDDEN_POST_LOGIC" in the
    // expected logs. The same text names the listener, which keeps the three apart.
    for (const char* event : {EVENT_SHOWN, EVENT_HIDDEN_PRE_LOGIC, EVENT_HIDDEN}) {
      addEventListener(event, tarnquill::ListenerId{this, event}, [this, event](const tarnquill::EventArgs& a) {
        EXPECT_EQ(a.dispatcher(), this);
        log_->push_back(event);
      });
    }
  }
  void updateView() override {
    AbstractPopupScreen::updateView();
    // Runs after the base refresh, so the button's hidden state is the last word before the parts
    // appear.
    if (playButton && hidePlayInRefresh) playButton->viewComponent->setVisible(false);
  }
  void preAnimationButtonClick(const std::shared_ptr<CustomButton>& button) override {
    log_->push_back("pre " + nameOf(button));
    // The base call is what starts the hide, so returning before it leaves the popup open.
    if (button == stayButton) return;  // stays open
    AbstractPopupScreen::preAnimationButtonClick(button);
  }
  void postAnimationButtonLogic() override {
    // Logged before the base call, which may run the close logic; that is why "post close" stands
    // ahead of "close logic".
    log_->push_back("post " + nameOf(pressedButton));
    AbstractPopupScreen::postAnimationButtonLogic();
  }
  void closeButtonLogic() override { log_->push_back("close logic"); }

 private:
  std::string nameOf(const std::shared_ptr<CustomButton>& b) const {
    // Must come first: in a popup without a close button closeButton is null too, and a hide
    // without a press would otherwise be named "close".
    if (!b) return "none";
    if (b == closeButton) return "close";
    if (b == okButton) return "ok";
    // playButton wraps the real button, and a press reports the inner one.
    if (playButton && b == playButton->button()) return "play";
    if (b == stayButton) return "stay";
    return "other";
  }
  std::vector<std::string>* log_;
};

class PopupTest : public test::ScreenTest {
 protected:
  std::shared_ptr<TestPopup> makePopup(const char* clip = "testPopup", const char* anim = "popupScreenAnim_center") {
    return AbstractViewManager::create<TestPopup>(make(clip), make(anim), &log);
  }
  // The popup does not put itself on the stage; the caller adds its view. At the end of a hide it
  // takes the view off itself.
  void showOnStage(const std::shared_ptr<TestPopup>& p) {
    p->show();
    stage->addChild(p->popupView());
  }
  std::string joined() const {
    std::string out;
    for (const auto& l : log) out += (out.empty() ? "" : ",") + l;
    return out;
  }
  std::vector<std::string> log;
};

TEST_F(PopupTest, TheClipGoesIntoTheAnimationsContainer) {
  auto holder = stage->addChild(std::make_shared<Clip>());
  auto clip = make("testPopup");
  // Name and position are set before the popup is built, to see them pass to the outer view.
  clip->setName("shopPopup");
  clip->setX(40);
  holder->addChild(clip);
  auto popup = AbstractViewManager::create<TestPopup>(clip, make("popupScreenAnim_center"), &log);
  EXPECT_EQ(popup->viewComponent, clip);
  EXPECT_EQ(popup->popupView()->getChildByName("popupScreenContainer").get(), clip->parent());
  EXPECT_EQ(popup->popupView()->parent(), holder.get());
  EXPECT_EQ(popup->popupView()->name(), "shopPopup");
  EXPECT_EQ(popup->popupView()->x(), 40);
  // The offset moves to the outer view and the clip returns to 0; kept on both, the popup would
  // stand at 80 instead of 40.
  EXPECT_EQ(clip->x(), 0);
  EXPECT_NE(popup->getCloseButton(), nullptr);
  EXPECT_EQ(makePopup("popupWithoutClose")->getCloseButton(), nullptr);
}

TEST_F(PopupTest, APressRunsItsTwoStepsAroundTheHide) {
  struct Row {
    const char* what;
    const char* button;  // tapped child
    const char* beforeHide;
    const char* afterHide;
  };
  // beforeHide is the log right after the tap and afterHide the log ten frames later. Equal texts
  // mark a button that does not close the popup.
  const Row rows[] = {
      {"a plain button", "btnOk", "pre ok", "pre ok,EVENT_HIDDEN_PRE_LOGIC,post ok,EVENT_HIDDEN_POST_LOGIC"},
      {"the close button", "btnClose", "pre close",
       "pre close,EVENT_HIDDEN_PRE_LOGIC,post close,close logic,EVENT_HIDDEN_POST_LOGIC"},
      {"a button that keeps the popup open", "star", "pre stay", "pre stay"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto popup = makePopup();
    showOnStage(popup);
    ticks(kShowFrames);
    // Drops the EVENT_SHOWN of the opening, so the log starts with the tap.
    log.clear();
    tapOn(popup->viewComponent->getChildByName(row.button));
    EXPECT_EQ(joined(), row.beforeHide);
    ticks(kHideFrames - 1);
    EXPECT_EQ(joined(), row.beforeHide);  // nothing until the hide animation's last frame
    ticks(1);
    EXPECT_EQ(joined(), row.afterHide);
    // One side is a std::string, so the texts are compared and not the pointers.
    const bool hidden = std::string(row.afterHide) != row.beforeHide;
    EXPECT_EQ(popup->popupView()->parent() == nullptr, hidden);
    // The stay button remains the pressed one, because the press is cleared by a hide or a new
    // show and neither happened.
    EXPECT_EQ(popup->getPressedButton() == nullptr, hidden);
    // The popup that stayed open would otherwise still lie on the stage.
    stage->removeChildren();
  }
}

TEST_F(PopupTest, AHideWithoutAPressRunsTheCloseLogicOnlyWithoutACloseButton) {
  for (const char* clip : {"testPopup", "popupWithoutClose"}) {
    SCOPED_TRACE(clip);
    auto popup = makePopup(clip);
    showOnStage(popup);
    ticks(kShowFrames);
    log.clear();
    popup->hide();
    ticks(kHideFrames);
    // Without a close button a plain hide is the only way to close, so it runs the close logic;
    // with one, that logic belongs to its press.
    const bool withClose = std::string(clip) == "testPopup";
    EXPECT_EQ(joined(), withClose ? "EVENT_HIDDEN_PRE_LOGIC,post none,EVENT_HIDDEN_POST_LOGIC"
                                  : "EVENT_HIDDEN_PRE_LOGIC,post none,close logic,EVENT_HIDDEN_POST_LOGIC");
  }
}

TEST_F(PopupTest, ShownAgainDuringItsHideThePressIsVoid) {
  auto popup = makePopup();
  showOnStage(popup);
  ticks(kShowFrames);
  tapOn(popup->okButton->skin());
  // Four of the ten hide frames, so the hide is cut off before it can report anything.
  ticks(4);  // hiding
  log.clear();
  popup->show();
  EXPECT_EQ(popup->getPressedButton(), nullptr);
  // Fifteen frames cover both the rest of the old hide and the new show, so a late report of the
  // old hide would be seen.
  ticks(kHideFrames + kShowFrames);
  EXPECT_EQ(joined(), "EVENT_SHOWN");  // the interrupted hide sent nothing
  EXPECT_TRUE(popup->shown());
  log.clear();
  popup->hide();  // closed without a press this time: not the old button's action again
  ticks(kHideFrames);
  EXPECT_EQ(joined(), "EVENT_HIDDEN_PRE_LOGIC,post none,EVENT_HIDDEN_POST_LOGIC");
}

TEST_F(PopupTest, ShownAgainFromItsOwnSecondStepItKeepsTheNewShow) {
  auto popup = makePopup();
  // The show comes in the middle of the hide's last step. What remains of that step must not take
  // the popup off the stage again.
  popup->addEventListener(AbstractPopupScreen::EVENT_HIDDEN_PRE_LOGIC, tarnquill::ListenerId{this, "again"},
                          [&](const tarnquill::EventArgs&) { showOnStage(popup); });
  showOnStage(popup);
  ticks(kShowFrames);
  tapOn(popup->okButton->skin());
  ticks(kHideFrames);
  EXPECT_EQ(popup->getPressedButton(), nullptr);
  EXPECT_EQ(popup->popupView()->parent(), stage.get());
  log.clear();
  ticks(kShowFrames);
  EXPECT_EQ(joined(), "EVENT_SHOWN");
  EXPECT_TRUE(popup->shown());
}

TEST_F(PopupTest, InputIsBlockedWhileTheAnimationsPlay) {
  auto popup = makePopup();
  showOnStage(popup);
  ASSERT_NE(popup->blockClip, nullptr);
  EXPECT_TRUE(popup->blockClip->visible());
  // No frame has passed since the show, so the blocker has to be up from the very start.
  tapOn(popup->okButton->skin());
  EXPECT_EQ(joined(), "");  // the blocker took it
  ticks(kShowFrames);
  EXPECT_FALSE(popup->blockClip->visible());
  EXPECT_EQ(joined(), "EVENT_SHOWN");
  popup->hide();
  EXPECT_TRUE(popup->blockClip->visible());
  // The same on the way out: the blocker is back within hide(), before the next frame.
  tapOn(popup->okButton->skin());
  EXPECT_EQ(joined(), "EVENT_SHOWN");
}

TEST_F(PopupTest, AHideDuringTheShowSkipsTheShownStep) {
  auto popup = makePopup();
  showOnStage(popup);
  // Two of the five show frames, so EVENT_SHOWN has not been sent yet, and the hide must keep it
  // from coming later.
  ticks(2);
  popup->hide();
  ticks(kHideFrames + kShowFrames);
  EXPECT_EQ(joined(), "EVENT_HIDDEN_PRE_LOGIC,post none,EVENT_HIDDEN_POST_LOGIC");
  EXPECT_EQ(AbstractScreen::backKeyPriority, 0);
}

TEST_F(PopupTest, TheBackKeyClosesItAsItsCloseButtonWould) {
  auto popup = makePopup();
  showOnStage(popup);
  ticks(kShowFrames);
  log.clear();
  // False means the popup took the key; true, as after the hide below, means it went on to the
  // default.
  EXPECT_FALSE(pressBack());
  EXPECT_EQ(joined(), "pre close");
  ticks(kHideFrames);
  EXPECT_EQ(joined(), "pre close,EVENT_HIDDEN_PRE_LOGIC,post close,close logic,EVENT_HIDDEN_POST_LOGIC");
  EXPECT_TRUE(pressBack());  // gone: the key reaches the default again
}

TEST_F(PopupTest, TakenOffTheStageMidShowItNeverTakesTheKey) {
  auto popup = makePopup();
  showOnStage(popup);
  ticks(2);
  // The view leaves without a hide, so nothing is there to give the key back later. The show must
  // therefore not claim it once off the stage.
  stage->removeChild(popup->popupView());  // replaced by another popup
  ticks(kShowFrames);
  EXPECT_EQ(AbstractScreen::backKeyPriority, 0);
  EXPECT_TRUE(pressBack());
}

TEST_F(PopupTest, AnimatedButtonsTakePressesATenthOfASecondAfterTheyAppeared) {
  auto popup = makePopup();
  int shownEvents = 0;
  popup->playButton->addEventListener(AbstractViewManager::EVENT_SHOWN, tarnquill::ListenerId{this, "shown"},
                                      [&](const tarnquill::EventArgs&) { ++shownEvents; });
  showOnStage(popup);
  ticks(kShowFrames);
  // 3 frames of delay (the frame it was asked in counts), then 12 of the appear animation.
  auto play = popup->playButton->button();
  tapOn(play->skin());
  // The delay's first frame is already spent, so 2 of delay and 12 of animation remain, 14 in all:
  // 13 frames are one too few and the next tick completes them.
  ticks(13);
  tapOn(play->skin());
  EXPECT_EQ(shownEvents, 0);
  ticks(1);
  EXPECT_EQ(shownEvents, 1);
  tapOn(play->skin());
  // The tap after 5 further frames is still refused and the one after 7 is taken, so the tenth of
  // a second ends between them.
  ticks(5);
  tapOn(play->skin());
  EXPECT_EQ(joined(), "EVENT_SHOWN");  // none of the taps so far
  ticks(2);
  tapOn(play->skin());
  EXPECT_EQ(joined(), "EVENT_SHOWN,pre play");
}

TEST_F(PopupTest, APartHiddenByTheRefreshDoesNotAppear) {
  auto popup = makePopup();
  popup->hidePlayInRefresh = true;
  showOnStage(popup);
  // The button would need 14 frames after the show, so 20 are enough to see that it does not
  // appear.
  ticks(kShowFrames + 20);
  EXPECT_FALSE(popup->playButton->isShown());
  EXPECT_FALSE(popup->playButton->button()->active());
}

TEST_F(PopupTest, APopupWithoutBlockerOrShadeWorks) {
  auto popup = makePopup("testPopup", "bareAnim");
  popup->hideShade();
  showOnStage(popup);
  // Tapped before any frame has run, and taken at once because this animation has no blocker.
  tapOn(popup->okButton->skin());  // nothing blocks it
  EXPECT_EQ(joined(), "pre ok");
  ticks(kHideFrames);
  // There is no EVENT_SHOWN, as the press began the hide before the show had finished.
  EXPECT_EQ(joined(), "pre ok,EVENT_HIDDEN_PRE_LOGIC,post ok,EVENT_HIDDEN_POST_LOGIC");
}

TEST_F(PopupTest, AnimationArtWithoutItsLabelsStillOpensAndCloses) {
  // The container is found by its name and is the one part this animation has. With no labels to
  // play to, show and hide each finish on the next frame.
  auto anim = std::make_shared<Clip>();
  auto container = anim->addChild(std::make_shared<Clip>());
  container->setName("popupScreenContainer");
  auto popup = AbstractViewManager::create<TestPopup>(make("testPopup"), anim, &log);
  showOnStage(popup);
  ticks(1);
  EXPECT_TRUE(popup->shown());
  popup->hide();
  ticks(1);
  EXPECT_EQ(joined(), "EVENT_SHOWN,EVENT_HIDDEN_PRE_LOGIC,post none,EVENT_HIDDEN_POST_LOGIC");
}

TEST_F(PopupTest, ThePopupMayBeDroppedInsideItsOwnHiddenEvent) {
  auto popup = makePopup();
  // The listener drops the test's own pointer while the popup is still sending the event, so the
  // popup has to live until that call has unwound.
  popup->addEventListener(AbstractPopupScreen::EVENT_HIDDEN, tarnquill::ListenerId{this, "drop"},
                          [&](const tarnquill::EventArgs&) { popup.reset(); });
  showOnStage(popup);
  ticks(kShowFrames);
  tapOn(popup->okButton->skin());
  ticks(kHideFrames);
  EXPECT_EQ(popup, nullptr);
  // Further frames would bring out anything that still runs for the popup after it has gone.
  ticks(3);
}

}  // namespace
}  // namespace pelloria
