// The screen base: the back key's order and shared counter, screen types and localisation.
#include "screens/AbstractScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EmbeddedFiles.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/store/LocalStore.h"
#include "resources/StringsLibrary.h"
#include "resources/TranslationStrings.h"
#include "screens/AbstractPopupScreen.h"
#include "ScreenFixture.h"
#include "support/TempDir.h"

namespace pelloria {
namespace {

using platform::Clip;

// Screens and popups are put on a stage, shown, hidden or removed, and the tests read what
// happened from a log. TestScreen and TestPopup write a line and then hand the call to their base
// class, so the order of the lines is the order in which they heard the back key. BackKeyTest owns
// that log, and its tests also follow the static counter backKeyPriority, which the fixture resets
// around them. The last test works apart from the fixture: it builds its own language strings and
// follows construction and localisation through a separate vector.
struct Log {
  std::vector<std::string> lines;
  // The comma goes in front of a line once there is text before it: "B back" and "A back" give "B
  // back,A back", and an empty log gives an empty string.
  std::string joined() const {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : ",") + l;
    return out;
  }
};

class TestScreen : public AbstractScreen {
 public:
  TestScreen(std::shared_ptr<Clip> clip, std::string name, Log* log)
      : AbstractScreen(std::move(clip)), name_(std::move(name)), log_(log) {}
  void onBackKeyPressed(platform::Event& e) override {
    log_->lines.push_back(name_ + " back");
    AbstractScreen::onBackKeyPressed(e);
  }

 private:
  std::string name_;
  // Not owned, so the log has to outlive the screen; here it is a member of the fixture.
  Log* log_;
};

class TestPopup : public AbstractPopupScreen {
 public:
  TestPopup(std::shared_ptr<Clip> clip, std::shared_ptr<Clip> anim, std::string name, Log* log)
      : AbstractPopupScreen(std::move(clip), std::move(anim)), name_(std::move(name)), log_(log) {}
  void onBackKeyPressed(platform::Event& e) override {
    log_->lines.push_back(name_ + " back");
    AbstractPopupScreen::onBackKeyPressed(e);
  }

 protected:
  // Reached after the hide animation and not on the key press itself, so "closed" in the log marks
  // a close that ran through.
  void closeButtonLogic() override { log_->lines.push_back(name_ + " closed"); }

