// The hamster tree of both rule sets and the reading rules of the hamster and upgrade kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "../DataFixture.h"
#include "data/hamster/types/HamsterTypeDizeviruvizo.h"
#include "data/hamster/types/HamsterTypePsycho.h"
#include "data/hamster/types/HamsterTypeRunner.h"
#include "data/hamster/types/HamsterTypeVozuv.h"
#include "data/hamster/upgrade/types/UpgradeTypeDizeviruvizoBranch1.h"
#include "data/hamster/upgrade/types/UpgradeTypeDizeviruvizoBranch2.h"
#include "data/hamster/upgrade/types/UpgradeTypePsychoBranch1.h"
#include "data/hamster/upgrade/types/UpgradeTypePsychoBranch2.h"
#include "data/hamster/upgrade/types/UpgradeTypeRunnerBranch1.h"
#include "data/hamster/upgrade/types/UpgradeTypeRunnerBranch2.h"
#include "data/hamster/upgrade/types/UpgradeTypeVozuv.h"

using namespace pelloria;
using pelloria::testing::DataFixture;

namespace {

class HamsterTypesTest : public DataFixture {};

// One expected record of the tree, looked up by its numeric id. Only the two costs differ between
// the rule sets, so a single row serves both passes of TreeOfBothSets.
struct TreeRow {
  int id;
  int phoneCost;
  int generalCost;
  const char* img;
  const char* title;
  const char* description;
  int dependency;  // -1: none
};

// The digits of an id are the hamster, the branch plus one and the level plus one: 123 is hamster
// 1, branch 1, level 2, and 100 is hamster 1's own record. A dependency names another row of this
// table. Levels mostly depend on the level before them, but the first level of a second branch
// depends on the first level of the first branch, as 221 does on 211. Row 11 depends on nothing,
// while 111, 211 and 311 depend on their hamster.
const TreeRow kTree[] = {
    {0, 0, 0, "imgVozuv0", "timmysCannonTitle", "tutControlsTextCustom", -1},
    {11, 3, 3, "imgVozuvSwap", "titleVozuvSwap", "descriptionVozuvSwap", -1},
    {12, 49, 20, "imgVozuvAim", "titleVozuvAim", "descriptionVozuvAim", 11},
    {13, 99, 50, "imgVozuvAimCooldown", "titleVozuvAimCooldown", "descriptionVozuvAimCooldown", 12},
    {14, 150, 70, "imgVozuvAimCooldown2", "titleVozuvAimCooldown2", "descriptionVozuvAimCooldown2", 13},
    {100, 109, 70, "imgRunner0", "titleRunner0", "descriptionRunner0", -1},
    {111, 199, 150, "imgRunnerThoughts", "titleRunnerThoughts", "descriptionRunnerThoughts", 100},
    {112, 300, 200, "imgRunnerThoughtsCooldown", "titleRunnerThoughtsCooldown", "descriptionRunnerThoughtsCooldown",
     111},
    {121, 199, 200, "imgRunnerCookies", "titleRunnerCookies", "descriptionRunnerCookies", 111},
    {122, 299, 250, "imgRunnerCookiesCombo", "titleRunnerCookiesCombo", "descriptionRunnerCookiesCombo", 121},
    {123, 399, 300, "imgRunnerCookiesDouble", "titleRunnerCookiesDouble", "descriptionRunnerCookiesDouble", 122},
    {200, 149, 100, "imgPsycho0", "titlePsycho0", "descriptionPsycho0", -1},
    {211, 199, 150, "imgPsychoCharge1", "titlePsychoCharge1", "descriptionPsychoCharge1", 200},
    {212, 249, 200, "imgPsychoCharge2", "titlePsychoCharge2", "descriptionPsychoCharge2", 211},
    {213, 349, 250, "imgPsychoCharge3", "titlePsychoCharge3", "descriptionPsychoCharge3", 212},
    {221, 249, 200, "imgPsychoRow2", "titlePsychoRow2", "descriptionPsychoRow2", 211},
    {222, 399, 300, "imgPsychoRow3", "titlePsychoRow3", "descriptionPsychoRow3", 221},
    {300, 199, 130, "imgDizeviruvizo0", "titleDizeviruvizo0", "descriptionDizeviruvizo0", -1},
    {311, 249, 180, "imgDizeviruvizoCharge1", "titleDizeviruvizoCharge1", "descriptionDizeviruvizoCharge1", 300},
    {312, 299, 230, "imgDizeviruvizoCharge2", "titleDizeviruvizoCharge2", "descriptionDizeviruvizoCharge2", 311},
    {313, 399, 280, "imgDizeviruvizoCharge3", "titleDizeviruvizoCharge3", "descriptionDizeviruvizoCharge3", 312},
    {321, 299, 230, "imgDizeviruvizoStop", "titleDizeviruvizoStop", "descriptionDizeviruvizoStop", 311},
    {322, 449, 330, "imgDizeviruvizoRewind", "titleDizeviruvizoRewind", "descriptionDizeviruvizoRewind", 321},
};

// Splits the id into its codes, finds the hamster and asks it for the branch and level. An id such
// as 200 decodes to branch -1, for which getUpgradeType answers the hamster itself, so hamsters
// and upgrades come back through the same pointer type. An unknown hamster gives null instead of
// being dereferenced.
const UpgradeType* byId(const DataTypes& rules, int id) {
  const auto codes = UpgradeType::decodeId(id);
  const HamsterType* hamster = rules.getHamsterType(codes.hamster);
  return hamster ? hamster->getUpgradeType(codes.branch, codes.upgrade) : nullptr;
}

// Checks the tree in two ways: first its shape, by walking hamsters, branches and levels, then its
// contents, by looking up the rows of kTree by id. The walk would notice an additional record,
// which the lookups alone would miss.
TEST_F(HamsterTypesTest, TreeOfBothSets) {
  // Both passes expect the same shape, pictures, texts and dependencies. Only the cost column is
  // chosen by the flag.
  for (bool phone : {true, false}) {
    SCOPED_TRACE(phone ? "phone set" : "general set");
    DataTypes& rules = buildRegistry(phone);
    ASSERT_EQ(rules.hamsterTypes().size(), 4u);
    int records = 0;
    // Expected level counts, indexed by hamster and then branch. Hamster 0 has its four levels in
    // branch 0 and an empty branch 1. The counts add up to 19 levels, and the 4 hamsters make the
    // 23 records expected below.
    const int branchLevels[4][2] = {{4, 0}, {2, 3}, {3, 2}, {3, 2}};
    for (int h = 0; h < 4; ++h) {
      const HamsterType* hamster = rules.getHamsterType(h);
      ASSERT_NE(hamster, nullptr);
      // The lookup by number and the position in the list must lead to the same object, so the
      // list has to stay ordered by hamster number.
      EXPECT_EQ(hamster, rules.hamsterTypes()[static_cast<size_t>(h)].get());
      EXPECT_EQ(hamster->type(), h);
      // With no branch and no level the lower two digits are zero, so hamster 3 has id 300.
      EXPECT_EQ(hamster->id(), h * 100);
      ++records;
      for (int b = 0; b < 2; ++b) {
        const auto levels = hamster->getUpgradeTypesByBranch(b);
        // An assertion rather than an expectation, because the loop below takes its bounds from
        // this list and the count of records depends on it.
        ASSERT_EQ(static_cast<int>(levels.size()), branchLevels[h][b]) << h << "/" << b;
        for (size_t l = 0; l < levels.size(); ++l) {
          ASSERT_NE(levels[l], nullptr);
          // The position in the branch list is the level itself, counted from 0. Code that indexes
          // the list by level relies on this.
          EXPECT_EQ(levels[l]->upgradeLevel(), static_cast<int>(l));
          EXPECT_EQ(levels[l]->branch(), b);
          EXPECT_EQ(levels[l]->hamster(), h);
          ++records;
        }
      }
    }
    // Equals the number of rows in kTree, so the lookups below cover the whole tree that was just
    // walked.
    EXPECT_EQ(records, 23);
    // The first number past the last hamster and a negative one both answer null, which byId
    // depends on.
    EXPECT_EQ(rules.getHamsterType(4), nullptr);
    EXPECT_EQ(rules.getHamsterType(-1), nullptr);

    for (const auto& row : kTree) {
      SCOPED_TRACE(row.id);
      const UpgradeType* kind = byId(rules, row.id);
      ASSERT_NE(kind, nullptr);
      EXPECT_EQ(kind->id(), row.id);
      EXPECT_EQ(kind->cost(), phone ? row.phoneCost : row.generalCost);
      EXPECT_EQ(kind->imageClass(), std::optional<std::string>(row.img));
      EXPECT_EQ(kind->titleId(), std::optional<std::string>(row.title));
      EXPECT_EQ(kind->descriptionId(), std::optional<std::string>(row.description));
      // Compares addresses, not ids: a dependency must point at the very object held by this
      // registry. For row 122 that is the object found under 121, and for row 111 it is the
      // hamster found under 100.
      EXPECT_EQ(kind->dependency(), row.dependency < 0 ? nullptr : byId(rules, row.dependency));
    }
  }
}

// Reads the values specific to the kinds through their concrete classes. The casts are part of the
// test, since a record built as the wrong class would give null.
TEST_F(HamsterTypesTest, ValuesOfTheKinds) {
  DataTypes& rules = buildRegistry();
  // Availability and comics of the hamsters (experiment and level from 0).
  struct Unlock {
    int hamster, experiment, level;
    std::optional<std::string> comics;
  };
  // Hamster 0 has -1 for both indices and no comics, meaning there is no level that unlocks him.
  // The other indices count from 0, so {1, 1, 6} is the seventh level of the second experiment.
  const Unlock unlocks[] = {
      {0, -1, -1, std::nullopt},
      {1, 1, 6, "cutsceneComicsRunner"},
      {2, 2, 10, "cutsceneComicsPsycho"},
      {3, 4, 12, "cutsceneComicsWise"},
  };
  for (const auto& u : unlocks) {
    const HamsterType* h = rules.getHamsterType(u.hamster);
    EXPECT_EQ(h->unlockExperiment(), u.experiment) << u.hamster;
    EXPECT_EQ(h->unlockLevel(), u.level) << u.hamster;
    EXPECT_EQ(h->unlockComicsClassName(), u.comics) << u.hamster;
    EXPECT_TRUE(h->params().is_null()) << "a hamster keeps no params";
  }
  EXPECT_NE(dynamic_cast<const HamsterTypeVozuv*>(rules.getHamsterType(0)), nullptr);
  const auto* runner = dynamic_cast<const HamsterTypeRunner*>(rules.getHamsterType(1));
  const auto* psycho = dynamic_cast<const HamsterTypePsycho*>(rules.getHamsterType(2));
  const auto* wise = dynamic_cast<const HamsterTypeDizeviruvizo*>(rules.getHamsterType(3));
  // The three pointers are dereferenced from here to the end of the test, so a failed cast has to
  // stop it at this point.
  ASSERT_TRUE(runner && psycho && wise);
  EXPECT_DOUBLE_EQ(runner->chargingSpeed(), 0.0012);
  // The hamster's own value is the starting point of his second branch, whose two levels raise it
  // to 2 and 3 further below.
  EXPECT_EQ(psycho->shootRows(), 1);
  EXPECT_EQ(psycho->buttonChargeTime(), 40000);
  EXPECT_DOUBLE_EQ(wise->slowDownSpeed(), 0.001);
  EXPECT_EQ(wise->slowDuration(), 8000);
  EXPECT_EQ(wise->helmetChargeDuration(), 45000);

  struct Vozuv {
    int id, cooldown, shots;
  };
  // Level 0 of this branch is the swap and has neither aiming shots nor a cooldown. The three
  // later levels share one cooldown of 60000 and differ only in shots: 3, 5 and 7.
  for (const Vozuv& v : {Vozuv{11, 0, 0}, Vozuv{12, 60000, 3}, Vozuv{13, 60000, 5}, Vozuv{14, 60000, 7}}) {
    const auto* kind = dynamic_cast<const UpgradeTypeVozuv*>(byId(rules, v.id));
    ASSERT_NE(kind, nullptr) << v.id;
    EXPECT_EQ(kind->aimCooldown(), v.cooldown) << v.id;
    EXPECT_EQ(kind->aimShots(), v.shots) << v.id;
  }
  EXPECT_TRUE(byId(rules, 11)->params().is_null());  // the swap carries none

  struct Thoughts {
    int id;
    double multiplier;
    int delay, duration, reset;
  };
  // The second level raises the multiplier from 1.5 to 2, drops the delay to 0 and doubles the
  // reset time, while the thinking duration stays at 15000.
  for (const Thoughts& t : {Thoughts{111, 1.5, 5000, 15000, 5000}, Thoughts{112, 2, 0, 15000, 10000}}) {
    const auto* kind = dynamic_cast<const UpgradeTypeRunnerBranch1*>(byId(rules, t.id));
    ASSERT_NE(kind, nullptr) << t.id;
    EXPECT_DOUBLE_EQ(kind->speedMultiplier(), t.multiplier);
    EXPECT_EQ(kind->delayBetweenThinking(), t.delay);
    EXPECT_EQ(kind->thinkingDuration(), t.duration);
    EXPECT_EQ(kind->resetMultiplayerTime(), t.reset);
    EXPECT_TRUE(kind->params().is_object());  // upgrade kinds keep theirs
  }
  struct Cookies {
    int id, combos;
    double twoBombs;
  };
  // The second level lowers the combos from 5 to 4, and the third keeps 4 and adds the chance of
  // two bombs.
  for (const Cookies& c : {Cookies{121, 5, 0}, Cookies{122, 4, 0}, Cookies{123, 4, 0.5}}) {
    const auto* kind = dynamic_cast<const UpgradeTypeRunnerBranch2*>(byId(rules, c.id));
    ASSERT_NE(kind, nullptr) << c.id;
    EXPECT_EQ(kind->combos(), c.combos);
    // The chance is optional, and a configured 0 must arrive as a present 0. An empty value is a
    // different answer, given when the parameter is absent, as the test with the overridden
    // configuration shows.
    EXPECT_EQ(kind->twoBombsChance(), std::optional<double>(c.twoBombs));
  }
  // Charge times by level. They continue downwards from the hamster's own 40000, so a higher level
  // charges faster.
  const int psychoCharges[] = {34000, 28000, 22000};
  for (int l = 0; l < 3; ++l) {
    const auto* kind = dynamic_cast<const UpgradeTypePsychoBranch1*>(psycho->getUpgradeType(0, l));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->buttonChargeTime(), psychoCharges[l]);
    // Level 0 has no earlier entry to compare with. For the others the time must be strictly
    // shorter than that of the level before.
    if (l > 0) {
      EXPECT_LT(kind->buttonChargeTime(), psychoCharges[l - 1]);
    }
  }
  for (int l = 0; l < 2; ++l) {
    const auto* kind = dynamic_cast<const UpgradeTypePsychoBranch2*>(psycho->getUpgradeType(1, l));
    ASSERT_NE(kind, nullptr);
    // Level 0 shoots 2 rows and level 1 shoots 3.
    EXPECT_EQ(kind->shootRows(), 2 + l);
  }
  // These also shorten the hamster's own value level by level, starting from his helmet charge of
  // 45000.
  const int wiseCharges[] = {38000, 32000, 25000};
  for (int l = 0; l < 3; ++l) {
    const auto* kind = dynamic_cast<const UpgradeTypeDizeviruvizoBranch1*>(wise->getUpgradeType(0, l));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->chargeDuration(), wiseCharges[l]);
  }
  // Both levels of the branch are the same class, so what tells the stop from the rewind is the
  // values alone.
  const auto* stop = dynamic_cast<const UpgradeTypeDizeviruvizoBranch2*>(wise->getUpgradeType(1, 0));
  const auto* rewind = dynamic_cast<const UpgradeTypeDizeviruvizoBranch2*>(wise->getUpgradeType(1, 1));
  ASSERT_TRUE(stop && rewind);
  EXPECT_EQ(stop->stopsDuration(), 4000);
  EXPECT_EQ(stop->slowDuration(), 8000);
  EXPECT_EQ(stop->rewindRows(), 0);  // the stop first, the rewind after
  EXPECT_EQ(rewind->stopsDuration(), 4000);
  EXPECT_DOUBLE_EQ(rewind->rewindSpeed(), 0.1);
  EXPECT_DOUBLE_EQ(rewind->rewindRows(), 2);
}

