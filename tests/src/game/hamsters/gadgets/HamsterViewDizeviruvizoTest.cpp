// Dizeviruvizo's helmet: its charge time, the refusal and a charge that comes during it, and the
// field sequence: the rewind's length, the stop, the slow-down and the speed given back.
#include <nlohmann/json.hpp>

#include "data/EmbeddedFiles.h"
#include "data/hamster/HamsterDizeviruvizo.h"
#include "src/game/hamsters/gadgets/GadgetsFixture.h"

namespace pelloria::testing {
namespace {

class HamsterViewDizeviruvizoTest : public GadgetsFixture {
 protected:
  // Ticks until the helmet is ready (at most two seconds of frames).
  void untilState(const char* state) {
    for (int i = 0; i < 240 && wise().state != state; ++i) ticks(1);
    ASSERT_EQ(wise().state, state);
  }
  // Steps of 10 ms while the speed stays the same; the ms it lasted.
  int lasts(double speed) {
    int ms = 0;
    while (field->movementDownSpeed() == speed && ms < 100000) {
      wise().update(10);
      ms += 10;
    }
    return ms;
  }
};

TEST_F(HamsterViewDizeviruvizoTest, LentTheHelmetRewindsStopsAndSlowsThenGivesTheSpeedBack) {
  showRows({"RRRR"});
  field->setMoveDownSpeed(0.02);
  setUpLevel(WISE, true);
  const int counter = actions(wise());
  wise().update(24990);
  EXPECT_EQ(wise().state, HamsterView::STATE_IDLE) << "the top charge is 25 s";
  wise().update(10);
  EXPECT_EQ(wise().state, HamsterViewDizeviruvizo::STATE_ACTIVATE);
  untilState(HamsterViewDizeviruvizo::STATE_ACTIVE);
  EXPECT_EQ(actionCount(counter), 1);

  key('c');
  EXPECT_EQ(wise().state, HamsterViewDizeviruvizo::STATE_INITIATE);
  key('c');  // ignored while he starts thinking
  untilState(HamsterViewDizeviruvizo::STATE_THINKING);
  // Two rows of 52 px at 0.1 px per ms: 1040 ms up, then 4 s still, then 8 s slow.
  EXPECT_DOUBLE_EQ(field->movementDownSpeed(), -0.1);
  EXPECT_EQ(wise().rewindDuration, 1040);
  EXPECT_EQ(lasts(-0.1), 1040);
  EXPECT_EQ(lasts(0), 4000);
  EXPECT_EQ(lasts(0.001), 8000);
  EXPECT_DOUBLE_EQ(field->movementDownSpeed(), 0.02);
  EXPECT_EQ(wise().state, HamsterViewDizeviruvizo::STATE_TERMINATE);
  EXPECT_TRUE(wise().chargeTimer.isStarted()) << "the new charge begins with terminate";
  untilState(HamsterView::STATE_IDLE);
}

TEST_F(HamsterViewDizeviruvizoTest, WithoutAFieldUpgradeTheHelmetOnlySlowsAndAPauseHoldsIt) {
  buy(WISE, {311});
  showRows({"RRRR"});
  field->setMoveDownSpeed(0.02);
  setUpLevel(WISE, false);
  wise().update(37990);
  EXPECT_EQ(wise().state, HamsterView::STATE_IDLE) << "38 s with the first charge upgrade";
  wise().update(10);
  untilState(HamsterViewDizeviruvizo::STATE_ACTIVE);
  level->paused = true;
  tap(screen->wiseArea);
  EXPECT_EQ(wise().state, HamsterViewDizeviruvizo::STATE_ACTIVE) << "no tap while paused";
  level->paused = false;
  tap(screen->wiseArea);
  untilState(HamsterViewDizeviruvizo::STATE_THINKING);
  EXPECT_DOUBLE_EQ(field->movementDownSpeed(), 0.001);
  wise().update(4000);
  ticks(600);  // paused: frames only, no steps
  EXPECT_EQ(wise().fieldState, HamsterViewDizeviruvizo::FIELDSTATE_SLOWDOWN);
  EXPECT_EQ(lasts(0.001), 4000);
  EXPECT_DOUBLE_EQ(field->movementDownSpeed(), 0.02);

  // A level ending mid-sequence leaves nothing for the next.
  wise().setState(HamsterViewDizeviruvizo::STATE_THINKING);
  wise().reset();
  EXPECT_EQ(wise().fieldState, HamsterViewDizeviruvizo::FIELDSTATE_NONE);
  EXPECT_EQ(wise().state, HamsterView::STATE_IDLE);
}

TEST_F(HamsterViewDizeviruvizoTest, ATapTooEarlyIsRefusedAndAChargeDuringTheRefusalIsKept) {
  buy(WISE);
  showRows({"RRRR"});
  setUpLevel(WISE, false);
  wise().update(44000);
  key('c');
  EXPECT_EQ(wise().state, HamsterViewDizeviruvizo::STATE_NEGATIVE);
  wise().update(1000);  // charged while he still shakes his head
  EXPECT_EQ(wise().state, HamsterViewDizeviruvizo::STATE_ACTIVATE);
  for (int i = 0; i < 120; ++i) ticks(1);
  EXPECT_EQ(wise().state, HamsterViewDizeviruvizo::STATE_ACTIVE);
}

TEST_F(HamsterViewDizeviruvizoTest, AStopOfZeroLastsOneStepAndARewindAtSpeedZeroRewindsNothing) {
  const auto bytes = EmbeddedFiles::find("hamsters_fb_config");
  ASSERT_TRUE(bytes);
  auto file = nlohmann::json::parse(bytes->begin(), bytes->end());
  for (auto& entry : file) {
    if (entry.value("hamster", -1) != 3 || entry.value("branch", -2) != 1) continue;
    if (entry.value("upgradeLevel", -2) == 0) entry["params"]["rewindRows"] = 2;  // at speed 0
    if (entry.value("upgradeLevel", -2) == 1) entry["params"]["stopsDuration"] = 0;
  }
  EmbeddedFiles::setOverride("hamsters_fb_config", file.dump());
  buildRegistry();
  makeManager();
  giveCheese(100000);
  wise().updateHamsterProgress();
  showRows({"RRRR"});
  field->setMoveDownSpeed(0.02);

  setUpLevel(WISE, true);
  wise().update(25000);
  untilState(HamsterViewDizeviruvizo::STATE_ACTIVE);
  key('c');
  untilState(HamsterViewDizeviruvizo::STATE_THINKING);
  EXPECT_EQ(lasts(-0.1), 1040);
  EXPECT_EQ(lasts(0), 10) << "a stop of 0 ms still lasts one step";
  EXPECT_EQ(lasts(0.001), 8000);
  untilState(HamsterView::STATE_IDLE);

  buy(WISE, {311, 312, 313, 321});
  setUpLevel(WISE, false);
  wise().update(25000);
  untilState(HamsterViewDizeviruvizo::STATE_ACTIVE);
  key('c');
  untilState(HamsterViewDizeviruvizo::STATE_THINKING);
  EXPECT_EQ(wise().fieldState, HamsterViewDizeviruvizo::FIELDSTATE_STOPPED) << "no rewind at speed 0";
  EXPECT_EQ(lasts(0), 4000);
  EXPECT_EQ(lasts(0.001), 8000);
  EXPECT_DOUBLE_EQ(field->movementDownSpeed(), 0.02);
}

}  // namespace
}  // namespace pelloria::testing
