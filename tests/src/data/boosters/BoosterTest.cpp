// Boosters as offered: the in-level price of later offers.
#include <gtest/gtest.h>

#include "data/boosters/Booster.h"

using namespace pelloria;

namespace {

TEST(Booster, InLevelPriceByTry) {
  struct Row {
    int tryNumber, price;
  };
  for (const Row& r : {Row{-1, 9}, Row{0, 9}, Row{1, 15}, Row{2, 19}, Row{3, 19}, Row{100, 19}}) {
    EXPECT_EQ(Booster::getFBCostByTry(r.tryNumber), r.price) << r.tryNumber;
  }
  const BoosterType balls(BoosterType::TYPE_ADD_BALLS);
  const Booster offered(&balls);
  EXPECT_FALSE(offered.free());
  EXPECT_EQ(offered.boosterType(), &balls);
  EXPECT_TRUE(Booster(&balls, true).free());
  // The class's own defaults, before a rule file overwrites them.
  EXPECT_EQ(balls.itemsAmount(), 5);
  EXPECT_EQ(balls.packAmount(), 3);
  EXPECT_EQ(balls.giftsAmount(), 3);
}

}  // namespace
