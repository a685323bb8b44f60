// The shared id codecs round-tripping over every id in use.
// Levels, key cells, upgrades, life upgrades, mail items and boosters for one level.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/boosters/BoosterForLevel.h"
#include "data/level/LevelProgress.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"

using namespace pelloria;
using pelloria::testing::DataFixture;

namespace {

// Turns ids into their parts and back, and expects each encoder and decoder to undo the other. The
// loops prove the round trip over a range, and literal ids beside them pin the actual numbers,
// because a loop alone would still pass if both directions changed together. Tests that need real
// upgrade, booster or level types call buildRegistry() first and compare pointers with what the
// registry holds. The last test leaves that call out and expects null.
class IdCodecsTest : public DataFixture {};

TEST_F(IdCodecsTest, LevelIdsAndKeyCells) {
  for (int e = 0; e < LevelProgress::MAX_EXPERIMENTS; ++e) {
    for (int l = 0; l < LevelProgress::MAX_EXPERIMENT_LEVELS; ++l) {
      const int id = LevelProgress::encodeLevelId(e, l);
      ASSERT_GE(id, 0);
      // ASSERT ends the test at the first bad pair, so one broken formula does not report again
      // for each level.
      ASSERT_LT(id, LevelProgress::TOTAL_MAX_LEVELS);
      ASSERT_EQ(LevelProgress::decodeLevelId(id), std::make_pair(e, l)) << id;
    }
  }
  // Pins the formula as experiment × 20 + level: 8 × 20 + 14 = 174, and 20 is the first level of
  // experiment 1.
  EXPECT_EQ(LevelProgress::encodeLevelId(8, 14), 174);
  EXPECT_EQ(LevelProgress::decodeLevelId(20), std::make_pair(1, 0));

  // Every cell of a field of 11 columns, as deep as a level file can go.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 11; ++x) {
      const LevelProgress::KeyCell cell{x, y};
      ASSERT_EQ(LevelProgress::decodeKeyId(LevelProgress::encodeKeyId(cell)), cell) << x << "," << y;
    }
  }
  // The row is weighted by 20: 12 × 20 + 3 = 243. Columns 0 to 10 stay below that weight, so two
  // cells cannot share an id.
  EXPECT_EQ(LevelProgress::encodeKeyId({3, 12}), 243);
  EXPECT_EQ(LevelProgress::decodeKeyId(243), (LevelProgress::KeyCell{3, 12}));
}

TEST_F(IdCodecsTest, UpgradeAndLifeUpgradeIds) {
  DataTypes& rules = buildRegistry();
  int seen = 0;
  for (const auto& hamster : rules.hamsterTypes()) {
    // The hamster is an UpgradeType itself, so its own id goes through the same checks as the
    // upgrades of its branches.
    std::vector<const UpgradeType*> kinds{hamster.get()};
    for (int b = 0; b < hamster->branchesAmount(); ++b) {
      for (const UpgradeType* k : hamster->getUpgradeTypesByBranch(b)) kinds.push_back(k);
    }
    for (const UpgradeType* kind : kinds) {
      const auto codes = UpgradeType::decodeId(kind->id());
      EXPECT_EQ(codes, (UpgradeType::Codes{kind->hamster(), kind->branch(), kind->upgradeLevel()})) << kind->id();
      EXPECT_EQ(UpgradeType::encodeId(codes.hamster, codes.branch, codes.upgrade), kind->id());
      // Compares pointers: the decoded parts must lead back to the very object in the registry.
      EXPECT_EQ(rules.getHamsterType(codes.hamster)->getUpgradeType(codes.branch, codes.upgrade), kind);
      EXPECT_LT(kind->id(), LifeUpgradeType::startId);  // never mistaken for a life upgrade
      ++seen;
    }
  }
  // The loops would pass without checking anything if the registry were empty, so the number of
  // visited types is fixed too.
  EXPECT_EQ(seen, 23);
  for (const auto& life : rules.lifeTypes()) {
    EXPECT_EQ(LifeUpgradeType::decodeId(life->id()), life->upgradeLevel());
    EXPECT_EQ(LifeUpgradeType::encodeId(life->upgradeLevel()), life->id());
    EXPECT_EQ(rules.getLifeUpgradeById(life->id()), life.get());
  }
  EXPECT_EQ(LifeUpgradeType::decodeId(1003), 3);
}