// Runs the id arithmetic in both directions, so encodeId and decodeId must stay exact inverses for
// these ids. For 222 the digits 2, 2, 2 give hamster 2, branch 1, level 1, because branch and
// level are stored plus one and a zero digit stands for -1.
TEST_F(HamsterTypesTest, DecodingUpgradeIds) {
  struct Row {
    int id;
    UpgradeType::Codes codes;
  };
  const Row rows[] = {
      {0, {0, -1, -1}}, {123, {1, 1, 2}}, {300, {3, -1, -1}}, {11, {0, 0, 0}}, {14, {0, 0, 3}}, {222, {2, 1, 1}},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(UpgradeType::decodeId(r.id), r.codes) << r.id;
    EXPECT_EQ(UpgradeType::encodeId(r.codes.hamster, r.codes.branch, r.codes.upgrade), r.id);
  }
}

// Fixes how the kinds read incomplete params. An absent integer becomes 0 even where the kind
// starts from another value, whereas the absent slowDownSpeed keeps its value and the absent
// twoBombsChance stays empty.
TEST_F(HamsterTypesTest, AbsentIntegerParamsReadZeroNotTheDefault) {
  // The override has to be in place before buildRegistry, which reads the records while it builds
  // the tree. The records leave out most parameters on purpose, and the last one names branch 5,
  // which Runner does not have.
  EmbeddedFiles::setOverride("hamsters_fb_config", std::string(R"([
    {"hamster": 0, "branch": -1, "upgradeLevel": -1},
    {"hamster": 0, "branch": 0, "upgradeLevel": 0, "params": {"aimDuration": 2.9}},
    {"hamster": 1, "branch": -1, "upgradeLevel": -1, "params": {}},
    {"hamster": 1, "branch": 0, "upgradeLevel": 0, "dependency": {"branch": -1, "upgradeLevel": -1}, "params": {"speedMultiplier": 3}},
    {"hamster": 1, "branch": 1, "upgradeLevel": 0, "params": {}},
    {"hamster": 2, "branch": -1, "upgradeLevel": -1, "params": {"chargeTime": 100}},
    {"hamster": 3, "branch": -1, "upgradeLevel": -1, "params": {"chargeTime": 5}},
    {"hamster": 3, "branch": 1, "upgradeLevel": 0, "params": {"rewindSpeed": 0.2}},
    {"hamster": 1, "branch": 5, "upgradeLevel": 0, "comicsUnlockClip": "lateComics", "params": {"chargingSpeed": 0.5}}
  ])"));
  DataTypes& rules = buildRegistry();
  const auto* swap = dynamic_cast<const UpgradeTypeVozuv*>(byId(rules, 11));
  EXPECT_EQ(swap->aimShots(), 2);  // a real stored into an int loses its fraction
  EXPECT_EQ(swap->aimCooldown(), 0);
  const auto* thoughts = dynamic_cast<const UpgradeTypeRunnerBranch1*>(byId(rules, 111));
  // The JSON value is the integer 3, and a real parameter accepts it as 3.0.
  EXPECT_DOUBLE_EQ(thoughts->speedMultiplier(), 3);
  EXPECT_EQ(thoughts->delayBetweenThinking(), 0);              // default -1
  EXPECT_EQ(thoughts->thinkingDuration(), 0);                  // default -1
  EXPECT_EQ(thoughts->resetMultiplayerTime(), 0);              // default 2000
  // Branch -1 and level -1 in the dependency object name the hamster's own record, the same
  // convention that decodeId uses.
  EXPECT_EQ(thoughts->dependency(), rules.getHamsterType(1));  // a dependency on the hamster itself
  const auto* cookies = dynamic_cast<const UpgradeTypeRunnerBranch2*>(byId(rules, 121));
  EXPECT_EQ(cookies->twoBombsChance(), std::nullopt);
  const auto* psycho = dynamic_cast<const HamsterTypePsycho*>(rules.getHamsterType(2));
  EXPECT_EQ(psycho->shootRows(), 0);  // default 1
  EXPECT_EQ(psycho->buttonChargeTime(), 100);
  const auto* wise = dynamic_cast<const HamsterTypeDizeviruvizo*>(rules.getHamsterType(3));
  EXPECT_EQ(wise->slowDuration(), 0);
  EXPECT_DOUBLE_EQ(wise->slowDownSpeed(), 0.001);  // an absent real keeps the kind's value
  // Id 321 is hamster 3, branch 1, level 0, whose record gives only rewindSpeed.
  const auto* field = dynamic_cast<const UpgradeTypeDizeviruvizoBranch2*>(byId(rules, 321));
  EXPECT_EQ(field->stopsDuration(), 0);
  EXPECT_DOUBLE_EQ(field->rewindRows(), 0);
  // A branch beyond 0 and 1 of Runner is taken as the hamster's own record.
  const auto* runner = dynamic_cast<const HamsterTypeRunner*>(rules.getHamsterType(1));
  EXPECT_DOUBLE_EQ(runner->chargingSpeed(), 0.5);
  EXPECT_EQ(runner->unlockComicsClassName(), std::optional<std::string>("lateComics"));
  // Still two branches: the record with branch 5 changed the hamster's speed and comics but added
  // no branch.
  EXPECT_EQ(runner->branchesAmount(), 2);
  // Vozuv's hamster record without params leaves him unchanged.
  EXPECT_TRUE(rules.getHamsterType(0)->params().is_null());
}