 private:
  std::string name_;
  Log* log_;
};

class BackKeyTest : public test::ScreenTest {
 protected:
  std::shared_ptr<TestScreen> showScreen(const std::string& name) {
    auto screen = AbstractViewManager::create<TestScreen>(std::make_shared<Clip>(), name, &log);
    // The view must be on the stage before onScreenShown, because a screen shown off the stage
    // does not start to listen.
    stage->addChild(screen->viewComponent);
    screen->onScreenShown();
    return screen;
  }
  std::shared_ptr<TestPopup> showPopup(const std::string& name, bool withClose) {
    auto popup = AbstractViewManager::create<TestPopup>(make(withClose ? "testPopup" : "popupWithoutClose"),
                                                        make("popupScreenAnim_center"), name, &log);
    popup->show();
    stage->addChild(popup->popupView());
    // Six frames carry the popup past its show animation; after three it is still showing and does
    // not hear the key yet.
    ticks(6);
    // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(popup->shown());
    return popup;
  }
  Log log;
};

TEST_F(BackKeyTest, TheLatestShownHearsItFirst) {
  struct Row {
    const char* what;
    bool screen;
    int popupWithClose;  // -1 none, 0 without a close button, 1 with one
    bool quits;
    const char* heard;
  };
  const Row rows[] = {
      {"nothing listens: the default quits", false, -1, true, ""},
      {"a screen cancels it", true, -1, false, "A back"},
      {"a popup with a close button closes and keeps it", true, 1, false, "B back"},
      {"a popup without one lets it reach the screen", true, 0, false, "B back,A back"},
      {"a popup without one over nothing: the default quits", false, 0, true, "B back"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    log.lines.clear();
    // Takes the previous row's views off the stage, which ends their listening, so they cannot
    // answer this row's key press.
    stage->removeChildren();
    std::shared_ptr<TestScreen> a;
    std::shared_ptr<TestPopup> b;
    if (row.screen) a = showScreen("A");
    // Shown after the screen, so the popup has the higher priority. A value of -1 skips it, and 0
    // or 1 picks the clip.
    if (row.popupWithClose >= 0) b = showPopup("B", row.popupWithClose == 1);
    // In the fourth row B writes its line and lets the event through, then A writes and cancels
    // it: pressBack returns false and the log reads "B back,A back".
    EXPECT_EQ(pressBack(), row.quits);
    EXPECT_EQ(log.joined(), row.heard);
    if (row.popupWithClose == 1) {
      ticks(10);  // the hide animation, then the close button's logic
      EXPECT_EQ(log.joined(), "B back,B closed");
      EXPECT_EQ(b->popupView()->parent(), nullptr);
    }
  }
}

TEST_F(BackKeyTest, ThePopupHearsItOnlyOnceShownAndUntilItsHideStarts) {
  auto a = showScreen("A");
  auto b = AbstractViewManager::create<TestPopup>(make("testPopup"), make("popupScreenAnim_center"), "B", &log);
  b->show();
  stage->addChild(b->popupView());
  ticks(3);
  pressBack();
  EXPECT_EQ(log.joined(), "A back");  // still showing
  ticks(3);
  log.lines.clear();
  pressBack();
  EXPECT_EQ(log.joined(), "B back");
  log.lines.clear();
  // No frame has passed since the press before, so the popup must stop listening when its hide
  // starts, not when the animation ends.
  pressBack();  // hiding now
  EXPECT_EQ(log.joined(), "A back");
}

TEST_F(BackKeyTest, TheSharedCounterRisesPerListenerAndNeverFallsBelowZero) {
  auto a = showScreen("A");
  EXPECT_EQ(AbstractScreen::backKeyPriority, 1);
  a->addKeyListener();  // already listening: no second share
  EXPECT_EQ(AbstractScreen::backKeyPriority, 1);
  auto b = showPopup("B", true);
  EXPECT_EQ(AbstractScreen::backKeyPriority, 2);
  // The share is given back at once, without waiting for the animation: the counter goes from 2 to
  // 1.
  b->hide();
  EXPECT_EQ(AbstractScreen::backKeyPriority, 1);
  // Hiding again and removing a listener that is already gone must not take away A's share, so the
  // counter stays at 1.
  b->hide();
  b->removeKeyListener();
  EXPECT_EQ(AbstractScreen::backKeyPriority, 1);
  // The first of these three calls gives back the last share; the other two find nothing to
  // release and must leave 0, not -2.
  a->onScreenHide();
  a->hide();
  a->removeKeyListener();
  EXPECT_EQ(AbstractScreen::backKeyPriority, 0);
  // A popup shown later still comes above a screen shown earlier.
  a->onScreenShown();
  // A listens again with the counter at 1 and C takes the next place above it, so C hears the key
  // first and cancels it.
  auto c = showPopup("C", true);
  log.lines.clear();
  pressBack();
  EXPECT_EQ(log.joined(), "C back");
}

TEST_F(BackKeyTest, AnAncestorLeavingTheStageDropsTheListener) {
  auto holder = stage->addChild(std::make_shared<Clip>());
  auto a = AbstractViewManager::create<TestScreen>(std::make_shared<Clip>(), "A", &log);
  // Two clips lie between the stage and the screen's view, so the removal below happens to an
  // ancestor and not to the view itself.
  auto inner = holder->addChild(std::make_shared<Clip>());
  inner->addChild(a->viewComponent);
  a->onScreenShown();
  // Without this check the test would also pass for a screen that had never listened.
  ASSERT_TRUE(a->isKeyListen());
  stage->removeChild(holder);
  EXPECT_FALSE(a->isKeyListen());
  EXPECT_EQ(AbstractScreen::backKeyPriority, 0);
  EXPECT_TRUE(pressBack());
  EXPECT_EQ(log.joined(), "");
}

TEST_F(BackKeyTest, AScreenOffTheStageTakesNoKey) {
  auto a = AbstractViewManager::create<TestScreen>(std::make_shared<Clip>(), "A", &log);
  a->onScreenShown();  // never put on the stage
  EXPECT_FALSE(a->isKeyListen());
  EXPECT_EQ(AbstractScreen::backKeyPriority, 0);
}

TEST_F(BackKeyTest, ADeadScreenGivesBackItsShare) {
  auto a = showScreen("A");
  {
    auto b = showScreen("B");
    EXPECT_EQ(AbstractScreen::backKeyPriority, 2);
    // B leaves the stage before it is destroyed at the end of the block; C below is destroyed
    // without being taken off first.
    stage->removeChild(b->viewComponent);
  }
  auto c = AbstractViewManager::create<TestScreen>(std::make_shared<Clip>(), "C", &log);
  stage->addChild(c->viewComponent);
  c->onScreenShown();
  { auto gone = std::move(c); }
  // Only A's share is left: both B and C raised the counter to 2 and gave their share back.
  EXPECT_EQ(AbstractScreen::backKeyPriority, 1);
  EXPECT_FALSE(pressBack());
  EXPECT_EQ(log.joined(), "A back");
}

TEST_F(BackKeyTest, ScreenTypesShowTheirOwnParts) {
  auto screen = AbstractViewManager::create<TestScreen>(std::make_shared<Clip>(), "S", &log);
  std::vector<std::shared_ptr<platform::DisplayObject>> parts;
  for (int i = 0; i < 4; ++i) parts.push_back(screen->viewComponent->addChild(std::make_shared<Clip>()));
  screen->addScreenType(0, {parts[0], parts[1]});
  screen->addScreenType(1, {parts[2]});
  screen->addDisplayObjectToScreenType(1, parts[1]);  // shared by both
  screen->addScreenType("text", {parts[3]});
  screen->addDisplayObjectToScreenType(9, parts[0]);  // an unknown type: ignored
  screen->addScreenType(1, {parts[1], parts[2]});     // replaced, not counted again
  // The three are 0, 1 and "text". Type 9 was not created by adding a part to it, and giving type
  // 1 again did not add a fourth.
  EXPECT_EQ(screen->screenTypesAmount(), 3);

  struct Row {
    AbstractScreen::ScreenType type;
    const char* visible;
  };
  // Each digit stands for one part in order. Part 1 belongs to types 0 and 1, so it has to stay
  // visible when the type changes from one to the other.
  const Row rows[] = {{0, "1100"}, {1, "0110"}, {"text", "0001"}, {7, "0000"}};
  for (const auto& row : rows) {
    screen->setScreenType(row.type);
    std::string visible;
    for (auto& p : parts) visible += p->visible() ? '1' : '0';
    EXPECT_EQ(visible, row.visible);
    // Type 7 was never added, yet it becomes the current type and hides all four parts.
    EXPECT_EQ(screen->currentScreenType(), row.type);
  }
}

// A screen whose own part, built after the base's construction, is also localised by an override.
class LocalisedScreen : public AbstractScreen {
 public:
  LocalisedScreen(std::shared_ptr<Clip> clip, std::vector<std::string>* log)
      : AbstractScreen(std::move(clip), "test_screen_texts"), log_(log) {}
  std::shared_ptr<platform::TextField> ownPart;

 protected:
  void constructView() override {
    // The base call localises the screen before it returns, so doLocalization runs while ownPart
    // is still null.
    AbstractScreen::constructView();
    log_->push_back("own construction, title: " + title()->text());
    ownPart = std::make_shared<platform::TextField>();
  }
  void doLocalization() override {
    AbstractScreen::doLocalization();
    // An override that touches its own parts has to allow for null here, since the first call
    // comes before they are built.
    log_->push_back(std::string("localised, own part ") + (ownPart ? "there" : "missing"));
  }

 private:
  std::shared_ptr<platform::TextField> title() const {
    return viewComponent->getChildByNameAs<platform::TextField>("title");
  }
  std::vector<std::string>* log_;
};

TEST(AbstractScreenLocalisation, FirstInTheConstructionThenOncePerChangeOfLanguage) {
  test::TempDir dir;
  // Set before the strings are created, so that what they store goes to the temporary directory.
  platform::LocalStore::setDataDirectory(dir.path());
  StringsLibrary::reset();
  EmbeddedFiles::setOverride("strings_eng_config", R"([{"id":"title","value":"Hello"}])");
  EmbeddedFiles::setOverride("strings_rus_config", R"([{"id":"title","value":"Привет"}])");
  for (const char* other : {"strings_es_config", "strings_ua_config", "strings_pt_config"})
    EmbeddedFiles::setOverride(other, "[]");
  EmbeddedFiles::setOverride("test_screen_texts", R"([{"textField": "title"}])");
  {
    // The inner block destroys the screen and the strings before the store is closed and the
    // embedded files are restored.
    TranslationStrings strings;
    strings.setUp();
    strings.setLocale("eng");
    auto clip = std::make_shared<Clip>();
    auto field = std::make_shared<platform::TextField>();
    field->setName("title");
    field->setText("art");
    clip->addChild(field);

    std::vector<std::string> log;
    auto screen = AbstractViewManager::create<LocalisedScreen>(clip, &log);
    EXPECT_EQ(log, (std::vector<std::string>{"localised, own part missing", "own construction, title: Hello"}));
    // Neither a second setUp nor an updateView in the same language may localise again, so the log
    // stays at two lines.
    screen->setUp();  // once only
    screen->updateView();
    EXPECT_EQ(log.size(), 2u);

    strings.setLocale("rus");
    screen->updateView();
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back(), "localised, own part there");
    EXPECT_EQ(field->text(), "Привет");
    EXPECT_EQ(screen->language(), "rus");
    // The screen has already taken over "rus", so this refresh adds no fourth line.
    screen->updateView();
    EXPECT_EQ(log.size(), 3u);
  }
  // The store is closed while its directory still exists; dir is destroyed later, at the end of
  // the test.
  platform::LocalStore::closeAll();
  platform::LocalStore::setDataDirectory("");
  EmbeddedFiles::clearOverrides();
  StringsLibrary::reset();
}

}  // namespace
}  // namespace pelloria
