// Psycho's button: its charge time from his upgrades or a loan, the press and its refusals, the
// hit that sends the Tesla tower down to its row, and the tower's strike during a pause.
#include "data/hamster/HamsterPsycho.h"
#include "src/game/hamsters/gadgets/GadgetsFixture.h"

namespace pelloria::testing {
namespace {

class HamsterViewPsychoTest : public GadgetsFixture {
 protected:
  ChargableButton& button() { return *psycho().button(); }
  // Charged and pressed: steps until the hit has sent the tower.
  void hit() {
    key('x');
    for (int i = 0; i < 60 && psycho().tower->state == TeslaTower::STATE_INACTIVE; ++i) ticks(1);
  }
};

TEST_F(HamsterViewPsychoTest, TheButtonChargesForTheTimeItsUpgradesOrALoanGive) {
  struct Row {
    const char* what;
    std::vector<int> upgrades;
    bool lent;
    int chargeMs;
  };
  const Row rows[] = {
      {"bought, no upgrade", {}, false, 40000},
      {"first charge upgrade", {211}, false, 34000},
      {"lent: the top charge upgrade", {}, true, 22000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    if (!row.lent) buy(PSYCHO, row.upgrades);
    const int counter = actions(psycho());
    setUpLevel(PSYCHO, row.lent);
    psycho().update(row.chargeMs / 2);
    EXPECT_EQ(button().state, ChargableButton::STATE_CHARGING);
    EXPECT_DOUBLE_EQ(button().chargeLevel, 0.5);
    psycho().update(row.chargeMs / 2 - 1);
    EXPECT_EQ(button().state, ChargableButton::STATE_CHARGING);
    psycho().update(1);
    EXPECT_EQ(button().state, ChargableButton::STATE_ACTIVE);
    EXPECT_EQ(psycho().state, HamsterViewPsycho::STATE_WORRIED);
    EXPECT_EQ(actionCount(counter), 1);
    // Starting play again keeps a charge earned before it.
    psycho().startCharging();
    EXPECT_EQ(button().state, ChargableButton::STATE_ACTIVE);
    user().getHamsterByType(PSYCHO)->clear();
  }
}

TEST_F(HamsterViewPsychoTest, APressIsRefusedUnlessChargedWaitingForTheShotAndWithEnoughRows) {
  setUpLevel(PSYCHO, true);  // lent: three rows from the bottom
  showRows({"RRRRRRRRRRR", "GGGGGGGGGG", "BBBBBBBBBBB"});
  key('x');
  EXPECT_EQ(psycho().state, HamsterViewPsycho::STATE_NEGATIVE) << "still charging";
  EXPECT_FALSE(psycho().eyebrowL->visible());
  ticks(80);
  EXPECT_EQ(psycho().state, HamsterView::STATE_IDLE) << "back to idle when the eyes are done";
  EXPECT_TRUE(psycho().eyebrowL->visible());

  psycho().onButtonCharged();
  level->state = LevelManager::STATE_SHOT;
  key('x');
  EXPECT_EQ(psycho().state, HamsterViewPsycho::STATE_NEGATIVE) << "a shot is under way";
  EXPECT_EQ(button().state, ChargableButton::STATE_ACTIVE);
  ticks(80);

  level->state = LevelManager::STATE_WAITING_FOR_USER_ACTION;
  showRows({"RRRRRRRRRRR", "GGGGGGGGGG"});
  key('x');
  EXPECT_EQ(psycho().state, HamsterViewPsycho::STATE_NEGATIVE) << "two rows, three needed";
  ticks(80);

  level->paused = true;
  showRows({"RRRRRRRRRRR", "GGGGGGGGGG", "BBBBBBBBBBB", "YYYYYYYYYYY"});
  key('x');
  EXPECT_FALSE(psycho().hitInProgress) << "no press while paused";
  level->paused = false;
  key('X');
  EXPECT_FALSE(psycho().hitInProgress) << "upper case is another key";
  key('x');
  EXPECT_TRUE(psycho().hitInProgress);
  key('x');  // a second press during the hit changes nothing
  for (int i = 0; i < 60 && psycho().tower->state == TeslaTower::STATE_INACTIVE; ++i) ticks(1);
  EXPECT_EQ(psycho().tower->state, TeslaTower::STATE_FALLING);
  EXPECT_EQ(psycho().tower->targetRow, 1) << "the third row from the bottom of four";
  EXPECT_EQ(button().state, ChargableButton::STATE_INACTIVE);
  EXPECT_EQ(level->teslaActivations, 1);
}

TEST_F(HamsterViewPsychoTest, TheTowerCrossesTheFieldInASecondAndItsLightningEndsDuringAPause) {
  setUpLevel(PSYCHO, false);  // not owned: the tap area is off and the tower hidden
  EXPECT_FALSE(psycho().area->mouseEnabled());
  EXPECT_FALSE(psycho().tower->visible());
  EXPECT_FALSE(psycho().housing->button->viewComponent->parent()) << "the bare housing";
  psycho().update(100000);
  EXPECT_EQ(button().state, ChargableButton::STATE_CHARGING) << "no charge without Psycho";

  setUpLevel(PSYCHO, true);
  showRows(std::vector<std::string>(8, "RRRRRRRRRRR"));
  psycho().onButtonCharged();
  hit();
  auto& tower = *psycho().tower;
  const double top = tower.viewComponent->y();
  const double target = tower.targetPosition.y;
  EXPECT_NEAR(target - field->localToGlobal({0, 5.0 * field->cellHeight}).y, 0, 0.5) << "the top edge of row 8 - 3";
  EXPECT_NEAR(tower.moveSpeed, field->localBounds().height / 1000, 1e-9);
  tower.update(100);
  EXPECT_NEAR(tower.viewComponent->y(), top + 100 * tower.moveSpeed, 1e-6);
  tower.update(2000);
  EXPECT_EQ(tower.state, TeslaTower::STATE_SHOOT);
  EXPECT_DOUBLE_EQ(tower.viewComponent->y(), target);
  EXPECT_TRUE(tower.lightning->visible());
  // Paused: no more steps, only frames; the strike still lands.
  ticks(tower.lightning->totalFrames() + 1);
  EXPECT_EQ(level->teslaShots, std::vector<int>{5});
  EXPECT_EQ(tower.state, TeslaTower::STATE_RETURNING);
  tower.update(5000);
  EXPECT_EQ(tower.state, TeslaTower::STATE_INACTIVE);
  EXPECT_DOUBLE_EQ(tower.viewComponent->y(), top);

  // A row above the tower's rest is struck where the tower stands.
  field->setFieldY(-400);
  tower.destroyRow(0);
  EXPECT_DOUBLE_EQ(tower.targetPosition.y, top);
  tower.update(16);
  EXPECT_EQ(tower.state, TeslaTower::STATE_SHOOT);
  tower.reset();
  ticks(40);
  EXPECT_EQ(level->teslaShots.size(), 1u) << "a reset cuts the strike short";
}

}  // namespace
}  // namespace pelloria::testing