// Works on a hamster constructed directly, without a registry, so the answers come only from what
// is added here.
TEST_F(HamsterTypesTest, TreeLookups) {
  HamsterTypeRunner runner;
  EXPECT_EQ(runner.getUpgradeType(-1, -1), &runner);
  // A branch of -1 means the hamster himself, and the level is then ignored.
  EXPECT_EQ(runner.getUpgradeType(-1, 2), &runner);
  // Before anything is added, a lookup in a branch answers null and the list of its levels is
  // empty, with no error in either case.
  EXPECT_EQ(runner.getUpgradeType(0, 0), nullptr);
  EXPECT_TRUE(runner.getUpgradeTypesByBranch(0).empty());
  auto upgrade = std::make_unique<UpgradeTypeRunnerBranch2>(1);
  // The raw pointer is taken before the move, because addUpgradeType takes over ownership and
  // leaves the local unique_ptr empty.
  const UpgradeType* stored = upgrade.get();
  runner.addUpgradeType(std::move(upgrade));
  // Adding to branch 1 makes branch 0 exist as well, so the amount is the highest branch plus one
  // and not the number of filled branches.
  EXPECT_EQ(runner.branchesAmount(), 2);
  EXPECT_EQ(runner.getUpgradeType(1, 1), stored);
  EXPECT_EQ(runner.getUpgradeType(1, 0), nullptr);  // a gap stays empty
  EXPECT_EQ(runner.getUpgradeType(1, 2), nullptr);
  EXPECT_EQ(runner.getUpgradeType(2, 0), nullptr);
  // The size counts the gap at level 0 too, so it is the highest level plus one. Code that walks
  // such a list must be ready for an entry that is null.
  EXPECT_EQ(runner.getUpgradeTypesByBranch(1).size(), 2u);
}

}  // namespace
