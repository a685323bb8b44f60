// Chargeable buttons: the charge as a frame, the activation animation and the charge over time.
#include "utils/viewmanagers/ChargableButtonOverTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Clip.h"
#include "support/TestClips.h"
#include "support/UiFixture.h"

namespace pelloria {
namespace {

// "inactive" 1, "charging" 2..21, "activate" 22..29, "active" 30, "pressed" 31.
std::shared_ptr<platform::Clip> buttonClip(bool withActivate = true) {
  std::vector<std::pair<std::string, int>> labels = {{"inactive", 1}, {"charging", 2}, {"active", 30}, {"pressed", 31}};
  if (withActivate) labels.push_back({"activate", 22});
  // "activate" is appended last although its frame 22 comes before "active" at 30, so the labels
  // are put back in frame order.
  std::sort(labels.begin(), labels.end(), [](auto& a, auto& b) { return a.second < b.second; });
  return test::labelledClip(31, labels);
}

class ChargableTest : public test::UiTest {
 protected:
  // Counts both events on one button. A test that uses it must call it before the first action it
  // wants counted.
  void watch(ChargableButton& button) {
    button.addEventListener(ChargableButton::EVENT_STATE_CHANGED, tarnquill::ListenerId{this, "state"},
                            [this](const tarnquill::EventArgs&) { ++stateChanges; });
    button.addEventListener(ChargableButtonOverTime::EVENT_CHARGED, tarnquill::ListenerId{this, "charged"},
                            [this](const tarnquill::EventArgs&) { ++charged; });
  }
  int stateChanges = 0;
  int charged = 0;
};

TEST_F(ChargableTest, TheChargeRangeEndsWhereTheActivationBegins) {
  ChargableButton button(buttonClip());
  EXPECT_EQ(button.getChargingStartFrame(), 2);
  // The range runs up to the next stage's label: 22 - 2 = 20 frames with "activate", and 30 - 2 =
  // 28 when only "active" follows.
  EXPECT_EQ(button.getChargingFrames(), 20);
  EXPECT_TRUE(button.isActivateSupported());
  ChargableButton plain(buttonClip(false));
  EXPECT_EQ(plain.getChargingFrames(), 28);
  EXPECT_FALSE(plain.isActivateSupported());
}

TEST_F(ChargableTest, EachStateShowsItsFrame) {
  struct Row {
    const char* state;
    double charge;
    int frame;
    bool playing;
  };
  // The charging frame is 2 + charge * 20 cut down to a whole number: 0.5 gives 12 and 0.99 gives
  // 21.8, so 21. A charge of 1 gives 22, the first activation frame, but the clip stands still
  // there; only "activate" plays.
  const Row rows[] = {
      {"inactive", 0, 1, false},     {"charging", 0, 2, false},  {"charging", 0.5, 12, false},
      {"charging", 0.99, 21, false}, {"charging", 1, 22, false}, {"active", 0, 30, false},
      {"pressed", 0, 31, false},     {"activate", 0, 22, true},
  };
  auto clip = buttonClip();
  ChargableButton button(clip);
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.state) + " " + std::to_string(row.charge));
    button.setState(row.state, row.charge);
    EXPECT_EQ(clip->currentFrame(), row.frame);
    EXPECT_EQ(clip->isPlaying(), row.playing);
    // The clip takes the button cursor and behaviour in the "active" state only.
    EXPECT_EQ(clip->buttonMode(), std::string(row.state) == "active");
  }
  // Eight frames take the clip from 22 to 30, where it stops and the state changes without another
  // call.
  ticks(8);  // the activation reaches "active"
  EXPECT_EQ(button.state, "active");
  EXPECT_EQ(clip->currentFrame(), 30);
  EXPECT_FALSE(clip->isPlaying());
  button.pressButton();
  EXPECT_EQ(button.state, "inactive");
}

TEST_F(ChargableTest, LeavingTheActivationEarlyDoesNotComeBackAsActive) {
  auto clip = buttonClip();
  ChargableButton button(clip);
  button.setState("activate");
  ticks(3);
  button.setState("charging", 0.1);
  // Playing on from 25 passes frame 30 after five ticks. The watch set by "activate" must be gone
  // by then, or the charging button would turn active.
  clip->gotoAndPlay(25);
  ticks(10);
  EXPECT_EQ(button.state, "charging");
}

// Without an "activate" label there is nothing to play, so the button is active as soon as
// setState returns.
TEST_F(ChargableTest, WithoutAnActivationItGoesStraightToActive) {
  ChargableButton button(buttonClip(false));
  button.setState("activate");
  EXPECT_EQ(button.state, "active");
}

TEST_F(ChargableTest, ChargedOverTimeItActivatesAndReports) {
  auto clip = buttonClip();
  ChargableButtonOverTime button(clip);
  watch(button);
  EXPECT_EQ(button.state, "inactive");
  button.update(500);  // not charging: nothing
  EXPECT_EQ(stateChanges, 0);
  button.startCharging(1000);
  struct Row {
    double charge;
    int frame;
  };
  // Each 300 of 1000 ms adds 0.3 of the charge, or 6 of the 20 frames: 8, 14, 20.
  for (const Row row : {Row{0.3, 8}, Row{0.6, 14}, Row{0.9, 20}}) {
    button.update(300);
    EXPECT_NEAR(button.chargeLevel, row.charge, 1e-9);
    EXPECT_EQ(clip->currentFrame(), row.frame);
    EXPECT_EQ(charged, 0);
  }
  // This makes 1200 of 1000 ms. The charge is reported once, the activation starts in the same
  // update, and timeSpent goes back to 0 without keeping the extra 200.
  button.update(300);
  EXPECT_EQ(charged, 1);
  EXPECT_EQ(button.state, "activate");
  EXPECT_EQ(button.timeSpent, 0);
  EXPECT_EQ(stateChanges, 1 + 4 + 1);  // the start, four charge steps, the activation
  button.update(300);                  // ignored while activating
  EXPECT_EQ(charged, 1);
  ticks(8);
  EXPECT_EQ(button.state, "active");
  // An active button does not charge again by itself, however much time passes.
  button.update(5000);
  EXPECT_EQ(charged, 1);
}

TEST_F(ChargableTest, AChargeOfNoDurationIsFullAtOnce) {
  auto clip = buttonClip();
  ChargableButtonOverTime button(clip);
  watch(button);
  // With a duration of 0 the share of time spent would be 0 / 0; the charge has to count as full
  // by the first update, even one of no length.
  button.startCharging(0);
  button.update(0);
  EXPECT_EQ(charged, 1);
  EXPECT_EQ(button.state, "activate");
}

}  // namespace
}  // namespace pelloria