TEST_F(IdCodecsTest, MailItemIds) {
  EXPECT_EQ(MessageTypes::GIFT, 1);
  EXPECT_EQ(MessageTypes::REQUEST, 101);
  EXPECT_EQ(MessageTypes::INVITE_FRIEND, 110);
  struct Row {
    int id, kind;
  };
  // The rows sit on the edges of the ranges: 20 to 49 give 20, 50 to 99 give 50, ids from 100 up
  // give 100, while 1 and 19 stand for themselves.
  for (const Row& r : {Row{1, 1}, Row{19, 19}, Row{20, 20}, Row{28, 20}, Row{49, 20}, Row{50, 50}, Row{57, 50},
                       Row{99, 50}, Row{100, 100}, Row{40447, 100}}) {
    EXPECT_EQ(MessageItemTypes::decodeItemType(r.id), r.kind) << r.id;
  }
  EXPECT_EQ(MessageItemTypes::decodeItemType(MessageItemTypes::LIFE_ITEM), MessageItemTypes::LIFE_ITEM);
  // Thirty experiments fill the ids 20 to 49 completely; one more would run into the booster
  // range.
  for (int e = 0; e < 30; ++e) {
    const int id = MessageItemTypes::encodeKeyId(e);
    EXPECT_EQ(MessageItemTypes::decodeItemType(id), MessageItemTypes::KEY_ITEM) << e;
    EXPECT_EQ(MessageItemTypes::decodeKeyExperiment(id), e);
  }
  EXPECT_EQ(MessageItemTypes::decodeKeyExperiment(19), -1);
  for (int b = 0; b < 50; ++b) {
    const int id = MessageItemTypes::encodeBoosterId(b);
    EXPECT_EQ(MessageItemTypes::decodeItemType(id), MessageItemTypes::BOOSTER_ITEM) << b;
    EXPECT_EQ(MessageItemTypes::decodeBoosterType(id), b);
  }
  // Both neighbours of the range 50 to 99 are refused with -1.
  EXPECT_EQ(MessageItemTypes::decodeBoosterType(100), -1);
  EXPECT_EQ(MessageItemTypes::decodeBoosterType(49), -1);
  // Booster × 400 plus the level id: 101 × 400 + 2 × 20 + 7 = 40447.
  EXPECT_EQ(MessageItemTypes::encodeBoosterLevelId(101, 2, 7), 40447);
  EXPECT_EQ(MessageItemTypes::decodeBoosterLevelId(40447), (std::array<int, 3>{101, 2, 7}));
  EXPECT_EQ(MessageItemTypes::decodeBoosterLevelId(99), std::nullopt);
}

TEST_F(IdCodecsTest, BoostersForOneLevel) {
  DataTypes& rules = buildRegistry();
  int made = 0;
  for (const auto& [kind, type] : rules.boosterTypes()) {
    for (int e = 0; e < LevelProgress::MAX_EXPERIMENTS; ++e) {
      for (int l = 0; l < LevelProgress::MAX_EXPERIMENT_LEVELS; ++l) {
        const int id = MessageItemTypes::encodeBoosterLevelId(kind, e, l);
        ASSERT_TRUE(BoosterForLevel::isBoosterLevel(id));
        ASSERT_EQ(MessageItemTypes::decodeItemType(id), MessageItemTypes::BOOSTER_LEVEL_ITEM);
        ASSERT_EQ(MessageItemTypes::decodeBoosterLevelId(id), (std::array<int, 3>{kind, e, l}));
        const auto booster = BoosterForLevel::create(id);
        // Made exactly for the levels of the campaign; skipped for any other level.
        ASSERT_EQ(booster != nullptr, rules.hasLevel(e, l)) << id;
        if (!booster) continue;
        EXPECT_EQ(booster->id(), id);
        EXPECT_EQ(booster->experiment(), e);
        EXPECT_EQ(booster->level(), l);
        EXPECT_EQ(booster->boosterType(), type.get());
        EXPECT_FALSE(booster->free());
        ++made;
      }
    }
  }
  // 11 booster kinds times 14 campaign levels. Without this total, the loop would also pass if
  // hasLevel() were false everywhere and create() returned null throughout.
  EXPECT_EQ(made, 11 * 14);
  // Booster 100 for experiment 1, level 2.
  const auto balls = BoosterForLevel::create(100 * 400 + 22);
  ASSERT_NE(balls, nullptr);
  EXPECT_EQ(balls->boosterType()->id(), 100);
  // A kind that is no booster, a level id past the campaign, an id below 100.
  for (int id :
       {0 * 400 + 5, 8 * 400 + 5, 99 * 400 + 5, 101 * 400 + 3 * 20, 101 * 400 + 1 * 20 + 4, 99, 100 + 5, -400}) {
    EXPECT_EQ(BoosterForLevel::create(id), nullptr) << id;
  }
  EXPECT_FALSE(BoosterForLevel::isBoosterLevel(99));
}

// No buildRegistry() here: a well-formed id has nothing to be looked up in and must give null.
TEST_F(IdCodecsTest, NoBoosterForLevelWithoutARegistry) {
  EXPECT_EQ(BoosterForLevel::create(MessageItemTypes::encodeBoosterLevelId(100, 0, 0)), nullptr);
}

}  // namespace
