// The skinned button: its state table under pointer scripts, re-arming and its sounds.
#include "tarnquill/ui/components/CustomButton.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundLibrary.h"
#include "support/RecordingAudioBackend.h"
#include "support/UiFixture.h"
#include "tarnquill/utils/SoundPlayer.h"

namespace tarnquill {
namespace {

using platform::Event;

// The skin stands at (100, 100), 100 x 50.
constexpr double kOnX = 150, kOnY = 125, kOffX = 400, kOffY = 400;

// Plays pointer scripts on a stage and checks a skinned button's events, the frame label it shows
// and its sounds. makeButton puts a skin on the stage, builds the button on it and logs its mouse
// events; run() turns a short script into pointer calls on the stage, so the button is reached as
// a real pointer would reach it. Time passes only through the fixture's ticks, which the tests of
// the delay after activation rely on.
class CustomButtonTest : public pelloria::test::UiTest {
 protected:
  std::shared_ptr<CustomButton> makeButton(const char* skinClass = "testButton", bool toggle = false,
                                           bool active = true) {
    skin = make(skinClass);
    skin->setX(100);
    skin->setY(100);
    stage->addChild(skin);
    auto button = std::make_shared<CustomButton>(skin, toggle, active);
    for (auto type : {Event::MOUSE_DOWN, Event::MOUSE_UP, Event::CLICK}) {
      button->addEventListener(type, platform::ListenerId{this, std::string(type)},
                               [this, type, b = button.get()](Event& e) {
                                 log.push_back(std::string(type));
                                 EXPECT_EQ(e.target(), b);
                                 // Taken inside the click, since the question is whether a toggle
                                 // has already switched by then.
                                 if (type == Event::CLICK) selectedAtClick = b->selected();
                               });
    }
    return button;
  }
  // A script of pointer steps: "d" press, "u" release, "m" move; "+" on the skin, "-" off it.
  void run(const std::string& script) {
    std::istringstream in(script);
    std::string step;
    while (in >> step) {
      // The second character picks the place, so each step needs both: "d+" presses at (150, 125)
      // on the skin, "m-" moves to (400, 400) off it.
      const bool on = step[1] == '+';
      const double x = on ? kOnX : kOffX, y = on ? kOnY : kOffY;
      if (step[0] == 'd') stage->pointerDown(x, y);
      if (step[0] == 'u') stage->pointerUp(x, y);
      if (step[0] == 'm') stage->pointerMove(x, y);
    }
  }
  std::string events() const {
    // Joined with commas and no spaces, as in "mouseDown,mouseUp,click"; no events give an empty
    // text.
    std::string out;
    for (const auto& e : log) out += (out.empty() ? "" : ",") + e;
    return out;
  }
  std::string label() const { return skin->currentLabel().value_or("<none>"); }

