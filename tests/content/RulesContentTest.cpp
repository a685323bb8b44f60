// The rule files as shipped, checked the way the build relies on them.
// Each parses, ids are unique, every dependency stands before the records that name it, both
// sets differ only where they may, every fly a campaign names exists, and the art and string
// ids they name are collected for the art and text checks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "data/EmbeddedFiles.h"
#include "data/DataFileError.h"
#include "data/DataHooks.h"
#include "data/DataTypeFBClasses.h"
#include "data/DataTypeGeneralClasses.h"
#include "data/DataTypes.h"
#include "data/level/LevelResources.h"

using namespace pelloria;
using nlohmann::json;

namespace {

// Checks the rule data on two levels: as raw JSON read from the embedded files, and as the
// DataTypes registry built from them. The raw checks cover shape, unique ids, record order and the
// differences between the "_fb" files and their plain twins; the built registry is used for
// counts, campaign references and collected names. Overrides, hooks and level data are static
// state, so each test starts and ends with a reset of all three.
const char* const kRuleFiles[] = {
    "boosters_fb_config", "boosters_config",    "shop_fb_config",  "shop_config",  "lives_fb_config",
    "lives_config",       "hamsters_fb_config", "hamsters_config", "flies_config",
};

// Parses without exceptions: bad JSON comes back as a discarded value and is recorded as a
// failure. Neither failure here stops the caller. A file that isn't found yields null, over which
// a range-for simply makes no passes.
json parse(const std::string& name) {
  const auto bytes = EmbeddedFiles::find(name);
  if (!bytes) {
    ADD_FAILURE() << name << " is not embedded";
    return nullptr;
  }
  json parsed = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (parsed.is_discarded()) ADD_FAILURE() << name << " is not valid JSON";
  return parsed;
}

bool campaignEmbedded() { return EmbeddedFiles::find(LevelResources::CAMPAIGN_FILE).has_value(); }

class RulesContentTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps an override or hook left by an earlier test out of this one, and
  // this test's own out of the next.
  void SetUp() override { startOver(); }
  void TearDown() override { startOver(); }
  static void startOver() {
    EmbeddedFiles::clearOverrides();
    DataHooks::reset();
    LevelResources::reset();
  }
  // The registry over the shipped files; an empty campaign until the campaign file lands.
  static std::unique_ptr<DataTypes> build(bool phone) {
    if (!campaignEmbedded())
      EmbeddedFiles::setOverride(LevelResources::CAMPAIGN_FILE, std::string("{\"experiments\": []}"));
    // The reset follows the override and precedes the construction, so the registry is not built
    // over level data left from an earlier build.
    LevelResources::reset();
    if (phone) return std::make_unique<DataTypes>(std::make_unique<DataTypeFBClasses>());
    return std::make_unique<DataTypes>(std::make_unique<DataTypeGeneralClasses>());
  }
};

