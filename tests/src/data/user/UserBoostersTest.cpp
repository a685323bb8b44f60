// The booster inventory, the selection for the next level, and the boosters friends gave for
// one level, whose list in the record and in each level stay the same.
#include <gtest/gtest.h>

#include "../RecordFixture.h"
#include "data/messages/MessageItemTypes.h"

using namespace pelloria;
using pelloria::testing::RecordFixture;

namespace {

class UserBoostersTest : public RecordFixture {
 protected:
  // Both lists agree: each level lists exactly the record's entries for it, counts above 0.
  void expectListsEqual() {
    for (const auto& experiment : user().experimentProgress()) {
      for (const auto& level : experiment->levelProgresses()) {
        std::vector<std::shared_ptr<LevelBoosterAmount>> expected;
        for (const auto& [id, pair] : user().boostersForLevels()) {
          EXPECT_GT(pair->amount, 0) << id;
          if (pair->object()->experiment() == level->experiment() && pair->object()->level() == level->levelNumber()) {
            expected.push_back(pair);
          }
        }
        auto listed = level->levelBoosters();
        auto byId = [](const auto& a, const auto& b) { return a->object()->id() < b->object()->id(); };
        std::sort(listed.begin(), listed.end(), byId);
        std::sort(expected.begin(), expected.end(), byId);
        EXPECT_EQ(listed, expected) << "level " << level->experiment() << "-" << level->levelNumber();
      }
    }
  }
  int amount(int id) {
    auto it = user().boostersForLevels().find(id);
    return it == user().boostersForLevels().end() ? 0 : it->second->amount;
  }
};

TEST_F(UserBoostersTest, GiftedBoostersForALevelKeepBothListsEqual) {
  const int balls12 = MessageItemTypes::encodeBoosterLevelId(100, 1, 2);  // 40022
  const int time03 = MessageItemTypes::encodeBoosterLevelId(101, 0, 3);   // 40403
  const int noLevel = MessageItemTypes::encodeBoosterLevelId(100, 1, 9);  // experiment 1 has 4 levels
  const int noKind = MessageItemTypes::encodeBoosterLevelId(99, 0, 0);
  struct Step {
    const char* op;
    int id;
    int value;
    bool ok;
    int amountAfter;
  };
  const Step steps[] = {
      {"set", balls12, 0, false, 0},  // setting a new entry to 0 creates nothing
      {"set", balls12, -3, false, 0},  {"add", balls12, 1, true, 1},  {"add", balls12, 1, true, 2},
      {"add", time03, 1, true, 1},     {"set", balls12, 2, true, 2},  // the same amount changes nothing
      {"remove", balls12, 1, true, 1}, {"set", balls12, 0, true, 0},  // leaves both lists
      {"add", balls12, 3, true, 3},                                   // and comes back as a new entry
      {"remove", balls12, 5, true, 0}, {"add", noLevel, 1, false, 0}, {"add", noKind, 1, false, 0},
      {"remove", time03, 1, true, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(::testing::Message() << s.op << " " << s.id << " " << s.value);
    bool ok = true;
    if (std::string(s.op) == "set") ok = user().setBoosterLevelAmount(s.id, s.value);
    if (std::string(s.op) == "add") ok = user().addBoosterLevel(s.id, s.value);
    if (std::string(s.op) == "remove") user().removeBoosterLevel(s.id, s.value);
    EXPECT_EQ(ok, s.ok);
    EXPECT_EQ(amount(s.id), s.amountAfter);
    expectListsEqual();
  }
  // Only uses of boosters that were held are logged, with the amount asked.
  EXPECT_EQ(logs.entries, (std::vector<std::string>{"boosters boosterUsed 40022 1", "boosters boosterUsed 40022 5",
                                                    "boosters boosterUsed 40403 1"}));
  user().removeBoosterLevel(balls12, 1);
  EXPECT_EQ(logs.entries.size(), 3u);
  // The level finds its gift by booster kind.
  user().addBoosterLevel(balls12, 2);
  ASSERT_TRUE(user().getLevelProgress(1, 2)->getLevelBooster(100));
  EXPECT_EQ(user().getLevelProgress(1, 2)->getLevelBooster(100)->amount, 2);
  EXPECT_FALSE(saved());
}

TEST_F(UserBoostersTest, TheInventoryCountsUsesAndDropsAnEmptyKind) {
  user().addBooster(booster(3), 2);
  EXPECT_EQ(user().getBoosterAmount(booster(3)), 2);
  EXPECT_FALSE(user().isBoosterSelected(booster(3)));
  EXPECT_TRUE(user().removeBooster(booster(3)));
  EXPECT_TRUE(user().removeBooster(booster(3)));
  EXPECT_EQ(user().boosters().count(3), 0u);
  EXPECT_FALSE(user().removeBooster(booster(3)));
  EXPECT_FALSE(user().removeBooster(booster(4)));
  EXPECT_EQ(logs.entries, (std::vector<std::string>{"boosters boosterUsed 3 1", "boosters boosterUsed 3 1"}));
  // In-level boosters never enter the inventory, where they would read back as gifts.
  user().addBooster(booster(100), 1);
  EXPECT_EQ(user().getBoosterAmount(booster(100)), 0);
  EXPECT_FALSE(saved());
}

TEST_F(UserBoostersTest, TheSelectionKeepsOrderAndSavesOnlyWhenAsked) {
  user().addFreeBooster(booster(2), 1);
  user().addBooster(booster(1), 1, true);
  user().addBooster(booster(2), 1, true);  // already selected: stays once
  EXPECT_EQ(user().selectedBoosters(), (std::vector<const BoosterType*>{booster(2), booster(1)}));
  EXPECT_FALSE(saved());
  user().setBoosterSelected(booster(2), false, true);
  EXPECT_EQ(user().selectedBoosters(), std::vector<const BoosterType*>{booster(1)});
  ASSERT_TRUE(saved());
  EXPECT_EQ(storedProfile()["selectedBoosters"], nlohmann::json::parse(R"([{"type": 1}])"));
  EXPECT_TRUE(sync.calls.empty());
  forgetSave();
  user().setBoosterSelected(booster(1), true, true);  // no change, no save
  EXPECT_FALSE(saved());
}

}  // namespace