  std::shared_ptr<platform::Clip> skin;
  std::vector<std::string> log;
  // Stays empty while no click comes, which is not the same as a click that found the button
  // unselected.
  std::optional<bool> selectedAtClick;
};

TEST_F(CustomButtonTest, StateTableUnderPointerScripts) {
  struct Row {
    const char* what;
    const char* skin;
    bool toggle;
    bool startSelected;
    bool active;
    const char* script;
    const char* events;
    const char* label;
    std::optional<bool> selectedAtClick;
  };
  // Dragging off already counts as a release, so "d+ m- u-" logs mouseUp twice, once for leaving
  // and once for the real release, and no click. Coming back with the pointer still down logs a
  // new mouseDown, and a release then does click. A press that began elsewhere gives no events at
  // all. Labels of a selected button start with "off_", so a toggled tap ends on "off_over".
  const Row rows[] = {
      {"hover", "testButton", false, false, true, "m+", "", "over", {}},
      {"hover and leave", "testButton", false, false, true, "m+ m-", "", "up", {}},
      {"press and hold", "testButton", false, false, true, "d+", "mouseDown", "on", {}},
      {"tap", "testButton", false, false, true, "d+ u+", "mouseDown,mouseUp,click", "over", false},
      {"press, drag off, release", "testButton", false, false, true, "d+ m- u-", "mouseDown,mouseUp,mouseUp", "up", {}},
      {"drag off and back on", "testButton", false, false, true, "d+ m- m+ u+",
       "mouseDown,mouseUp,mouseDown,mouseUp,click", "over", false},
      {"dragged off and held", "testButton", false, false, true, "d+ m-", "mouseDown,mouseUp", "up", {}},
      {"dragged back and held", "testButton", false, false, true, "d+ m- m+", "mouseDown,mouseUp,mouseDown", "on", {}},
      {"press elsewhere, release on it", "testButton", false, false, true, "d- m+ u+", "", "over", {}},
      {"toggle selects before its click", "testButton", true, false, true, "d+ u+", "mouseDown,mouseUp,click",
       "off_over", true},
      {"toggle unselects", "testButton", true, true, true, "d+ u+", "mouseDown,mouseUp,click", "over", false},
      {"selected hover", "testButton", false, true, true, "m+", "", "off_over", {}},
      {"selected press", "testButton", false, true, true, "d+", "mouseDown", "off_on", {}},
      {"selected, dragged off", "testButton", false, true, true, "d+ m-", "mouseDown,mouseUp", "off_up", {}},
      {"inactive ignores a tap", "testButton", false, false, false, "d+ u+", "", "up", {}},
      {"a skin without over keeps its frame", "buttonWithoutOver", false, false, true, "m+", "", "up", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    log.clear();
    selectedAtClick.reset();
    // The pointer starts away from the skin, so the first "m+" really enters it.
    stage->pointerMove(kOffX, kOffY);
    auto button = makeButton(row.skin, row.toggle, row.active);
    if (row.startSelected) button->setSelected(true);
    run(row.script);
    EXPECT_EQ(events(), row.events);
    EXPECT_EQ(label(), row.label);
    EXPECT_EQ(selectedAtClick, row.selectedAtClick);
    // Some rows end with the pointer still down. Releasing it and removing the skin, after the
    // checks because the release may log too, keeps a row from reaching into the next.
    stage->pointerUp(kOffX, kOffY);
    stage->removeChild(skin);
  }
}

TEST_F(CustomButtonTest, ActivatedAgainItHearsPressesOnlyAfterATenthOfASecond) {
  auto button = makeButton();
  button->deactivate();
  stage->pointerMove(kOnX, kOnY);  // only coming over is heard while inactive
  button->activate();
  EXPECT_TRUE(button->active());
  EXPECT_EQ(label(), "over");  // the pointer came over while it was inactive

  ticks(5);  // 83 ms
  // At 83 ms the tenth of a second has not passed, so this tap is lost completely and not
  // delivered late.
  run("d+ u+");
  EXPECT_EQ(events(), "");
  ticks(2);  // 116 ms
  run("d+ u+");
  EXPECT_EQ(events(), "mouseDown,mouseUp,click");
}

TEST_F(CustomButtonTest, DeactivatedDuringTheReArmItStaysDeaf) {
  auto button = makeButton();
  button->deactivate();
  button->activate();
  // Comes while the delay after activate() is still running. The 12 ticks below make 200 ms, twice
  // the delay, so a re-arm that was not cancelled would show as a heard tap.
  button->deactivate();
  ticks(12);
  run("d+ u+");
  EXPECT_EQ(events(), "");
  EXPECT_FALSE(button->active());
}

TEST_F(CustomButtonTest, DeactivatedMidPressNoClickFollows) {
  auto button = makeButton();
  run("d+");
  button->deactivate();
  // The release is no longer heard: the log ends with the press, without mouseUp or click.
  run("u+");
  EXPECT_EQ(events(), "mouseDown");
  EXPECT_EQ(label(), "on");  // the frame shown stays
}

TEST_F(CustomButtonTest, PressAndClickSoundsGoThroughTheGameSlot) {
  // This log belongs to the audio backend and hides the fixture's log of events within the test.
  auto log = pelloria::test::RecordingAudioBackend::install();
  platform::SoundLibrary::clear();
  platform::SoundLibrary::registerWav(CustomButton::DEFAULT_CLICK_SOUND, pelloria::test::silentWav(50));
  platform::SoundLibrary::registerWav("sfx_press", pelloria::test::silentWav(50));
  std::vector<std::string> played;
  // The slot is static and this callback refers to a local, so it must be emptied before the test
  // ends; the step without a slot below does that.
  SoundPlayer::playSfx = [&](const std::shared_ptr<platform::Sound>& s) { played.push_back(s->className()); };

  auto button = makeButton();
  // Only the press sound is set. The click sound is the button's own default, registered above
  // under its constant.
  button->soundPress = platform::Sound::create("sfx_press");
  run("d+");
  EXPECT_EQ(played, std::vector<std::string>({"sfx_press"}));
  run("u+");
  EXPECT_EQ(played, std::vector<std::string>({"sfx_press", CustomButton::DEFAULT_CLICK_SOUND}));
  run("d+ m- u-");  // no click, no tap sound
  // The third entry is the press sound; leaving the skin and releasing outside add nothing.
  EXPECT_EQ(played.size(), 3u);

  SoundPlayer::playSfx = nullptr;
  run("d+ u+");  // no slot: silent, and no failure
  EXPECT_EQ(played.size(), 3u);
  platform::SoundLibrary::clear();
}

TEST_F(CustomButtonTest, AClickThatDropsTheButtonEndsCleanly) {
  auto button = makeButton();
  // The id differs from the fixture's, so this stands beside its click listener. `button` is the
  // test's own pointer, and resetting it lets go of the button while its click is still being
  // delivered.
  button->addEventListener(Event::CLICK, platform::ListenerId{this, "drop"}, [&](Event&) { button.reset(); });
  run("d+ u+");
  EXPECT_EQ(button, nullptr);
  run("d+ u+");  // the skin no longer has a live button behind it
  // Still one tap in the log: the second script reached the skin but no listener.
  EXPECT_EQ(events(), "mouseDown,mouseUp,click");
}

}  // namespace
}  // namespace tarnquill