TEST_F(RulesContentTest, EveryRuleFileParsesWithTheExpectedShape) {
  for (const char* name : kRuleFiles) {
    SCOPED_TRACE(name);
    const json file = parse(name);
    const std::string n = name;
    // A shop file is an object with its records under "products"; the others are arrays
    // themselves. rfind with position 0 matches only a prefix, so "shop_fb_config" takes the first
    // path and "boosters_config" the second.
    const json& records = n.rfind("shop", 0) == 0 ? file["products"] : file;
    ASSERT_TRUE(records.is_array());
    ASSERT_FALSE(records.empty());
    for (const auto& record : records) {
      ASSERT_TRUE(record.is_object());
      if (record.contains("comment")) {
        EXPECT_TRUE(record["comment"].is_string());
      }
    }
  }
  for (bool phone : {true, false}) {
    SCOPED_TRACE(phone ? "phone set" : "general set");
    // A data error is caught inside the loop, so a failure in the phone set still leaves the
    // general set to be checked.
    try {
      auto rules = build(phone);
      EXPECT_EQ(rules->boosterTypes().size(), 11u);
      EXPECT_EQ(rules->flyTypes().size(), 4u);
      EXPECT_EQ(rules->lifeTypes().size(), 4u);
    } catch (const DataFileError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST_F(RulesContentTest, IdsAreUniqueAndDependenciesComeFirst) {
  for (const char* suffix : {"_fb", ""}) {
    SCOPED_TRACE(suffix);
    const std::string set = suffix;
    std::set<int> boosters;
    for (const auto& r : parse("boosters" + set + "_config")) {
      // insert().second is false for a repeated id. A record without an id counts as -1, which the
      // exact set below rejects.
      EXPECT_TRUE(boosters.insert(r.value("id", -1)).second) << "booster " << r.value("id", -1);
    }
    EXPECT_EQ(boosters, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 100, 101, 102, 103}));

    std::set<std::string> products;
    // The parsed file needs a name here: looping directly over parse(...)["products"] would leave
    // a reference into a destroyed temporary, at least before C++23.
    const json shop = parse("shop" + set + "_config");
    for (const auto& r : shop["products"]) {
      const std::string item = r.value("item", "");
      EXPECT_FALSE(item.empty());
      EXPECT_TRUE(products.insert(item).second) << "package " << item;
      EXPECT_EQ(r.value("itemType", ""), "cheese") << item;
      EXPECT_LE(r.value("itemBonus", 0), r.value("itemAmount", 0)) << item;
      // A free package must carry a link and no cost at all, not even 0. For a paid one an absent
      // cost reads as 0 and fails.
      if (r.value("free", false)) {
        EXPECT_TRUE(r.contains("bonusLink")) << item;
        EXPECT_FALSE(r.contains("cost")) << item;
      } else {
        EXPECT_GT(r.value("cost", 0.0), 0) << item;
      }
    }

    std::set<int> lives;
    for (const auto& r : parse("lives" + set + "_config")) {
      const int level = r.value("upgradeLevel", -1);
      // The dependency is looked up before this record's own level goes in, so a record can't
      // satisfy itself. If level 1 depends on level 0, the order 0, 1 passes and 1, 0 fails.
      if (r.contains("dependency")) {
        EXPECT_TRUE(lives.count(r["dependency"].value("upgradeLevel", -1))) << "life upgrade " << level;
      }
      EXPECT_TRUE(lives.insert(level).second) << "life upgrade " << level;
    }

    // Hamster records: each named once, the hamster before its upgrades, levels in order,
    // every dependency on an earlier record of the same hamster.
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& r : parse("hamsters" + set + "_config")) {
      // Branch -1 with level -1 stands for the hamster itself, so -1 can't mark an absent field.
      // -9 lies outside the ranges checked below and makes such a record fail.
      const int h = r.value("hamster", -9), b = r.value("branch", -9), l = r.value("upgradeLevel", -9);
      SCOPED_TRACE(testing::Message() << h << "/" << b << "/" << l);
      EXPECT_TRUE(h >= 0 && h <= 3);
      EXPECT_TRUE(b >= -1 && b <= 1);
      if (b == -1) {
        EXPECT_EQ(l, -1);
      } else {
        EXPECT_TRUE(l >= 0 && l <= 3);
        EXPECT_TRUE(seen.count({h, -1, -1})) << "the hamster's own record comes first";
        if (l > 0) {
          EXPECT_TRUE(seen.count({h, b, l - 1})) << "levels in order";
        }
      }
      if (r.contains("dependency")) {
        // The lookup uses this record's own hamster number, so a dependency can only be met within
        // the same hamster. The record is inserted last, which rules out depending on itself.
        const int db = r["dependency"].value("branch", -9), dl = r["dependency"].value("upgradeLevel", -9);
        EXPECT_TRUE(seen.count({h, db, dl})) << "dependency " << db << "/" << dl << " stands later";
      }
      if (b != -1) {
        EXPECT_FALSE(r.contains("unlockOn"));
        EXPECT_FALSE(r.contains("comicsUnlockClip"));
      }
      // Only hamster 0's own record and its branch 0 may go without params: 0/-1 and 0/0 are
      // exempt, while 0/1 and 1/-1 are not.
      if (!(h == 0 && b <= 0)) {
        EXPECT_TRUE(r.contains("params") && r["params"].is_object());
      }
      EXPECT_TRUE(seen.insert({h, b, l}).second) << "named twice";
    }
    // The ranges alone would allow 4 * (1 + 2 * 4) = 36 records, so this exact count also catches
    // a dropped or added upgrade. The art test relies on the same 23.
    EXPECT_EQ(seen.size(), 23u);
  }

  std::set<int> flies;
  for (const auto& r : parse("flies_config")) EXPECT_TRUE(flies.insert(r.value("id", -1)).second);
  EXPECT_EQ(flies, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(RulesContentTest, BothSetsDifferOnlyInPricesAndPackages) {
  // Takes its argument by value, so the cost is erased from a copy. The comparison that follows is
  // sensitive to record order but not to the order of keys within a record. The shop files are not
  // compared.
  auto withoutCost = [](json records) {
    for (auto& r : records) r.erase("cost");
    return records;
  };
  EXPECT_EQ(withoutCost(parse("hamsters_fb_config")), withoutCost(parse("hamsters_config")));
  EXPECT_EQ(withoutCost(parse("boosters_fb_config")), withoutCost(parse("boosters_config")));
  EXPECT_EQ(withoutCost(parse("lives_fb_config")), withoutCost(parse("lives_config")));
  // Dizeviruvizo's slow lowering speed is written in both sets.
  for (const char* file : {"hamsters_fb_config", "hamsters_config"}) {
    for (const auto& r : parse(file)) {
      // An absent branch reads as 0 here, so only a record that states -1 is taken for the
      // hamster's own.
      if (r.value("hamster", -1) == 3 && r.value("branch", 0) == -1) {
        EXPECT_TRUE(r["params"].contains("slowDownSpeed")) << file;
      }
    }
  }
}

TEST_F(RulesContentTest, TheCampaignNamesExistingFliesAndHamsterLevels) {
  // Asked before build(), which would otherwise supply an empty campaign and leave the experiment
  // loop nothing to check.
  if (!campaignEmbedded()) GTEST_SKIP() << "the campaign file is not embedded yet";
  auto rules = build(true);
  std::set<int> flies;
  for (const auto& f : rules->flyTypes()) flies.insert(f->id());
  const json& experiments = LevelResources::getExperimentsConfig();
  for (size_t e = 0; e < experiments.size(); ++e) {
    const json& entry = experiments[e];
    // Fake entries are skipped but still take up an index, because the position in the array
    // serves as the experiment id further down.
    if (entry.value("fake", false)) continue;
    bool flyTask = false;
    for (const auto& level : entry.value("levels", json::array())) {
      if (level.contains("task") && level["task"].value("type", 0) == 1) flyTask = true;
    }
    if (flyTask) {
      // An absent flyId reads as 0, which is itself a known fly, so an experiment may leave it
      // out. One level with task type 1 is enough to need the fly.
      EXPECT_TRUE(flies.count(entry.value("flyId", 0)))
          << "experiment " << e << " names fly " << entry.value("flyId", 0);
      EXPECT_NE(rules->getFlyTypeByExperimentId(static_cast<int>(e)), nullptr) << e;
    }
  }
  for (const auto& hamster : rules->hamsterTypes()) {
    // A negative experiment means there is no unlock level to look up.
    if (hamster->unlockExperiment() < 0) continue;
    EXPECT_TRUE(rules->hasLevel(hamster->unlockExperiment(), hamster->unlockLevel()))
        << "hamster " << hamster->type() << " unlocks at a level that does not exist";
  }
}

TEST_F(RulesContentTest, ArtAndStringIdsAreCollected) {
  for (bool phone : {true, false}) {
    SCOPED_TRACE(phone ? "phone set" : "general set");
    auto rules = build(phone);
    std::set<std::string> builtIn;
    for (const auto& art : rules->artNames()) {
      EXPECT_FALSE(art.name.empty()) << art.file;
      EXPECT_EQ(art.name.find_first_of(" \t\n"), std::string::npos) << art.name;
      // Collected into a set, so names shared between records count once. The 45 expected below,
      // 11 * 2 + 23, therefore also requires those pictures to have distinct names.
      if (art.lookedUpAtBuild) builtIn.insert(art.name);
    }
    // Booster pictures and buttons, hamster and upgrade pictures: looked up while building.
    EXPECT_EQ(builtIn.size(), 11u * 2 + 23u);
    std::set<std::string> strings;
    for (const auto& id : rules->stringIds()) {
      EXPECT_FALSE(id.name.empty()) << id.file;
      strings.insert(id.name);
    }
    // The loop above would pass on an empty list; these three ids make sure that something was
    // collected.
    EXPECT_TRUE(strings.count("boosterAddballsTitle"));
    EXPECT_TRUE(strings.count("HUDTaskCatchHeader"));
    EXPECT_TRUE(strings.count("followTwitterText"));
  }
}

}  // namespace
